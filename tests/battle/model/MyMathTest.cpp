/*
 * Pins down the plane geometry of the battle with small worked cases: circles, distances,
 * footprints and the overlap of boxes, with touching counted as a hit.
 */
#include <gtest/gtest.h>

#include "battle/model/MyMath.h"

namespace forge {
namespace {

using eng::Vec3;

TEST(MyMathTest, CirclesThatTouchIntersectAndDistancesIncludeDepth) {
    // The radii add up to 3, so centres 3 apart just touch and centres 3.01 apart do not.
    EXPECT_TRUE(MyMath::IsCircleIntersecting({0, 0, 0}, 1, {3, 0, 0}, 2));
    EXPECT_FALSE(MyMath::IsCircleIntersecting({0, 0, 0}, 1, {3.01f, 0, 0}, 2));
    EXPECT_FLOAT_EQ(MyMath::Distance({1, 2, 0}, {1, 2, 3}), 3);
    EXPECT_FLOAT_EQ(MyMath::Distance({0, 0, 0}, {3, 4, 0}), 5);
}

TEST(MyMathTest, AFootprintIsScaledAlongItsTwoAxesAroundItsPosition) {
    // The size is halved to each side: 2 along the right axis gives x from -1 to 1, and 4 along
    // the forward axis gives y from -2 to 2.
    const Rectangle r = MyMath::GetRectangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 4, 1});
    EXPECT_EQ(r.FL, (Vec3{-1, 2, 0}));
    EXPECT_EQ(r.FR, (Vec3{1, 2, 0}));
    EXPECT_EQ(r.BL, (Vec3{-1, -2, 0}));
    EXPECT_EQ(r.BR, (Vec3{1, -2, 0}));
    // The axes are taken as given, not normalised.
    const Rectangle wide = MyMath::GetRectangle({5, 0, 0}, {0, 2, 0}, {2, 0, 0}, {1, 1, 1});
    // Half of 1 along an axis of length 2 reaches 1 and not 0.5, hence x = 5 + 1.
    EXPECT_EQ(wide.FR, (Vec3{6, 1, 0}));
}

TEST(MyMathTest, BoxesOverlapWhenTheyShareAnEdgeAndNotWhenApart) {
    // This square runs from -1 to 1 both ways. Another at x = 2 starts at 1 and shares an edge,
    // while one at x = 3 starts at 2 and is clear. The case with z = 5 shows that depth plays no
    // part.
    const Rectangle unit = MyMath::GetRectangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 2, 1});
    const struct {
        Vec3 at;
        bool overlaps;
    } cases[] = {
        {{2, 0, 0}, true}, {{3, 0, 0}, false}, {{0, -2, 5}, true}, {{1, 1, 0}, true}, {{0, 2.5f, 0}, false}};
    for (const auto& c : cases) {
        const Rectangle other = MyMath::GetRectangle(c.at, {0, 1, 0}, {1, 0, 0}, {2, 2, 1});
        EXPECT_EQ(MyMath::IsIntersectingAABB_OBB(unit, other), c.overlaps) << c.at.x << "," << c.at.y;
        EXPECT_EQ(MyMath::IsIntersectingAABB_OBB(other, unit), c.overlaps) << c.at.x << "," << c.at.y;
    }
    // A turned rectangle is tested by its bounding box: this diamond off the corner does not touch the
    // square, but its box does.
    const Rectangle turned =
        MyMath::GetRectangle({2.2f, 2.2f, 0}, {0.7071f, 0.7071f, 0}, {0.7071f, -0.7071f, 0}, {2, 2, 1});
    // The diamond's half diagonal is about 1.41, so its box starts near 0.79, inside the square's
    // edge at 1. Along the diagonal its side is about 2.11 from the origin, beyond the square's
    // corner at 1.41.
    EXPECT_TRUE(MyMath::IsIntersectingAABB_OBB(unit, turned));
}

}  // namespace
}  // namespace forge
