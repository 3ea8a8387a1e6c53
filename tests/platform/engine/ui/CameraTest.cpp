/*
 * Checks that cameras turn world points into screen pixels and back, and that taps reach interface
 * nodes through them. The tests share two orthographic cameras of different scale, one for the
 * world and one for the interface canvas, both set up in the fixture's constructor. Conversion
 * tests compare coordinates directly, while tap tests record button clicks and so also cover which
 * canvas wins where several overlap.
 */
#include <string>
#include <vector>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

class CameraTest : public EngineUiFixture {
protected:
    CameraTest() {
        Node* mainNode = Node::Create("Main Camera");
        mainNode->SetTag("MainCamera");
        mainNode->SetPosition({3, 4, -10});
        mainCamera = mainNode->Add<Camera>();
        Node* uiNode = Node::Create("UICamera");
        uiNode->SetPosition({0, 0, -100});
        uiCamera = uiNode->Add<Camera>();
        // This is half the view height, so 19.2 units span 1920 pixels: 100 pixels to the unit,
        // against 192 for the main camera at size 5. Using the wrong camera therefore shifts the
        // results.
        uiCamera->orthographicSize = 9.6f;
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = uiCamera;
        Step();
    }
    Camera* mainCamera = nullptr;
    Camera* uiCamera = nullptr;
};

