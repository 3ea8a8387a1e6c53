#pragma once
// The link from a view object back to the entity it shows, so that touch rays and triggers can find the
// entity. Readers resolve EntityInstanceId with Root::Get, which answers none once the entity is gone.

#include <cstdint>

#include "platform/engine/core/Node.h"

namespace forge {

class Entity;

class ViewObjectEntityIdComponent final : public eng::Behaviour {
public:
    int64_t EntitySceneId = 0;
    int64_t EntitySceneInstanceId = 0;
    int64_t EntityId = 0;
    int64_t EntityInstanceId = 0;
};

class ViewObjectEntityIdComponentSystem {
public:
    // Takes the Id and InstanceId of the entity's domain scene and of the entity; no entity changes nothing.
    static void Set(ViewObjectEntityIdComponent* self, Entity* entity);
};

// Small helpers on view objects.
class ViewObjectExtension {
public:
    // The behaviour of type T already on the object, else a new one.
    template <class T>
    static T* AddOrGetComponent(eng::Node* obj) {
        return obj ? obj->AddOrGet<T>() : nullptr;
    }
    template <class T>
    static T* AddOrGetComponent(eng::Behaviour* component) {
        return component && component->IsAlive() ? component->GetNode().AddOrGet<T>() : nullptr;
    }
};

}  // namespace forge
