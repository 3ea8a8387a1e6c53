#include "ui/pool/GlobalComponent.h"

#include "platform/engine/core/World.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_SYSTEM(GlobalComponentAwakeSystem, AwakeSystem<GlobalComponent>)
    void Awake(GlobalComponent* self) override {
        GlobalComponent::Instance = self;
        eng::World* world = eng::World::TryCurrent();
        eng::Node* global = world ? world->Find("/Global") : nullptr;
        self->Global = global;
        self->EventSystem = global ? global->Find("EventSystem") : nullptr;
    }
};

FORGE_SYSTEM(GlobalComponentDestroySystem, DestroySystem<GlobalComponent>)
    void Destroy(GlobalComponent* self) override {
        if (GlobalComponent::Instance == self) GlobalComponent::Instance = nullptr;
    }
};

}  // namespace forge
