#pragma once
// Plain value types of the desktop drawing toolkit. Every position is in logical pixels of the 1080 x 1920
// frame with the origin at the bottom-left corner and y pointing up, like the engine's screen coordinates.

#include <cstdint>

namespace forge::sdl {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

// A colour with channels in 0..1, multiplied into whatever is drawn (white leaves a texture as it is).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, a * alpha}; }
};

// An axis-aligned rectangle: (x, y) is its bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float Right() const { return x + w; }
    float Top() const { return y + h; }
    Vec2 At(float u, float v) const { return {x + u * w, y + v * h}; }  // u, v in 0..1 from bottom-left
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Draw calls place their rectangle through one, so
// the scene renderer can hand in a node's whole world placement.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The map that applies `inner` first, then this one.
    Affine2D operator*(const Affine2D& inner) const;

    static Affine2D Translate(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    // Rotation counter-clockwise by `degrees` and then a scale, both about `pivot`.
    static Affine2D RotateScaleAbout(Vec2 pivot, float degrees, Vec2 scale = {1.0f, 1.0f});
};

}  // namespace forge::sdl
