#pragma once
// Binding an asynchronous action (a purchase, a claim, a window) to a button.

#include <functional>

#include "platform/engine/ui/Selectable.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class UIWidgetHelper {
public:
    // Replaces every click listener of the button with one that starts `action` without waiting for it.
    // Clicks while the action is still running are ignored, so a claim or a purchase cannot run twice. A
    // failure of the action goes to the task runtime's failure handler.
    static void AddListenerAsync(eng::Button* button, std::function<CoTask<>()> action);
};

}  // namespace forge
