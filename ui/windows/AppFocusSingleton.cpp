/*
 * Publishes each notification on the client scene as its own event, and drops it when that scene
 * is unset or disposed.
 */
#include "ui/windows/AppFocusSingleton.h"

#include "runtime/events/EventSystem.h"

namespace forge {

void AppFocusSingleton::Focus(bool hasFocus) {
    if (scene && !scene->IsDisposed()) EventSystem::Instance()->Publish(scene.get(), AppFocusEvent{hasFocus});
}

void AppFocusSingleton::Pause(bool pauseStatus) {
    if (scene && !scene->IsDisposed()) EventSystem::Instance()->Publish(scene.get(), AppPauseEvent{pauseStatus});
}

void AppFocusSingleton::Dispose() {
    // The event system is also checked here, since this runs during teardown.
    if (scene && !scene->IsDisposed() && EventSystem::Instance())
        EventSystem::Instance()->Publish(scene.get(), AppQuitEvent{});
}

}  // namespace forge
