#pragma once
// Number conversions with defined results. Casting an out-of-range floating-point value to an integer is
// undefined behaviour in C++, so every such conversion in the game goes through SaturateCast.

#include <cmath>
#include <concepts>
#include <limits>

namespace forge {

// Truncates toward zero; NaN gives 0, values beyond the integer's range (infinities included) give its
// minimum or maximum.
template <std::integral I, std::floating_point F>
constexpr I SaturateCast(F value) {
    if (value != value) return 0;
    // Both limits are powers of two (or zero), so they convert to F exactly.
    constexpr F kMin = static_cast<F>(std::numeric_limits<I>::min());
    constexpr F kLimit = static_cast<F>(std::numeric_limits<I>::max() / 2 + 1) * F(2);  // max + 1
    if (value <= kMin) return std::numeric_limits<I>::min();
    if (value >= kLimit) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// Rounds to the nearest whole number, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as the game's rounding
// of durations and counts expects. Relies on the default rounding mode, which the game never changes.
inline double RoundHalfToEven(double value) { return std::nearbyint(value); }
inline float RoundHalfToEven(float value) { return std::nearbyint(value); }

}  // namespace forge
