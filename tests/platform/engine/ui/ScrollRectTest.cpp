#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

// A 400 x 400 viewport at the screen's centre holding a 400 x 5000 content hung from its top.
class ScrollRectTest : public EngineUiFixture {
protected:
    ScrollRectTest() {
        Node* view = Box("E_ScrollView", root, {0, 0}, {400, 400});
        view->Add<Image>();
        view->Add<RectMask2D>();
        content = Node::Create("Content", view);
        content->EnsureRect() = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 5000}};
        scroll = view->Add<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p.y); });
        Step();
    }
    float Y() { return GetAnchoredPosition(*content).y; }

    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesIt) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "the top shows at first";
    Fingers().Down(0, {540, 900});
    Step();
    for (int i = 1; i <= 4; ++i) {  // 200 up in four frames
        Fingers().Move(0, {540, 900 + 50.0f * i});
        Step();
    }
    EXPECT_NEAR(Y(), 200, 1e-3f) << "the content stays under the finger";
    Fingers().Up(0, {540, 1100});
    Step();
    const float released = Y();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 1000.0f);
    Step(10);
    EXPECT_GT(Y(), released) << "it goes on after the release";
    EXPECT_LT(scroll->Velocity().y, speed);
    Step(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f) << "and comes to rest";
    ASSERT_FALSE(positions.empty());
    EXPECT_LT(positions.back(), 1.0f);
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_LE(positions[i], positions[i - 1]) << "moving one way";
    EXPECT_GE(Y(), 0.0f);
    EXPECT_LT(Y(), 4600.0f);
}

TEST_F(ScrollRectTest, ElasticPullsBackAndClampedStops) {
    Fingers().Down(0, {540, 1000});
    Step();
    for (int i = 1; i <= 5; ++i) {
        Fingers().Move(0, {540, 1000 - 40.0f * i});
        Step();
    }
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -190.0f) << "pulled past the top, the content gives less than the finger moves";
    Fingers().Up(0, {540, 800});
    Step(120);
    EXPECT_NEAR(Y(), 0.0f, 0.5f) << "released, it springs back to the top";

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({540, 1000}, {540, 800}, 5);
    Step(30);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

// Frames of the fixture's 0.02 s step until a scroll's drag that no scroll moves is released.
constexpr int kScrollRestFrames = static_cast<int>(PointerDispatcher::kScrollHoldSeconds / 0.02) + 1;

// A run of scrolls over the list is one drag from where the pointer is: the content follows the scrolls as
// it would a finger and is held while they come; once they rest it is let go, and past the top it springs
// back.
TEST_F(ScrollRectTest, ScrollsDragTheListAsAFingerWould) {
    int heard = 0;
    Fingers().SubscribeScroll([&](const ScrollEvent&) { ++heard; });
    for (int i = 0; i < 4; ++i) {
        Fingers().Scroll({{540, 960}, {0, 50}});
        Step();
    }
    EXPECT_NEAR(Y(), 200, 1e-3f);
    Step(kScrollRestFrames - 2);
    EXPECT_TRUE(scroll->IsDragging()) << "held while the scrolls may go on";
    Step(2);
    EXPECT_FALSE(scroll->IsDragging()) << "let go once they rest";
    Step(600);
    EXPECT_GE(Y(), 200.0f);
    EXPECT_LT(Y(), 240.0f) << "held still before the release, it hardly coasts";

    scroll->SetVerticalNormalizedPosition(1.0f);
    Fingers().Scroll({{540, 960}, {0, -150}});
    Step();
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -150.0f) << "past the top, the content gives less than the scroll";
    Step(kScrollRestFrames + 60);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_EQ(heard, 0) << "the list took every scroll";
}

