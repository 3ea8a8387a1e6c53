#pragma once
// The view object of a battle unit: its view adds this once the pooled object is fetched, and the unit's
// position is read from and written to Trans from then on. The battle mode is not built yet, so nothing adds
// it so far.

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"

namespace forge {

class ViewObjectComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(ViewObjectComponent, Entity)

    eng::Ref<eng::Node> ViewObject;
    eng::Ref<eng::Node> Trans;  // the same node: in this engine a node is its own transform
};

}  // namespace forge
