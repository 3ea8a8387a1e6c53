#pragma once
// Listeners and callbacks that may outlive the entity they act on (a button's click, a finger, a timer's
// reward) keep its InstanceId and find it again when they run, never a pointer: these two helpers are that
// pattern.
//
//     button->onClick.AddListener(WhileAlive(window, &OnYes));   // does nothing once the window is gone

#include <cstdint>
#include <utility>

#include "runtime/entity/Entity.h"
#include "runtime/entity/Root.h"

namespace forge {

// The live entity of that InstanceId as a T; null once it is gone, before the root exists, or when the id
// names an entity of another kind.
template <class T>
T* FindLive(int64_t instanceId) {
    Root* root = Root::Instance();
    return root ? Entity::Cast<T>(root->Get(instanceId)) : nullptr;
}

// A callable that finds `self` again by its InstanceId at every call and runs action(self, args...) on it;
// once `self` is gone a call does nothing.
template <class T, class F>
auto WhileAlive(T* self, F action) {
    return [id = self->InstanceId(), action = std::move(action)](auto&&... args) {
        if (T* live = FindLive<T>(id)) action(live, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace forge
