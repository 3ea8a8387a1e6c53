#pragma once
// The holder of the client scenes, a component of the process scene. Each client scene is one of its
// children, keyed by its Id, which equals its zone.

#include <cstdint>

#include "runtime/entity/Entity.h"

namespace forge {

class Scene;

class ClientSceneManagerComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ClientSceneManagerComponent, Entity)

    // The live manager: set when it wakes, cleared when it goes.
    inline static ClientSceneManagerComponent* Instance = nullptr;
};

class ClientSceneManagerComponentSystem {
public:
    // The client scene of the entity's zone (the zone of its domain scene; 0 without one), or null.
    static Scene* ClientScene(const Entity* entity);
    // The client scene with that Id, or null.
    static Scene* Get(ClientSceneManagerComponent* self, int64_t id);
    // Removes and disposes the client scene with that Id; an unknown Id does nothing.
    static void Remove(ClientSceneManagerComponent* self, int64_t id);
};

}  // namespace forge
