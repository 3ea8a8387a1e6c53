#pragma once
// Publishing an event in the scene an entity lives in.

#include <utility>

#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"

namespace forge {

// Publishes `event` in the domain scene of `from`; nothing when the entity has no scene or there is no event
// system (a step that runs while the game shuts down).
template <class E>
void PublishInScene(const Entity* from, E event) {
    Scene* scene = SceneHelper::DomainScene(from);
    if (scene && EventSystem::Instance()) EventSystem::Instance()->Publish(scene, std::move(event));
}

}  // namespace forge
