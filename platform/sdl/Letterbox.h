#pragma once
// Where the fixed logical frame sits inside a window of any size, and how window points map back into it.

#include "platform/sdl/DrawTypes.h"

namespace forge::sdl {

// The frame's place in a window, in window pixels with SDL's top-left origin, y down.
struct Letterbox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The largest rectangle of the logical aspect ratio that fits the window, centred; bars fill the rest.
Letterbox FitLetterbox(int windowW, int windowH, int logicalW, int logicalH);

// A window point (top-left origin, y down) in logical pixels with the origin bottom-left, y up. Points on the
// bars map outside 0..logical size.
Vec2 WindowToLogical(const Letterbox& box, int logicalW, int logicalH, float windowX, float windowY);

}  // namespace forge::sdl
