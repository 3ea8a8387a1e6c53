#pragma once
// Turns the engine's focus and pause notifications into events on the client scene, where the save and
// the offline-earnings offer react to them. Added at the end of start-up; changes before that publish
// nothing.

#include "runtime/core/Ref.h"
#include "runtime/core/Singleton.h"
#include "runtime/entity/Scene.h"

namespace forge {

struct AppFocusEvent {
    bool isFocus = false;  // true when the application gained focus
};

struct AppPauseEvent {
    bool isPause = false;  // true when the application was paused
};

class AppFocusSingleton final : public Singleton<AppFocusSingleton>, public ISingletonFocus, public ISingletonPause {
public:
    // The client scene the events go to; set right after the singleton is added.
    Ref<Scene> scene;

    void Focus(bool hasFocus) override;
    void Pause(bool pauseStatus) override;
};

}  // namespace forge
