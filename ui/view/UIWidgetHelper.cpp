/*
 * Guards a button's action with a flag shared by the listener and the run it starts.
 */
#include "ui/view/UIWidgetHelper.h"

#include <memory>

namespace forge {
namespace {

// `action` is taken by value, so the run keeps its own copy if the listener is replaced meanwhile.
CoTask<> RunOnce(std::function<CoTask<>()> action, std::shared_ptr<bool> running) {
    *running = true;
    try {
        CoTask<> task = action();
        co_await task;
    } catch (...) {
        *running = false;
        // The flag is already cleared, so the button works again after a failure.
        throw;
    }
    *running = false;
}

}  // namespace

void UIWidgetHelper::AddListenerAsync(eng::Button* button, std::function<CoTask<>()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    auto running = std::make_shared<bool>(false);
    button->onClick.AddListener([action = std::move(action), running] {
        if (*running) return;
        RunOnce(action, running).StartDetached();
    });
}

}  // namespace forge
