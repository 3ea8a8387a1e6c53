#include <vector>

#include "platform/engine/ui/Graphic.h"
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

}  // namespace
}  // namespace forge::eng::testing
