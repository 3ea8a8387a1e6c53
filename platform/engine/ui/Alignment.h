#pragma once
// Where content sits inside a rectangle: text inside its box, children inside a layout group.

#include <string_view>

namespace forge::eng {

class FieldReader;

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 along x (left to right) for axis 0, along y from the top (top to bottom) for axis 1.
constexpr float AlignmentFraction(Alignment a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

// Reads an alignment written by name ("UpperLeft" .. "LowerRight") from a template field.
bool ReadAlignment(FieldReader& f, std::string_view key, Alignment& out);

}  // namespace forge::eng
