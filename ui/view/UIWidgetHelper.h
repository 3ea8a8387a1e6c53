#pragma once
// Binding an asynchronous action (a purchase, a claim, a window) to a button.

#include <cstdint>
#include <functional>

#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class UIWidgetHelper {
public:
    // Replaces every click listener of the button with one that starts `action` without waiting for it.
    // Clicks while the action is still running are ignored, so a claim or a purchase cannot run twice. A
    // failure of the action goes to the task runtime's failure handler.
    static void AddListenerAsync(eng::Button* button, std::function<CoTask<>()> action);

    // The same for `action(owner)`, the owner found again by its InstanceId at every click: once it is gone,
    // a click does nothing. A null button binds nothing.
    template <class T, class F>
    static void AddListenerAsync(eng::Button* button, T* owner, F action) {
        if (!button) return;
        const int64_t id = owner->InstanceId();
        AddListenerAsync(button, [id, action]() { return RunOnLive<T>(id, action); });
    }

private:
    template <class T, class F>
    static CoTask<> RunOnLive(int64_t id, F action) {
        if (T* live = FindLive<T>(id)) {
            CoTask<> done = action(live);
            co_await done;
        }
    }
};

}  // namespace forge
