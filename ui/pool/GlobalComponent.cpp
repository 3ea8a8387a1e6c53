/*
 * Publishes the component as the global instance when it wakes and looks up its scene nodes, which
 * stay null without a world or a matching object.
 */
#include "ui/pool/GlobalComponent.h"

#include "platform/engine/core/World.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(GlobalComponentAwakeSystem, GlobalComponent) {
    GlobalComponent::Instance = self;
    eng::World* world = eng::World::TryCurrent();
    eng::Node* global = world ? world->Find("/Global") : nullptr;
    self->Global = global;
    self->EventSystem = global ? global->Find("EventSystem") : nullptr;
}

FORGE_DESTROY_SYSTEM(GlobalComponentDestroySystem, GlobalComponent) {
    // An instance that has taken over since stays published.
    if (GlobalComponent::Instance == self) GlobalComponent::Instance = nullptr;
}

}  // namespace forge
