/*
 * Keeps a static pointer to the live manager, which its awake and destroy handlers set and clear,
 * and finds client scenes among its children. ClientScene turns an entity into its zone number and
 * passes that to Get as the child Id.
 */
#include "runtime/core/ClientSceneManagerComponent.h"

#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(ClientSceneManagerComponentAwakeSystem, ClientSceneManagerComponent) {
    ClientSceneManagerComponent::Instance = self;
}

FORGE_DESTROY_SYSTEM(ClientSceneManagerComponentDestroySystem, ClientSceneManagerComponent) {
    ClientSceneManagerComponent::Instance = nullptr;
}

Scene* ClientSceneManagerComponentSystem::ClientScene(const Entity* entity) {
    ClientSceneManagerComponent* manager = ClientSceneManagerComponent::Instance;
    // Without a live manager the answer is null, the same as for an unknown zone.
    return manager ? Get(manager, SceneHelper::DomainZone(entity)) : nullptr;
}

Scene* ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent* self, int64_t id) {
    return self->GetChild<Scene>(id);
}

void ClientSceneManagerComponentSystem::Remove(ClientSceneManagerComponent* self, int64_t id) {
    self->RemoveChild(id);
}

}  // namespace forge
