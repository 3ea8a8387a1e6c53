/*
 * Works out distances and overlaps from plain corner and centre coordinates, with no state kept.
 * The circle test builds on the 3D distance, while the rectangle test drops z and compares
 * bounding boxes.
 */
#include "battle/model/MyMath.h"

#include <algorithm>
#include <cmath>

namespace forge {

namespace {

struct Box {
    float minX, maxX, minY, maxY;
};

Box BoundsOf(const Rectangle& r) {
    const eng::Vec3 corners[] = {r.FL, r.FR, r.BL, r.BR};
    // Starting from a real corner keeps the box right for corners in any order or wholly negative.
    Box box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const eng::Vec3& c : corners) {
        box.minX = std::min(box.minX, c.x);
        box.maxX = std::max(box.maxX, c.x);
        box.minY = std::min(box.minY, c.y);
        box.maxY = std::max(box.maxY, c.y);
    }
    return box;
}

}  // namespace

float MyMath::Distance(eng::Vec3 startPosition, eng::Vec3 targetPosition) {
    const float dx = startPosition.x - targetPosition.x;
    const float dy = startPosition.y - targetPosition.y;
    const float dz = startPosition.z - targetPosition.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool MyMath::IsCircleIntersecting(eng::Vec3 center1, float radius1, eng::Vec3 center2, float radius2) {
    // Depth counts here: radii 1 and 1 at the same x-y but 3 apart in z do not intersect.
    return Distance(center1, center2) <= radius1 + radius2;
}

// Around the origin, with forward (0,1,0), right (1,0,0) and scale (2,4), FL is (-1,2) and BR is
// (1,-2).
Rectangle MyMath::GetRectangle(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right, eng::Vec3 localScale) {
    const eng::Vec3 f = forward * localScale.y * 0.5f;
    const eng::Vec3 r = right * localScale.x * 0.5f;
    return Rectangle(position + f - r, position + f + r, position - f - r, position - f + r);
}

bool MyMath::IsIntersectingAABB_OBB(const Rectangle& r1, const Rectangle& r2) {
    const Box a = BoundsOf(r1);
    const Box b = BoundsOf(r2);
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

}  // namespace forge
