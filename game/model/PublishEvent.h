#pragma once
// Publishing a model event on the domain scene of the entity it concerns (the client scene), without
// waiting for its handlers.

#include <utility>

#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"

namespace forge {

template <typename E>
void PublishEvent(const Entity* entity, E record) {
    EventSystem::Instance()->Publish(SceneHelper::DomainScene(entity), std::move(record));
}

}  // namespace forge