// A scroll goes to the list under the pointer; over any other graphic of the interface it moves nothing,
// and only over no interface does it go on to the world's listeners. While a finger is down it is dropped.
TEST_F(ScrollRectTest, AScrollGoesToTheListUnderThePointerOrElseToTheWorld) {
    Box("Button", root, {0, 600}, {200, 100})->Add<Image>();
    std::vector<ScrollEvent> heard;
    Fingers().SubscribeScroll([&](const ScrollEvent& e) { heard.push_back(e); });
    const struct {
        const char* over;
        Vec2 at;
        bool fingerDown;
        float listMoves;
        bool worldHears;
    } cases[] = {
        {"the list", {540, 960}, false, 40, false},
        {"a button", {540, 1560}, false, 0, false},
        {"no interface", {540, 300}, false, 0, true},
        {"the list, with a finger down", {540, 960}, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        heard.clear();
        scroll->SetVerticalNormalizedPosition(1.0f);
        if (c.fingerDown) Fingers().Down(0, {100, 100});
        Step();
        const float before = Y();
        Fingers().Scroll({c.at, {0, 40}});
        Step();
        EXPECT_NEAR(Y() - before, c.listMoves, 1e-3f);
        ASSERT_EQ(heard.size(), c.worldHears ? 1u : 0u);
        if (c.worldHears) {
            EXPECT_EQ(heard[0].position, c.at);
            EXPECT_EQ(heard[0].delta, (Vec2{0, 40}));
        }
        if (c.fingerDown) Fingers().Up(0, {100, 100});
        Step(kScrollRestFrames);
    }
}

TEST_F(ScrollRectTest, NormalisedPositionsPlaceTheContent) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(Y(), 4600.0f) << "0 shows the bottom";
    scroll->SetVerticalNormalizedPosition(0.7f);
    EXPECT_NEAR(Y(), 1380.0f, 1e-2f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.7f, 1e-5f);
    Step();
    ASSERT_EQ(positions.size(), 1u) << "one change reported once";
    EXPECT_NEAR(positions[0], 0.7f, 1e-5f);
    Step(5);
    EXPECT_EQ(positions.size(), 1u) << "and nothing while it rests";

    SetSizeWithCurrentAnchors(*content, RectAxis::Vertical, 300);  // shorter than the viewport
    Step(120);
    EXPECT_NEAR(Y(), 0.0f, 0.5f) << "a short content rests at the top";
}

// Turning or scaling a node marks no rectangle, yet moves the content in the view: the position reads it at
// once, not as it was when the list last rested.
TEST_F(ScrollRectTest, APlacementChangeThatMarksNoRectangleIsSeen) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step(5);
    ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
    content->SetLocalScale({1, 0.5f, 1});  // 2500 tall, its top 2300 above the view's
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), -200.0f / 2100.0f, 1e-4f);
    content->SetLocalScale({1, 1, 1});
    content->Parent()->SetLocalScale({1, 2, 1});  // the view and its content alike: nothing moves in the view
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
}

// A view stretched over a frame changes its size with the frame's, while neither it nor its content is
// marked (both stay where they were): the position reads the new size at once.
TEST_F(ScrollRectTest, AChangeAboveTheViewIsSeen) {
    Node* frame = Box("Frame", root, {0, 0}, {400, 400});
    Node* view = Node::Create("View", frame);
    view->EnsureRect() = {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};
    Node* list =
        Box("List", view, {0, -1000}, {400, 5000});  // from 3500 below the view's centre to 1500 above
    auto* s = view->Add<ScrollRect>();
    s->content = list;
    s->horizontal = false;
    Step();
    ASSERT_NEAR(s->VerticalNormalizedPosition(), 3300.0f / 4600.0f, 1e-5f);
    const Vec3 viewAt = view->LocalPosition(), listAt = list->LocalPosition();
    SetSizeWithCurrentAnchors(*frame, RectAxis::Vertical, 800);
    ASSERT_EQ(view->LocalPosition(), viewAt);
    ASSERT_EQ(list->LocalPosition(), listAt);
    EXPECT_NEAR(s->VerticalNormalizedPosition(), 3100.0f / 4200.0f, 1e-5f) << "the view is 800 tall now";
}

