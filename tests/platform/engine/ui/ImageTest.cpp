/*
 * Checks the polygon an Image shows for a fill amount, then its native size, material copies and
 * the alpha it gets from groups. A fill is tested twice over: its area must equal the amount, and
 * sample points must lie inside or outside it, since area alone cannot tell which side the fill
 * grows from. Both checks read the polygon as a fan in coordinates from 0 to 1 across the
 * rectangle.
 */
#include <cmath>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

// The area of a polygon given as a fan from its first point.
float FanArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    // Writing i + 1 < size() keeps an empty polygon out of the loop, where an unsigned size() - 1
    // would wrap round; fewer than three points give 0.
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const Vec2 u = p[i] - p[0], v = p[i + 1] - p[0];
        // The absolute value makes the winding irrelevant, so clockwise and anticlockwise fills
        // measure alike.
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

class ImageTest : public EngineUiFixture {};

TEST_F(ImageTest, FillShowsTheRightShare) {
    Image* image = Box("Bar", root, {0, 0}, {200, 20})->Add<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vec2> contains;  // points that must show
        std::vector<Vec2> excludes;  // points that must not
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {{0.1f, 0.5f}}, {{0.3f, 0.5f}}},
        {FillMethod::Horizontal, 1, true, 0.25f, {{0.9f, 0.5f}}, {{0.7f, 0.5f}}},
        {FillMethod::Vertical, 0, true, 0.5f, {{0.5f, 0.4f}}, {{0.5f, 0.6f}}},
        {FillMethod::Radial360, 2, true, 0.25f, {{0.8f, 0.8f}}, {{0.2f, 0.8f}, {0.8f, 0.2f}}},
        {FillMethod::Radial360, 2, false, 0.25f, {{0.2f, 0.8f}}, {{0.8f, 0.8f}}},
        {FillMethod::Radial360, 0, true, 0.75f, {{0.2f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}}, {{0.8f, 0.2f}}},
    };
    auto inside = [](const std::vector<Vec2>& fan, Vec2 q) {
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            const Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
            const float d1 = (q.x - b.x) * (a.y - b.y) - (a.x - b.x) * (q.y - b.y);
            const float d2 = (q.x - c.x) * (b.y - c.y) - (b.x - c.x) * (q.y - c.y);
            const float d3 = (q.x - a.x) * (c.y - a.y) - (c.x - a.x) * (q.y - a.y);
            // The signs agree when q lies inside the triangle. A zero counts as inside, so sample
            // points sit clear of the fill's edges.
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        const std::vector<Vec2> fan = image->FillPolygon();
        // In unit coordinates an amount of 0.25 is an area of 0.25, whatever the bar's 200 x 20
        // size.
        EXPECT_NEAR(FanArea(fan), c.amount, 1e-4f) << static_cast<int>(c.method) << " origin " << c.origin;
        for (Vec2 q : c.contains) EXPECT_TRUE(inside(fan, q)) << q.x << "," << q.y;
        for (Vec2 q : c.excludes) EXPECT_FALSE(inside(fan, q)) << q.x << "," << q.y;
    }
    // NaN fails every ordered comparison, so a plain clamp can let it through; here it must end as
    // 0 and show nothing.
    image->SetFillAmount(NAN);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_TRUE(image->FillPolygon().empty());
    image->SetFillAmount(7.0f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(ImageTest, NativeSizeMaterialAndGroupAlpha) {
    Image* image = Box("Icon", root, {0, 0}, {10, 10})->Add<Image>();
    image->SetNativeSize();
    EXPECT_EQ(GetRectSize(image->GetNode()), Image::kDefaultSpriteSize) << "no sprite takes the default size";
    image->sprite = std::make_shared<Sprite>("T_货币钻石", Sprite::Def{.file = "", .rect = {0, 0, 64, 48}});
    image->SetNativeSize();
    EXPECT_EQ(GetRectSize(image->GetNode()), (Vec2{64, 48}));

    auto shared = std::make_shared<Material>("M_Item");
    image->SetSharedMaterial(shared);
    Image* twin = image->GetNode().Clone(root)->Get<Image>();
    twin->GetMaterial().SetFloat("_FadeAmount", 0.5f);
    EXPECT_FALSE(shared->HasFloat(Material::PropertyToID("_FadeAmount"))) << "an own copy leaves the shared one";
    // Written after the twin took its copy, so the twin must still read its own 0.5.
    image->SharedMaterial()->SetFloat("_FadeAmount", 0.25f);
    EXPECT_EQ(twin->GetMaterial().GetFloat("_FadeAmount"), 0.5f);

    image->color.a = 0.5f;
    Node* group = Box("Group", root, {0, 0}, {10, 10});
    group->Add<CanvasGroup>()->alpha = 0.5f;
    image->GetNode().SetParent(group);
    Box("Inner", group, {0, 0}, {1, 1});
    // A second group on the same node multiplies too: 0.5 of the image x 0.5 x 0.5 = 0.125.
    group->Add<CanvasGroup>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.125f) << "groups multiply into the colour";
}

}  // namespace
}  // namespace forge::eng::testing
