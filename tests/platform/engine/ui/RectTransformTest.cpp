/*
 * Checks where rectangles end up: relative to a parent rectangle, in the world, and on screen
 * canvases drawn as an overlay or through a camera. Each test builds a small node tree, changes
 * the data that places it, and compares the positions, sizes or corners read back. Some read
 * straight after an explicit sync, a corner query, an instantiation or the enabling of a canvas;
 * others run frames with Step first. The last two tests apply a list of changes in turn to one
 * tree, so each change starts from the state the one before it left, and their order matters.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

// Compares each axis on its own with a tolerance of 0.001, since world corners pass through scales
// and sums that may round. The expectations don't stop the test, so one call can report all three
// axes. Failures point at these lines rather than at the caller, which is why the label is needed
// to tell which check failed.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// The expected numbers below rest on the fixture's canvas: root covers a 1080 x 1920 screen from
// {0, 0}, so a box centred on it lies at {540, 960} in the world.
class RectTransformTest : public EngineUiFixture {};

TEST_F(RectTransformTest, PlacementFromAnchorsPivotPositionAndSizeDelta) {
    struct Case {
        const char* what;
        RectData data;
        Vec2 local;  // expected local position of the pivot
        Rect rect;   // expected rectangle around the pivot
    };
    // Each row lists anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta. The parent spans
    // -200 to 200 across and -100 to 100 up. For the top-left corner, the anchor {0, 1} is at
    // {-200, 100}, and {5, -5} moves the pivot to {-195, 95}. For the bottom strip, the anchors
    // span the full 400, so a sizeDelta of 0 keeps that width, while the height is just the delta,
    // 40.
    const Case cases[] = {
        {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}}, {10, 20}, {-50, -25, 100, 50}},
        {"stretched with a margin", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}, {0, 0}, {-190, -90, 380, 180}},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}}, {-195, 95}, {0, -50, 50, 50}},
        {"bottom strip", {{0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 40}}, {0, -90}, {-200, 0, 400, 40}},
    };
    Node* parent = Box("Parent", root, {0, 0}, {400, 200});
    for (const Case& c : cases) {
        Node* child = Node::Create(c.what, parent);
        child->EnsureRect() = c.data;
        // Places the children at once, without a frame, so the local position read next is
        // current.
        SyncRectTransforms(*parent);
        EXPECT_EQ(child->LocalPosition().XY(), c.local) << c.what;
        EXPECT_EQ(GetRect(*child), c.rect) << c.what;
    }
}

TEST_F(RectTransformTest, WorldCornersAndSizesFollowTheParent) {
    Node* holder = Node::Create("Holder");  // no canvas: plain world placement
    holder->SetPosition({100, 50, 0});
    holder->SetLocalScale({2, 2, 1});
    Node* parent = Box("Parent", holder, {0, 0}, {400, 200});
    Node* child = Node::Create("Child", parent);
    child->EnsureRect() = {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-100, 60}};  // a top bar, 50 in from each side

    // The bar is 400 - 100 = 300 wide and 60 high, hanging from the parent's top at local y 100.
    // The holder's scale of 2 makes that a half width of 300, a top at 200 and a height of 120,
    // all measured from {100, 50}.
    const auto corners = GetWorldCorners(*child);
    ExpectNear(corners[0], {100 - 300, 50 + 200 - 120, 0}, "bottom-left");
    ExpectNear(corners[2], {100 + 300, 50 + 200, 0}, "top-right");

    // The anchors already span the parent's 400, so a width of 100 has to be stored as 100 - 400 =
    // -300.
    SetSizeWithCurrentAnchors(*child, RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->Rect()->sizeDelta.x, -300);
    // The parent grows about its centre, so its top goes from local y 100 to 150, which is 300 in
    // the world. The bar is now 100 wide, which puts its left end 50 * 2 = 100 left of the middle.
    SetSizeWithCurrentAnchors(*parent, RectAxis::Vertical, 300);
    ExpectNear(GetWorldCorners(*child)[1], {100 - 100, 50 + 300, 0}, "the bar stays at the grown parent's top");
}

// Corners asked for before any frame places the chain above: each rectangle in it is placed in the size of
// the one above as it stands now, and a plain node between them gives none.
TEST_F(RectTransformTest, WorldCornersPlaceTheWholeChainAboveFirst) {
    Node* outer = Box("Outer", root, {0, 0}, {400, 200});
    Node* inner = Node::Create("Inner", outer);
    // Inner is 400 - 100 = 300 wide and 200 - 50 = 150 high. With its pivot at the top left, its
    // position counts from outer's top-left corner.
    inner->EnsureRect() = {{0, 0}, {1, 1}, {0, 1}, {10, -10}, {-100, -50}};  // stretched, pivot top-left
    Node* corner = Node::Create("Corner", inner);
    corner->EnsureRect() = {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 20}};  // in the inner top-right corner
    Node* plain = Node::Create("Plain", inner);
    Node* leaf = Node::Create("Leaf", plain);
    leaf->EnsureRect() = {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {30, 20}};  // stretched over nothing: its own size
    ExpectNear(GetWorldCorners(*corner)[2], {540 - 200 + 10 + 300, 960 + 100 - 10, 0}, "in the first size");

    // Inner becomes 500 x 350 through its anchors alone. Querying the corner has to refresh inner
    // first; with inner's old width of 300 the corner would lie 200 too far left of inner's right
    // edge.
    outer->EnsureRect().sizeDelta = {600, 400};  // grown with no frame since
    const Vec3 innerTopLeft{540 - 300 + 10, 960 + 200 - 10, 0};
    const auto corners = GetWorldCorners(*corner);
    ExpectNear(corners[0], innerTopLeft + Vec3{500 - 30, -20, 0}, "the corner's bottom-left");
    ExpectNear(corners[2], innerTopLeft + Vec3{500, 0, 0}, "the corner's top-right");
    ExpectNear(GetWorldCorners(*leaf)[2], innerTopLeft + Vec3{30, 20, 0}, "the leaf below the plain node");
}

TEST_F(RectTransformTest, AMoveThroughTheTransformIsKept) {
    Node* parent = Box("Parent", root, {0, 0}, {400, 400});
    Node* child = Box("Child", parent, {10, 10}, {50, 50});
    Step();
    child->SetPosition(child->Position() + Vec3{30, -20, 0});  // as a tween of the world position would
    const Vec3 moved = child->Position();
    // This frame has to turn the move into an anchored position, 10 + 30 and 10 - 20, instead of
    // placing the child again from the old {10, 10}.
    Step();
    EXPECT_EQ(child->Position(), moved);
    EXPECT_EQ(GetAnchoredPosition(*child), (Vec2{40, -10}));

    // No frame runs before the position is read, so the setter's effect must show at once: back at
    // the centre of the parent.
    SetAnchoredPosition(*child, {0, 0});
    EXPECT_EQ(child->Position(), (Vec3{540, 960, 0})) << "setting the anchored position wins over the old move";
}

TEST_F(RectTransformTest, AnInstantiatedLayoutIsPlacedBeforeItsFirstFrame) {
    const char* layout = R"({"name": "UI_Test", "rect": {"amin": [0, 0], "amax": [1, 1], "size": [0, 0]},
        "children": [{"name": "E_Close", "rect": {"amin": [1, 1], "amax": [1, 1], "pivot": [1, 1], "pos": [-20, -30],
                                                  "size": [100, 100]}}]})";
    Node* window = Template::Parse(Json::parse(layout), "UI_Test", "t.json", nullptr)->Instantiate(root);
    // No Step comes before this read. The pivot {1, 1} makes the node's position its top-right
    // corner, 20 and 30 in from the screen's.
    ExpectNear(window->Find("E_Close")->Position(), {1080 - 20, 1920 - 30, 0}, "the close button's corner");

    Node* second = Node::Create("SecondRoot");
    second->EnsureRect();
    second->Add<Canvas>();
    ExpectNear(second->Position(), {540, 960, 0}, "a new canvas is placed when it is enabled");
}

TEST_F(RectTransformTest, ScreenCanvasRectIsTheScaledScreen) {
    const auto corners = GetWorldCorners(*root);
    ExpectNear(corners[0], {0, 0, 0}, "bottom-left of an overlay is the screen's");
    ExpectNear(corners[2], {1080, 1920, 0}, "top-right");

    Screen().width = 540;  // half as wide, a little less than two thirds as tall
    Screen().height = 1200;
    canvas->matchWidthOrHeight = 0.0f;
    Step();
    // Matched by width, the scale is 540 / 1080 = 0.5, so the 1200 pixels of height become 1200 /
    // 0.5 = 2400 canvas units.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(GetRectSize(*root), (Vec2{1080, 2400})) << "matched by width, the canvas grows taller";
    ExpectNear(GetWorldCorners(*root)[2], {540, 1200, 0}, "and still covers the screen exactly");

    Node* camNode = Node::Create("UICamera");
    camNode->SetPosition({0, 0, -50});
    Camera* cam = camNode->Add<Camera>();
    cam->orthographicSize = 8;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    Step();
    const auto onCamera = GetWorldCorners(*root);
    // Projecting the corners back to pixels lets the check hold whatever the camera's position and
    // zoom; z is the distance in front of the camera.
    const Vec3 bottomLeft = cam->WorldToScreenPoint(onCamera[0]);
    const Vec3 topRight = cam->WorldToScreenPoint(onCamera[2]);
    ExpectNear(bottomLeft, {0, 0, 100}, "a camera canvas fills the camera's view at its plane distance");
    ExpectNear(topRight, {540, 1200, 100}, "top-right");
}

// Reads where a node lies in the frame's update step: after the input step's sync, before the layout step.
class PositionReader : public Behaviour {
public:
    Node* target = nullptr;
    Vec3 seen;
    void Update() override { seen = target->LocalPosition(); }
};

// A change made between frames is placed by the next frame's first sync, before its update step reads it,
// although that sync passes over frames that changed nothing since the last one.
TEST_F(RectTransformTest, TheInputStepPlacesWhatChangedSinceTheLastFrame) {
    Node* panel = Box("Panel", root, {0, 0}, {600, 600});
    Node* leaf = Box("Leaf", panel, {10, 10}, {50, 50});
    auto* reader = Node::Create("Reader")->Add<PositionReader>();
    reader->target = leaf;
    Step(2);
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"its anchored position written", [&] { leaf->Rect()->anchoredPosition = {40, -20}; }},
        {"nothing again", [] {}},
        {"its parent's pivot written", [&] { panel->Rect()->pivot = {0, 0}; }},
        {"its anchors written", [&] { leaf->Rect()->anchorMin = leaf->Rect()->anchorMax = {1, 1}; }},
        {"a sibling made before it", [&] {
             Box("Sibling", panel, {0, 0}, {10, 10})->SetAsFirstSibling();
             // With both anchors on one point, size and pivot change the rectangle but not the
             // local position, so the final expected position still follows from the earlier
             // changes.
             leaf->Rect()->sizeDelta = {70, 70};
             leaf->Rect()->pivot = {0, 0};
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        Step();
        // The leaf may be placed correctly by the end of the frame even if the first sync missed
        // the change, so the value seen during Update is what counts. When the panel's pivot moves
        // to {0, 0}, the leaf goes from {40, -20} to {340, 280}; a late placement would leave the
        // reader with {40, -20}.
        EXPECT_EQ(reader->seen, leaf->LocalPosition()) << what;
    }
    EXPECT_EQ(leaf->LocalPosition(), (Vec3{600 + 40, 600 - 20, 0})) << "at the parent's top-right corner";
}

// What a screen canvas's placement leaves, bit for bit: the node's transform and rectangle, and where a
// child of it lies in the world.
struct PlacedState {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    RectData rect;
    Vec3 child;
    bool operator==(const PlacedState& o) const {
        // Comparing bytes is stricter than comparing floats: 0 and -0 differ here, and no rounding
        // is forgiven.
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0 &&
               std::memcmp(&scale, &o.scale, sizeof scale) == 0 && SameRectBits(rect, o.rect) &&
               std::memcmp(&child, &o.child, sizeof child) == 0;
    }
};
// Reads the rectangle through the const overload, so taking a snapshot never asks for the writable
// rectangle that tests use to make changes.
PlacedState StateOf(Node& canvasNode, Node& child) {
    return {canvasNode.LocalPosition(), canvasNode.LocalRotation(), canvasNode.LocalScale(),
            *std::as_const(canvasNode).Rect(), child.Position()};
}

// A frame passes over a screen canvas whose placement still holds; after each change of what places it,
// the frame places it exactly as a canvas enabled afresh is placed.
TEST_F(RectTransformTest, AScreenCanvasIsPlacedAgainAfterEveryChangeOfWhatPlacesIt) {
    // The screen is shared state and one change below turns it. The destructor puts the defaults
    // back however the test ends.
    struct RestoreScreen {
        ~RestoreScreen() { Screen() = ScreenInfo{}; }
    } restore;
    // The camera hangs under a rig so that its world placement can change while its own node stays
    // untouched.
    Node* rig = Node::Create("Rig");
    Node* camNode = Node::Create("UICamera", rig);
    camNode->SetPosition({0, 0, -50});
    Camera* cam = camNode->Add<Camera>();
    cam->orthographicSize = 8;
    Node* otherCamNode = Node::Create("OtherCamera");
    otherCamNode->SetPosition({0, 0, -50});
    Camera* otherCam = otherCamNode->Add<Camera>();
    otherCam->orthographicSize = 6;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    // Off the canvas's centre, so that turning or scaling the canvas shows in the child's world
    // position.
    Node* child = Box("Child", root, {100, -200}, {50, 50});
    Node* holder = Node::Create("Holder");
    Step();

    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"the screen turned", [] { Screen().width = 1920; Screen().height = 1080; }},
        {"matched by height", [&] { canvas->matchWidthOrHeight = 1.0f; }},
        {"another reference resolution", [&] { canvas->referenceResolution = {720, 1280}; }},
        {"a farther plane", [&] { canvas->planeDistance = 40; }},
        {"the camera moved", [&] { camNode->SetPosition({3, -2, -60}); }},
        {"the camera turned", [&] { camNode->SetEulerAngles({0, 0, 15}); }},
        {"the camera's rig moved", [&] { rig->SetPosition({10, 0, 0}); }},
        {"the camera's rig scaled", [&] { rig->SetLocalScale({2, 2, 2}); }},
        {"the camera zoomed", [&] { cam->orthographicSize = 11; }},
        {"another camera", [&] { canvas->worldCamera = otherCam; }},
        {"the camera destroyed", [&] { world.Destroy(otherCamNode); }},
        {"drawn as an overlay", [&] { canvas->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"the canvas moved through its transform", [&] { root->SetLocalPosition({1, 2, 3}); }},
        {"the canvas turned through its transform", [&] { root->SetLocalEulerAngles({0, 0, 30}); }},
        {"the canvas scaled through its transform", [&] { root->SetLocalScale({3, 3, 3}); }},
        {"its rectangle written without a mark", [&] { RectAccess::Of(*root)->sizeDelta = {10, 10}; }},
        {"its anchored position set", [&] { SetAnchoredPosition(*root, {7, 7}); }},
        {"put under a scaled node", [&] {
             holder->SetLocalScale({0.5f, 0.25f, 1});
             root->SetParent(holder, false);
         }},
        {"that node scaled again", [&] { holder->SetLocalScale({4, 2, 1}); }},
        {"that node moved", [&] { holder->SetPosition({-30, 40, 5}); }},
        {"that node given a rectangle", [&] { holder->EnsureRect().sizeDelta = {300, 500}; }},
        {"that rectangle's pivot moved", [&] { holder->Rect()->pivot = {0, 0}; }},
        {"taken back out", [&] { root->SetParent(nullptr, false); }},
        {"on the camera again", [&] {
             canvas->renderMode = RenderMode::ScreenSpaceCamera;
             // The first camera again, since the other one was destroyed earlier in the list; its
             // rig is still moved and scaled.
             canvas->worldCamera = cam;
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        Step(2);  // a destroyed camera is gone after the first
        const PlacedState framed = StateOf(*root, *child);
        Step();
        EXPECT_TRUE(StateOf(*root, *child) == framed) << what << ": another frame changes nothing";
        // Enabling a canvas places it at once, which gives the reference result without a frame.
        // Had the frames wrongly passed over the change, the earlier snapshot would hold the old
        // placement and differ from this one.
        canvas->SetEnabled(false);
        canvas->SetEnabled(true);  // placed afresh
        EXPECT_TRUE(StateOf(*root, *child) == framed) << what;
    }
}

}  // namespace
}  // namespace forge::eng::testing
