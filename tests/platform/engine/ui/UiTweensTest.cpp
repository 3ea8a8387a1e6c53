/*
 * Runs tweens on an image, a camera and a canvas group by stepping frames, checks values midway
 * and at the end, then checks that tweens are killed by target and with their control.
 */
#include "platform/engine/camera/CameraTweens.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTweens.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

class UiTweensTest : public EngineUiFixture {};

TEST_F(UiTweensTest, AdaptersDriveTheirControlsAndStopWithThem) {
    Image* bar = Box("Bar", root, {0, 0}, {100, 10})->Add<Image>();
    bar->SetFillAmount(0.2f);
    Node* camNode = Node::Create("Main Camera");
    Camera* cam = camNode->Add<Camera>();
    // Only the two tweens sampled midway need a linear ease; the others are checked at their end
    // values.
    TweenFillAmount(*bar, 0.8f, 0.5f).SetEase(Ease::Linear);
    TweenColor(*bar, Color{1, 0, 0, 0}, 0.5f);
    TweenPosition(*cam, {2, 4, -10}, 0.5f).SetEase(Ease::Linear);
    TweenOrthographicSize(*cam, 9.0f, 0.5f);
    Step(13);  // a quarter second and a frame (tweens start on their first frame)
    // Halfway from 0.2 to 0.8 is 0.5, and the camera's y is halfway to 4.
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(cam->GetNode().Position().y, 2.0f, 0.1f);
    Step(15);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
    EXPECT_EQ(bar->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(cam->GetNode().Position(), (Vec3{2, 4, -10}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.0f);

    Node* groupNode = Box("Group", root, {0, 0}, {1, 1});
    CanvasGroup* group = groupNode->Add<CanvasGroup>();
    Tween fade = TweenAlpha(*group, 0.0f, 1.0f);
    TweenFillAmount(*bar, 0.0f, 1.0f);
    // The bar's earlier tweens have ended, so just the new fill tween counts.
    EXPECT_EQ(Tweens().Kill(TweenTargetOf(*bar)), 1) << "the image's own target, apart from the group's";
    world.Destroy(groupNode);
    Step();
    EXPECT_FALSE(fade.IsActive()) << "a tween of a destroyed control is killed";
}

}  // namespace
}  // namespace forge::eng::testing
