#pragma once
// The screen the game draws to, in pixels, origin bottom-left and y up. The backend sets it; headless it
// is a fixed 1080 x 1920 portrait screen.

#include "platform/engine/core/Math.h"

namespace forge::eng {

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};  // the part no notch or rounded corner covers
};

ScreenInfo& Screen();

}  // namespace forge::eng