// A list at rest keeps its bounds; whatever changes the content's or the view's rectangle or placement,
// through either node or any node above them, the kept bounds must be what a view measuring them for the
// first time finds.
TEST_F(ScrollRectTest, KeptBoundsAreWhatAFreshMeasureFinds) {
    struct Parts {
        Node *left, *right, *frame, *view, *list;
    };
    const struct {
        const char* change;
        std::function<void(Parts&)> apply;
    } cases[] = {
        {"the frame's rectangle written in place", [](Parts& p) { p.frame->Rect()->sizeDelta.y -= 300; }},
        {"the frame's anchors",
         [](Parts& p) {
             SetAnchors(*p.frame, {0.1f, 0.3f}, {0.9f, 0.9f});
         }},
        {"the frame turned",
         [](Parts& p) {
             p.frame->SetLocalEulerAngles({0, 0, 20});
         }},
        {"the list's pivot written in place",
         [](Parts& p) {
             p.list->Rect()->pivot = {0.5f, 1.0f};
         }},
        {"the frame moved to a smaller parent", [](Parts& p) { p.frame->SetParent(p.right, false); }},
        {"a scaled node put above the view",
         [](Parts& p) {
             Node* mid = Box("Mid", p.frame, {0, 0}, {300, 300});
             mid->SetLocalScale({1, 0.5f, 1});
             p.view->SetParent(mid, false);
         }},
        {"a scaled node put above the list",
         [](Parts& p) {
             Node* mid = Box("Mid", p.view, {0, 0}, {300, 300});
             mid->SetLocalScale({1, 0.5f, 1});
             p.list->SetParent(mid, false);
         }},
        {"the list grown by its layout",
         [](Parts& p) {
             for (int i = 0; i < 3; ++i) Box("Row", p.list, {0, 0}, {100, 700});
         }},
        {"the list moved through its transform",
         [](Parts& p) {
             p.list->SetLocalPosition({30, -900, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Parts p;
        p.left = Box("Left", root, {-200, 0}, {600, 1200});
        p.right = Box("Right", root, {200, 0}, {400, 600});
        p.frame = Box("Frame", p.left, {0, 0}, {0, 0});
        p.frame->Rect()->anchorMin = {0.1f, 0.1f};
        p.frame->Rect()->anchorMax = {0.9f, 0.9f};
        p.view = Box("View", p.frame, {0, 0}, {0, 0});
        p.view->Rect()->anchorMin = {0, 0};
        p.view->Rect()->anchorMax = {1, 1};
        p.list = Box("List", p.view, {0, -1000}, {400, 3000});
        p.list->Add<VerticalLayoutGroup>();
        p.list->Add<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
        auto* s = p.view->Add<ScrollRect>();
        s->content = p.list;
        s->movementType = ScrollRect::MovementType::Unrestricted;
        Step(2);
        const Vec2 before = s->NormalizedPosition();
        if (std::string_view(c.change) == "the list grown by its layout")
            p.list->Get<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        c.apply(p);
        Step();
        const Vec2 kept = s->NormalizedPosition();
        Node* side = Box("Side", root, {0, 0}, {10, 10});
        auto* fresh = side->Add<ScrollRect>();
        fresh->viewport = p.view;
        fresh->content = p.list;
        const Vec2 measured = fresh->NormalizedPosition();
        EXPECT_NEAR(kept.x, measured.x, 1e-5f);
        EXPECT_NEAR(kept.y, measured.y, 1e-5f);
        EXPECT_FALSE(SameBits(before, measured)) << "the change must move the list in its view";
        world.Destroy(p.left);
        world.Destroy(p.right);
        world.Destroy(side);
        Step();
    }
}

// A view that does not hold its content: a change above the view alone is seen as well.
TEST_F(ScrollRectTest, AChangeAboveAViewBesideItsContentIsSeen) {
    Node* frame = Box("Frame", root, {0, 0}, {400, 400});
    Node* view = Box("View", frame, {0, 0}, {0, 0});
    view->Rect()->anchorMin = {0, 0};
    view->Rect()->anchorMax = {1, 1};
    Node* list = Box("List", root, {0, -1000}, {400, 5000});
    auto* s = frame->Add<ScrollRect>();
    s->viewport = view;
    s->content = list;
    s->horizontal = false;
    Step();
    ASSERT_NEAR(s->VerticalNormalizedPosition(), 3300.0f / 4600.0f, 1e-5f);
    frame->Rect()->sizeDelta.y = 800;
    EXPECT_NEAR(s->VerticalNormalizedPosition(), 3100.0f / 4200.0f, 1e-5f) << "the view is 800 tall now";
}

}  // namespace
}  // namespace forge::eng::testing
