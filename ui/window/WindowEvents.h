#pragma once
// What the window manager announces on the client scene.

#include "runtime/core/Ref.h"
#include "ui/window/UIWindow.h"

namespace forge {

// A window has become visible.
struct ShowWindowEvent {
    Ref<UIWindow> data;
};

// A visible window has been hidden.
struct HideWindowEvent {
    Ref<UIWindow> data;
};

// A window has been unloaded (its record is disposed right after).
struct CloseWindowEvent {
    Ref<UIWindow> data;
};

}  // namespace forge
