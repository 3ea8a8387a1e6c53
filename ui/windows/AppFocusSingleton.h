#pragma once
// Turns the engine's focus, pause and quit notifications into events on the client scene, where the save
// and the offline-earnings offer react to them. Added at the end of start-up; changes before that publish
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

// The application quits: published once, before the entity tree is taken down and the exit save is written.
struct AppQuitEvent {};

class AppFocusSingleton final : public Singleton<AppFocusSingleton>, public ISingletonFocus, public ISingletonPause {
public:
    // The client scene the events go to; set right after the singleton is added.
    Ref<Scene> scene;

    void Focus(bool hasFocus) override;
    void Pause(bool pauseStatus) override;
    // At quit: the first singleton to go, while the scene, its save and the event system still work.
    void Dispose() override;
};

}  // namespace forge
