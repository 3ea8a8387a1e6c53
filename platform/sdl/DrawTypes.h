#pragma once
// The engine's value types as the drawing toolkit uses them, and the few helpers it needs on them. Every
// position is in logical pixels of the frame with the origin at the bottom-left corner and y pointing up,
// like the engine's screen coordinates. A colour is multiplied into whatever is drawn (white leaves it as it
// is).

#include <cstdint>

#include "platform/engine/core/Math.h"

namespace forge::sdl {

using eng::Affine;
using eng::Color;
using eng::Rect;
using eng::Vec2;

// The point at (u, v) across a rectangle, both 0..1 from its bottom-left corner.
inline Vec2 RectPoint(const Rect& r, float u, float v) {
    return {r.x + u * r.width, r.y + v * r.height};
}
inline float RectTop(const Rect& r) {
    return r.y + r.height;
}
inline float RectRight(const Rect& r) {
    return r.x + r.width;
}

inline Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
inline Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// A point of the drawing plane (z = 0) through an affine placement.
inline Vec2 Apply(const Affine& m, Vec2 p) {
    return m.TransformPoint(eng::Vec3(p)).XY();
}

}  // namespace forge::sdl
