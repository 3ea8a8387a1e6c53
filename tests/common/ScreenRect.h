#pragma once
// Where a node of the interface or of a world canvas lies on the screen, for the tests that check what covers
// what.

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge::test {

// An upright rectangle, in screen pixels from the bottom left or in world units.
struct Rect {
    float left = 0, bottom = 0, right = 0, top = 0;
    // Whether the two share some area (touching edges share none).
    bool Overlaps(const Rect& other) const {
        return right > other.left && left < other.right && top > other.bottom && bottom < other.top;
    }
};

// The node's rectangle on the screen, as the camera of its canvas sees it.
inline Rect ScreenRectOf(eng::Node& node) {
    const eng::Camera* seen = node.GetInParent<eng::Canvas>()->EventCamera();
    Rect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const eng::Vec3& corner : eng::GetWorldCorners(node)) {
        const eng::Vec2 p = eng::WorldToScreenPoint(seen, corner);
        r = {std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x), std::max(r.top, p.y)};
    }
    return r;
}

}  // namespace forge::test