TEST_F(CameraTest, OrthographicViewMapsTheScreen) {
    EXPECT_EQ(Camera::Main(), mainCamera) << "the camera tagged MainCamera, not the first enabled";
    // Size 5: 10 units high, 1080/1920 of that wide, centred on the camera.
    const Vec3 s = mainCamera->WorldToScreenPoint({3 + 2.8125f, 4 - 2.5f, 0});
    // Half the view width is 5 * 1080 / 1920 = 2.8125, which puts the point on the right edge. In
    // height it sits at (5 - 2.5) / 10 = 0.25 of the screen.
    EXPECT_NEAR(s.x, 1080, 1e-3f);
    EXPECT_NEAR(s.y, 1920 * 0.25f, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    const Ray ray = mainCamera->ScreenPointToRay({540, 960});
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
    EXPECT_NEAR(ray.origin.x, 3, 1e-5f);
    EXPECT_NEAR(ray.origin.z, -10 + mainCamera->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, WorldToScreenToRectRoundTripLandsOnTheSamePoint) {
    // A counter icon in the interface and a world-space canvas turned a little about y.
    Node* icon = Box("E_DiamondIcon", root, {-300, 700}, {120, 120});
    Node* worldCanvas = Node::Create("3DCanvas");
    worldCanvas->EnsureRect().sizeDelta = {4, 4};
    worldCanvas->Add<Canvas>()->renderMode = RenderMode::WorldSpace;
    worldCanvas->SetPosition({5, 6, 0});
    worldCanvas->SetEulerAngles({0, 20, 0});
    Node* label = Box("Label", worldCanvas, {0.5f, -0.5f}, {1, 1});
    Step();

    // All three project outside the icon's 120 by 120 box, and the last two even off screen (x of
    // -276 and about 1135). The conversion must use the icon's whole plane, not stop at its
    // rectangle.
    const Vec3 worldPoints[] = {{3, 4, 0}, {-1.25f, 7.5f, 0}, {6.1f, 1.3f, 2}};
    for (const Vec3& w : worldPoints) {
        const Vec2 screen = mainCamera->WorldToScreenPoint(w).XY();
        const std::optional<Vec3> onIcon = ScreenPointToWorldPointInRectangle(*icon, screen, uiCamera);
        ASSERT_TRUE(onIcon);
        const Vec2 back = uiCamera->WorldToScreenPoint(*onIcon).XY();
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(onIcon->z, icon->Position().z, 1e-3f) << "the point lies on the icon's plane";
    }

    // Inside the 1 by 1 label, whose edges lie 0.5 from its centre, so the containment check at
    // the end must hold as well.
    const Vec2 local{0.2f, -0.3f};
    const Vec3 onLabel = label->TransformPoint(Vec3(local));
    const Vec2 screen = mainCamera->WorldToScreenPoint(onLabel).XY();
    const std::optional<Vec2> found = ScreenPointToLocalPointInRectangle(*label, screen, mainCamera);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->x, local.x, 1e-3f);
    EXPECT_NEAR(found->y, local.y, 1e-3f);
    EXPECT_TRUE(RectangleContainsScreenPoint(*label, screen, mainCamera));
}

TEST_F(CameraTest, ScreenSpaceGraphicsAreHitThroughTheirCamera) {
    int clicks = 0;
    Node* b = Box("Button", root, {200, -400}, {100, 100});
    b->Add<Image>();
    b->Add<Button>()->onClick.AddListener([&] { ++clicks; });
    Tap({540 + 200, 960 - 400});
    EXPECT_EQ(clicks, 1);
    // The button's centre is at y = 560 and its lower edge at 510, so this tap at y = 500 misses
    // by 10 pixels.
    Tap({540 + 200, 960 - 460});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CameraTest, AWorldCanvasSortedAmongTheOverlaysLiesBetweenThemAndTheWorldStillTakesTaps) {
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->worldCamera = nullptr;
    std::vector<std::string> clicked;
    auto button = [&](const std::string& name, Node* parent, Vec2 centre, Vec2 size) {
        Node* n = Box(name, parent, centre, size);
        n->Add<Image>();
        // The name is captured by value because the listener runs long after this call has
        // returned.
        n->Add<Button>()->onClick.AddListener([&clicked, name] { clicked.push_back(name); });
        return n;
    };
    // Low: an overlay sorted below the panel; Window: the overlay root, above it.
    Node* low = Box("Low", root, {0, 0}, {1080, 1920});
    // Low fills the screen but carries no Image, so only its child button takes hits. The tap on
    // the table below relies on that.
    Canvas* lowCanvas = low->Add<Canvas>();
    lowCanvas->overrideSorting = true;
    lowCanvas->sortingOrder = -20;
    button("UnderPanel", low, {-300, 0}, {200, 200});
    button("Window", root, {-300, 300}, {200, 200});
    auto worldCanvas = [&](const std::string& name, Vec3 at, bool amongOverlays) {
        Node* n = Node::Create(name);
        n->EnsureRect().sizeDelta = {2, 2};
        Canvas* c = n->Add<Canvas>();
        c->renderMode = RenderMode::WorldSpace;
        c->sortAmongOverlays = amongOverlays;
        c->sortingOrder = -10;
        n->SetPosition(at);
        return n;
    };
    // Dividing by 192 turns pixels into world units: the panel is centred at screen {240, 1110}
    // and, being 2 units wide, covers y from 918 to 1302.
    const Vec3 panelAt{3 - 300 / 192.0f, 4 + 150 / 192.0f, 0};
    button("Panel", worldCanvas("PanelCanvas", panelAt, true), {0, 0}, {2, 2});
    const Vec3 tableAt{3 + 1.5f, 4 - 3, 0};
    button("Table", worldCanvas("TableCanvas", tableAt, false), {0, 0}, {1, 1});
    Step();

    // At y = 1000 both UnderPanel (860 to 1060) and the panel are hit, and at 1260 both the panel
    // and Window. At 880 only UnderPanel is left.
    Tap({540 - 300, 960 + 40});  // where the panel covers the low overlay's button
    Tap({540 - 300, 960 + 300});
    Tap({540 - 300, 960 - 80});  // below the panel
    Tap(mainCamera->WorldToScreenPoint(tableAt).XY());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Panel", "Window", "UnderPanel", "Table"}))
        << "the panel over the low overlay, under the root; the world below all of them still hit";
}

}  // namespace
}  // namespace forge::eng::testing
