#pragma once
// What a current scene keeps of the player's pointing: added when a current scene's engine scene has
// loaded. Nothing reads it yet.

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "runtime/entity/Entity.h"

namespace forge {

class OperaComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(OperaComponent, Entity)

    eng::Vec3 ClickPoint;
    int32_t mapMask = 0;
};

}  // namespace forge
