/*
 * Composes 2D affine placements and builds the one that scales and then turns about a fixed pivot.
 */
#include "platform/sdl/DrawTypes.h"

#include <cmath>
#include <numbers>

namespace forge::sdl {

// The right-hand placement applies first.
Affine2D Affine2D::operator*(const Affine2D& in) const {
    return {a * in.a + c * in.b,           b * in.a + d * in.b,           a * in.c + c * in.d,
            b * in.c + d * in.d,           a * in.tx + c * in.ty + tx,    b * in.tx + d * in.ty + ty};
}

Affine2D Affine2D::RotateScaleAbout(Vec2 pivot, float degrees, Vec2 scale) {
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    // Scale first, then rotate, both about the pivot: p' = R S (p - pivot) + pivot.
    Affine2D m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0.0f, 0.0f};
    // The translation is still zero here, so the difference brings the pivot back: (10, 0) turned
    // by 90 degrees lands on (0, 10) and needs (10, -10).
    const Vec2 moved = m.Apply(pivot);
    m.tx = pivot.x - moved.x;
    m.ty = pivot.y - moved.y;
    return m;
}

}  // namespace forge::sdl
