#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/sdl/Placeholder.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace forge::sdl::test {
namespace {

using eng::Node;

Pixel At(const Image& frame, int x, int y) {
    return frame.AtLogical(x, y);
}

// A sprite asset made in code: its file (empty: none), its part of the texture and its pixels per unit.
std::shared_ptr<eng::Sprite> MakeSprite(const std::string& name, const std::string& file, Rect rect,
                                        Vec2 texture, float ppu = 100.0f) {
    eng::Sprite::Def def;
    def.file = file;
    def.rect = rect;
    def.textureSize = texture;
    def.pixelsPerUnit = ppu;
    return std::make_shared<eng::Sprite>(name, def);
}

// The main camera of a world drawn at 100 pixels a unit.
eng::Camera* MainCameraAt100PixelsAUnit() {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    eng::Camera* camera = cam->Add<eng::Camera>();
    camera->orthographicSize = 9.6f;
    return camera;
}

// A world sprite of that name at that place and sorting order.
eng::SpriteRenderer* WorldSprite(const std::string& name, eng::Vec3 at, std::shared_ptr<eng::Sprite> sprite,
                                 int order) {
    Node* n = Node::Create(name);
    n->SetLocalPosition(at);
    auto* r = n->Add<eng::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}

// Left half red, right half blue.
std::string RedBluePng(const TempDir& dir) {
    return WritePng(dir, "pair.png", 64, 32, [](int x, int) {
        return x < 32 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
    });
}

TEST_F(DesktopTest, InterfaceDrawsInCanvasOrderThenTreeOrderWithOnlyWhatIsShown) {
    // Made first but sorted above the second canvas.
    Node* top = Canvas("Top", 1);
    Box("Red", top, {0, 0}, {200, 200}, kRed);
    Node* under = Canvas("Under", 0);
    Box("Blue", under, {0, 0}, {600, 600}, kBlue);
    // Later siblings lie on top of earlier ones.
    Box("Green", under, {-400, -600}, {200, 200}, kGreen);
    Box("Yellow", under, {-350, -600}, {200, 200}, kYellow);
    // Hidden three ways: an inactive node, a disabled image, a canvas group faded out.
    Box("Inactive", under, {400, 800}, {100, 100}, kWhite)->SetActive(false);
    Box("Disabled", under, {400, 600}, {100, 100}, kWhite)->Get<eng::Image>()->SetEnabled(false);
    Box("Faded", under, {400, 400}, {100, 100}, kWhite)->Add<eng::CanvasGroup>()->alpha = 0.0f;
    // Group alphas multiply down the tree: a quarter of white over the background.
    Node* half = Box("Half", under, {-400, 600}, {200, 200}, {1, 1, 1, 0});
    half->Add<eng::CanvasGroup>()->alpha = 0.5f;
    Box("Quarter", half, {0, 0}, {100, 100}, kWhite)->Add<eng::CanvasGroup>()->alpha = 0.5f;
    // A mask clips what lies below it to its own rectangle.
    Node* mask = Box("Mask", under, {0, -800}, {200, 100}, {0, 0, 0, 0});
    mask->Add<eng::RectMask2D>();
    Box("Wide", mask, {0, 0}, {800, 50}, kGreen);

    const Image frame = Frame();
    EXPECT_TRUE(Near(At(frame, 540, 960), kRed));
    EXPECT_TRUE(Near(At(frame, 540 + 200, 960), kBlue));
    EXPECT_TRUE(Near(At(frame, 60, 360), kGreen));
    EXPECT_TRUE(Near(At(frame, 200, 360), kYellow));
    for (const Vec2 hidden : {Vec2{940, 1760}, Vec2{940, 1560}, Vec2{940, 1360}})
        EXPECT_TRUE(IsBackground(At(frame, static_cast<int>(hidden.x), static_cast<int>(hidden.y))))
            << hidden.y;
    const Color bg = WindowDef{}.background;
    EXPECT_TRUE(Near(At(frame, 140, 1560), Color::Lerp(bg, kWhite, 0.25f), 4));
    EXPECT_TRUE(Near(At(frame, 540, 160), kGreen));
    EXPECT_TRUE(IsBackground(At(frame, 660, 160)));
    // Neither the hidden three nor the see-through ones cost a draw.
    EXPECT_EQ(driver_->Renderer().LastStats().images, 6);
}

TEST_F(DesktopTest, ImagesShowTheirPictureAtlasPartPlaceholderFillAndPlacement) {
    TempDir dir;
    const std::string pair = RedBluePng(dir);
    Node* canvas = Canvas("UI");
    auto image = [&](const std::string& name, Vec2 centre, Vec2 size, std::shared_ptr<eng::Sprite> sprite) {
        eng::Image* i = Box(name, canvas, centre, size, kWhite)->Get<eng::Image>();
        i->sprite = std::move(sprite);
        return i;
    };
    image("Whole", {-300, 700}, {400, 200}, MakeSprite("pair", pair, {0, 0, 64, 32}, {64, 32}));
    image("RightHalf", {300, 700}, {400, 200}, MakeSprite("right", pair, {32, 0, 32, 32}, {64, 32}));
    image("NoFile", {-300, 300}, {300, 200}, MakeSprite("T_没有图", "", {0, 0, 100, 100}, {100, 100}));
    eng::Image* radial = image("Radial", {300, 300}, {200, 200}, nullptr);
    radial->type = eng::ImageType::Filled;
    radial->fillMethod = eng::FillMethod::Radial360;
    radial->fillOrigin = 2;  // from the top, clockwise: half a turn is the right half
    radial->SetFillAmount(0.5f);
    eng::Image* empty = image("Empty", {300, -100}, {200, 200}, nullptr);
    empty->type = eng::ImageType::Filled;
    empty->SetFillAmount(0.0f);
    eng::Image* aspect =
        image("Aspect", {-300, -300}, {400, 400}, MakeSprite("pair", pair, {0, 0, 64, 32}, {64, 32}));
    aspect->preserveAspect = true;
    // Placement comes from the node's world transform: a parent scaled twice and turned a quarter.
    Node* turned = Node::Create("Turned", canvas);
    turned->EnsureRect().anchoredPosition = {300, -500};
    turned->SetLocalScale({2, 2, 1});
    turned->SetLocalEulerAngles({0, 0, 90});
    Box("Bar", turned, {0, 0}, {100, 20}, kGreen);

    const Image frame = Frame();
    EXPECT_TRUE(Near(At(frame, 100, 1660), kRed));
    EXPECT_TRUE(Near(At(frame, 400, 1660), kBlue));
    EXPECT_TRUE(Near(At(frame, 660, 1660), kBlue));  // only the atlas's right half, stretched
    EXPECT_TRUE(Near(At(frame, 1020, 1660), kBlue));
    EXPECT_TRUE(Near(At(frame, 100, 1170), PlaceholderColor("T_没有图"), 3));
    EXPECT_TRUE(Near(At(frame, 900, 1260), kWhite));
    EXPECT_TRUE(IsBackground(At(frame, 780, 1260)));
    EXPECT_TRUE(IsBackground(At(frame, 840, 860)));  // nothing of an empty fill
    // 64 x 32 in a 400 x 400 square: 400 x 200 about the centre, bars of nothing above and below.
    EXPECT_TRUE(Near(At(frame, 100, 660), kRed));
    EXPECT_TRUE(IsBackground(At(frame, 100, 800)));
    EXPECT_TRUE(IsBackground(At(frame, 100, 520)));
    // The bar: 100 x 20, doubled and upright.
    EXPECT_TRUE(Near(At(frame, 840, 460 + 90), kGreen));
    EXPECT_TRUE(IsBackground(At(frame, 840 + 60, 460)));
}

// A placeholder writes its sprite's name across its middle, unless something drawn on top lies over that
// middle: a row of buttons over a panel would leave only bits of the name showing through the gap between
// them, and a lock icon on a button would leave the ends of the name on both sides of it.
TEST_F(DesktopTest, APlaceholderNamesItselfUnlessALaterSiblingOrAChildCoversItsMiddle) {
    Node* canvas = Canvas("UI");
    auto panel = [&](const std::string& name, float y) {
        Node* n = Box(name, canvas, {0, y}, {420, 200}, kWhite);
        n->Get<eng::Image>()->sprite = MakeSprite("T_等待面板", "", {0, 0, 100, 100}, {100, 100});
        return n;
    };
    panel("Bare", 500);
    panel("Covered", -500);
    Box("Lock", panel("Locked", 0), {0, 0}, {70, 70}, kGreen);
    Node* row = Node::Create("Row", canvas);
    row->EnsureRect().anchoredPosition = {0, -500};
    row->EnsureRect().sizeDelta = {420, 100};
    Box("Left", row, {-105, 0}, {190, 90}, kGreen);
    Box("Right", row, {105, 0}, {190, 90}, kGreen);

    const Image frame = Frame();
    // Dark pixels of the name in a band across a panel's middle (x from the screen's middle).
    auto ink = [&](int y, int halfWidth) {
        int n = 0;
        for (int x = 540 - halfWidth; x <= 540 + halfWidth; ++x)
            for (int dy = -20; dy <= 20; ++dy) {
                const Pixel& p = At(frame, x, 960 + y + dy);
                n += p.r < 80 && p.g < 80 && p.b < 80 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(ink(500, 150), 50) << "the bare panel shows its name";
    EXPECT_EQ(ink(-500, 8), 0) << "nothing of the name between the two buttons";
    EXPECT_EQ(ink(0, 150), 0) << "nothing of the name beside the lock icon";
    EXPECT_TRUE(Near(At(frame, 540, 960 - 500), PlaceholderColor("T_等待面板"), 3));
}

// A placeholder backdrop far behind the world's objects leaves its name out when a nearer sprite or a sign of
// a world-space canvas stands over its middle (it would show only in bits beside them); sprites side by side
// keep their names when another passes over them.
TEST_F(DesktopTest, AWorldBackdropLeavesItsNameOutBehindWhatStandsBeforeItAndNeighboursKeepTheirs) {
    TempDir dir;
    const std::string blue = WritePng(dir, "blue.png", 8, 8, [](int, int) { return Pixel{0, 0, 255, 255}; });
    MainCameraAt100PixelsAUnit();
    const auto sprite = WorldSprite;
    // Both placeholders 4 x 2 units, each with a blue square of half a unit over its middle.
    sprite("Backdrop", {0, 4, 5}, MakeSprite("T_世界背景_1", "", {0, 0, 400, 200}, {400, 200}), -100);
    sprite("Before", {0, 4, 0}, MakeSprite("blue", blue, {0, 0, 8, 8}, {8, 8}, 16.0f), 0);
    sprite("Table", {0, -4, 0}, MakeSprite("T_ForgingTable", "", {0, 0, 400, 200}, {400, 200}), 0);
    sprite("Item", {0, -4, 0}, MakeSprite("blue", blue, {0, 0, 8, 8}, {8, 8}, 16.0f), 1);
    // A backdrop with a sign of a world-space canvas over its middle.
    sprite("Far", {0, 0, 5}, MakeSprite("T_世界背景_2", "", {0, 0, 400, 200}, {400, 200}), -100);
    Node* world = Node::Create("WorldCanvas");
    world->SetActive(false);
    world->EnsureRect() = {.anchoredPosition = {0, 0}, .sizeDelta = {0.6f, 0.6f}};
    world->Add<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    world->SetActive(true);
    Box("Sign", world, {0, 0}, {0.6f, 0.6f}, kGreen);

    const Image frame = Frame();
    // Dark pixels of a name in a band across a placeholder's middle, beside the square.
    auto ink = [&](int y) {
        int n = 0;
        for (int x = 540 - 170; x <= 540 + 170; ++x)
            for (int dy = -20; dy <= 20; ++dy) {
                if (std::abs(x - 540) <= 30) continue;
                const Pixel& p = At(frame, x, 960 + y + dy);
                n += p.r < 80 && p.g < 80 && p.b < 80 ? 1 : 0;
            }
        return n;
    };
    EXPECT_TRUE(Near(At(frame, 540, 960 + 400), kBlue));
    EXPECT_EQ(ink(400), 0) << "nothing of the backdrop's name beside the sprite before it";
    EXPECT_TRUE(Near(At(frame, 540, 960), kGreen));
    EXPECT_EQ(ink(0), 0) << "nothing of the backdrop's name beside the sign before it";
    EXPECT_GT(ink(-400), 50) << "the table keeps its name under the item";
}

TEST_F(DesktopTest, WorldSpritesDrawThroughTheMainCameraUnderWorldCanvasesAndTheInterface) {
    TempDir dir;
    const std::string pair = RedBluePng(dir);
    const std::string blue = WritePng(dir, "blue.png", 8, 8, [](int, int) { return Pixel{0, 0, 255, 255}; });
    eng::Camera* camera = MainCameraAt100PixelsAUnit();
    camera->backgroundColor = {0.1f, 0.3f, 0.1f, 1};
    const auto sprite = WorldSprite;
    // Made first, but its sorting order puts it over the red one.
    sprite("Blue", {2.5f, 0, 0}, MakeSprite("blue", blue, {0, 0, 8, 8}, {8, 8}, 8.0f), 1);
    sprite("Pair", {2, 0, 0}, MakeSprite("pair", pair, {0, 0, 64, 32}, {64, 32}, 64.0f), 0);
    sprite("Flipped", {-2, 3, 0}, MakeSprite("pair", pair, {0, 0, 64, 32}, {64, 32}, 64.0f), 0)->flipX = true;
    sprite("Off", {-2, -3, 0}, MakeSprite("blue", blue, {0, 0, 8, 8}, {8, 8}, 8.0f), 0)->SetEnabled(false);
    // A world-space canvas over the flipped sprite's left part, and an overlay square over it all.
    // Built inactive, as a template is: a canvas that wakes as an overlay is placed as one.
    Node* world = Node::Create("WorldCanvas");
    world->SetActive(false);
    world->EnsureRect() = {.anchoredPosition = {-2.25f, 3}, .sizeDelta = {0.5f, 0.5f}};
    world->Add<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    world->SetActive(true);
    Box("Sign", world, {0, 0}, {0.2f, 0.2f}, kYellow);
    Box("Cover", Canvas("UI"), {200, 0}, {20, 20}, kWhite);

    Image frame = Frame();
    const Color bg = camera->backgroundColor;

    EXPECT_TRUE(Near(At(frame, 20, 20), bg));
    // The pair spans 1 x 0.5 units about (2, 0): 100 x 50 pixels about (740, 960); blue covers its right.
    EXPECT_TRUE(Near(At(frame, 700, 960), kRed));
    EXPECT_TRUE(Near(At(frame, 770, 960), kBlue));
    EXPECT_TRUE(Near(At(frame, 740, 960), kWhite));
    // Flipped: blue on the left of (340, 1260), with the world canvas's sign over it.
    EXPECT_TRUE(Near(At(frame, 360, 1260), kRed));
    EXPECT_TRUE(Near(At(frame, 300, 1275), kBlue));
    EXPECT_EQ(driver_->Renderer().LastStats().images, 2);
    EXPECT_TRUE(Near(At(frame, 315, 1260), kYellow));
    EXPECT_TRUE(Near(At(frame, 340, 660), bg));  // the disabled renderer
    EXPECT_EQ(driver_->Renderer().LastStats().sprites, 3);

    // The camera moves one unit right: the world moves 100 pixels left, the overlay stays.
    camera->GetNode().SetLocalPosition({1, 0, -10});
    frame = Frame();
    EXPECT_TRUE(Near(At(frame, 600, 960), kRed));
    EXPECT_TRUE(Near(At(frame, 740, 960), kWhite));
}

TEST_F(DesktopTest, TextsAlignAndReadInlineSpritesFromTheCatalogue) {
    TempDir dir;
    const std::string gem = WritePng(dir, "gem.png", 16, 16, [](int, int) { return Pixel{255, 0, 0, 255}; });
    const std::string catalog = dir.File("catalog.json");
    std::ofstream(catalog) << R"({"assets": {"T_宝石": {"kind": "sprite", "file": "gem.png"}}})";
    catalogs = {catalog};
    driver_.reset();
    SetUp();

    Node* canvas = Canvas("UI");
    auto text = [&](const std::string& name, Vec2 centre, std::string s, eng::Alignment a, float size,
                    bool rich = true) {
        Node* n = Node::Create(name, canvas);
        eng::RectData& r = n->EnsureRect();
        r.anchoredPosition = centre;
        r.sizeDelta = {800, 200};
        auto* t = n->Add<eng::Text>();
        t->text = std::move(s);
        t->fontSize = size;
        t->alignment = a;
        t->richText = rich;
        t->color = kGreen;
        return t;
    };
    text("Left", {0, 600}, "Gold 金币", eng::Alignment::MiddleLeft, 80);
    text("Right", {0, 300}, "Gold 金币", eng::Alignment::MiddleRight, 80);
    text("Gem", {0, 0}, "x <sprite name=T_宝石> 3", eng::Alignment::MiddleCenter, 40);
    text("Typed", {0, -300}, "x <sprite name=T_宝石> 3", eng::Alignment::MiddleCenter, 40, false);
    text("Faded", {0, -600}, "Gold 金币", eng::Alignment::MiddleCenter, 80)
        ->GetNode()
        .Add<eng::CanvasGroup>()
        ->alpha = 0;

    const Image frame = Frame();
    const auto left = InkSpanX(frame, {140, 1460, 800, 200});
    const auto right = InkSpanX(frame, {140, 1160, 800, 200});
    ASSERT_GE(left.first, 0);
    ASSERT_GE(right.first, 0);
    EXPECT_LT(left.first, 160);
    EXPECT_GT(right.second, 920);
    EXPECT_NEAR(left.second - left.first, right.second - right.first, 3);
    auto red = [](const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto notRed = [&](const Pixel& p) { return !red(p); };
    auto green = [](const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    EXPECT_GT(CountNot(frame, {140, 860, 800, 200}, notRed), 500);  // the gem's picture, inline
    EXPECT_EQ(CountNot(frame, {140, 560, 800, 200}, notRed), 0);    // plain text shows the tag as typed
    EXPECT_GT(CountNot(frame, {140, 1460, 800, 200}, [&](const Pixel& p) { return !green(p); }), 300);
    EXPECT_GT(InkSpanX(frame, {140, 560, 800, 200}).second - InkSpanX(frame, {140, 860, 800, 200}).second,
              100);
    EXPECT_EQ(CountNot(frame, {140, 260, 800, 200}, IsBackground), 0);
}

}  // namespace
}  // namespace forge::sdl::test
