#pragma once
// The persistent interface root of the engine scene: the object "Global" (kept across scene loads) with its
// interface event dispatcher "EventSystem", the interface camera "UICamera" and "UIRoot" with the five layer
// roots. Added to the process scene before the client scene is made.

#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"

namespace forge {

class GlobalComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(GlobalComponent, Entity)

    eng::Ref<eng::Node> Global;       // "/Global"
    eng::Ref<eng::Node> Unit;         // never filled
    eng::Ref<eng::Node> UI;           // never filled
    eng::Ref<eng::Node> EventSystem;  // "Global/EventSystem"

    // Set when the component wakes; cleared when it goes.
    inline static GlobalComponent* Instance = nullptr;
};

}  // namespace forge
