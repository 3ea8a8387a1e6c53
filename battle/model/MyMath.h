#pragma once
// The battle's geometry on the x-y plane (z is only a drawing depth): distances and circle overlap for
// detection and hits, and footprint rectangles with a bounding-box overlap test.

#include "platform/engine/core/Math.h"

namespace forge {

// Four corners: front-left, front-right, back-left, back-right.
struct Rectangle {
    eng::Vec3 FL;
    eng::Vec3 FR;
    eng::Vec3 BL;
    eng::Vec3 BR;

    Rectangle() = default;
    Rectangle(eng::Vec3 fl, eng::Vec3 fr, eng::Vec3 bl, eng::Vec3 br) : FL(fl), FR(fr), BL(bl), BR(br) {}
};

class MyMath {
public:
    // Over x, y and z.
    static float Distance(eng::Vec3 startPosition, eng::Vec3 targetPosition);
    // Touching circles intersect.
    static bool IsCircleIntersecting(eng::Vec3 center1, float radius1, eng::Vec3 center2, float radius2);
    // The rectangle localScale.x wide along `right` and localScale.y deep along `forward` around
    // `position`; the axes are taken as they are, not normalised.
    static Rectangle GetRectangle(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right,
                                  eng::Vec3 localScale);
    // The x-y bounding boxes of the two overlap (shared edges count); for rotated rectangles this is no
    // exact test.
    static bool IsIntersectingAABB_OBB(const Rectangle& r1, const Rectangle& r2);
};

}  // namespace forge
