#pragma once
// The engine's own random numbers (effects, spreads), separate from the game's: one sequence for the
// process, fixed by InitState so headless runs repeat exactly.

#include <cstdint>

#include "platform/engine/core/Math.h"

namespace forge::eng {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [0, 1).
    static float Value();
    // Uniform in [min, max).
    static float Range(float min, float max);
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A point uniformly inside the unit circle.
    static Vec2 InsideUnitCircle();
};

}  // namespace forge::eng
