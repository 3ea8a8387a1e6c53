#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace forge::sdl {

Letterbox FitLetterbox(int windowW, int windowH, int logicalW, int logicalH) {
    if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return {};
    // Compare aspect ratios in integers so that an exact fit has no one-pixel bar from rounding.
    const long long wide = static_cast<long long>(windowW) * logicalH;
    const long long tall = static_cast<long long>(windowH) * logicalW;
    Letterbox box;
    if (wide >= tall) {  // window wider than the frame: bars left and right
        box.h = windowH;
        box.w =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(windowH) * logicalW / logicalH)));
    } else {
        box.w = windowW;
        box.h =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(windowW) * logicalH / logicalW)));
    }
    box.x = (windowW - box.w) / 2;
    box.y = (windowH - box.h) / 2;
    return box;
}

Vec2 WindowToLogical(const Letterbox& box, int logicalW, int logicalH, float windowX, float windowY) {
    if (box.w <= 0 || box.h <= 0) return {};
    const float u = (windowX - static_cast<float>(box.x)) / static_cast<float>(box.w);
    const float v = (windowY - static_cast<float>(box.y)) / static_cast<float>(box.h);
    return {u * static_cast<float>(logicalW), (1.0f - v) * static_cast<float>(logicalH)};
}

}  // namespace forge::sdl
