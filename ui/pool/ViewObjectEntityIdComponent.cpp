/*
 * Registers the behaviour and copies an entity's identifiers into it as numbers, a snapshot that
 * must be set again for another entity.
 */
#include "ui/pool/ViewObjectEntityIdComponent.h"

#include "platform/engine/template/BehaviourRegistry.h"
#include "runtime/entity/Scene.h"

namespace forge {

FORGE_REGISTER_BEHAVIOUR(ViewObjectEntityIdComponent, "ViewObjectEntityIdComponent");

void ViewObjectEntityIdComponentSystem::Set(ViewObjectEntityIdComponent* self, Entity* entity) {
    if (!self || !entity) return;
    Scene* scene = SceneHelper::DomainScene(entity);
    // Without a domain scene, 0 replaces whatever an earlier entity left.
    self->EntitySceneId = scene ? scene->Id : 0;
    self->EntitySceneInstanceId = scene ? scene->InstanceId() : 0;
    self->EntityId = entity->Id;
    self->EntityInstanceId = entity->InstanceId();
}

}  // namespace forge
