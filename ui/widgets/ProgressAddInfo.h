#pragma once
// One step of a fill bar's animation: the target of the step and the value of a full bar during it. The war
// grids publish them as weapons become soldiers; the fill bar plays them.

#include <cstdint>

namespace forge {

struct ProgressAddInfo {
    int32_t targetCount = 0;
    int32_t needCount = 0;
};

}  // namespace forge
