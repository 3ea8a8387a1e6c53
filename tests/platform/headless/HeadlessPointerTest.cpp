/*
 * Presses, holds and drags on a small layout through HeadlessDriver and checks which buttons
 * respond. The fixture builds the layout into the driver's world and has four buttons write their
 * path to one list when clicked, so a test sees both that a click landed and where. Presses aimed
 * at a node are refused when a finger could not press it, by an exception or by a false result,
 * while plain taps and drags go to whatever lies at the screen point.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/template/Template.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::eng {
namespace {

// A screen layout written as content is: an overlay canvas, its event system, a panel with a button nested
// in a group, a button covered by a later sibling, an inactive one, one in a locked group and a list.
constexpr const char* kLayout = R"({
  "name": "Global",
  "children": [
    {"name": "EventSystem", "c": [{"type": "PointerDispatcher", "dragThreshold": 10}]},
    {"name": "UIRoot", "layer": "UI", "rect": {}, "c": [{"type": "Canvas", "sortingOrder": 0}], "children": [
      {"name": "Panel", "rect": {"size": [900, 1600]}, "c": [{"type": "Image", "color": [0, 0, 0, 0.5]}], "children": [
        {"name": "Group", "rect": {"pos": [0, 500], "size": [600, 300]}, "children": [
          {"name": "E_YesButton", "rect": {"size": [300, 120]}, "c": [{"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "E_Text", "rect": {"size": [200, 60]}, "c": [{"type": "Text", "text": "OK"}]}]}
        ]},
        {"name": "E_Covered", "rect": {"pos": [0, 0], "size": [300, 120]}, "c": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Cover", "rect": {"pos": [0, 0], "size": [500, 300]}, "c": [{"type": "Image"}]},
        {"name": "E_Hidden", "active": false, "rect": {"pos": [0, -300], "size": [300, 120]},
         "c": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Locked", "rect": {"pos": [0, -500], "size": [300, 120]}, "c": [{"type": "CanvasGroup", "interactable": false}],
         "children": [{"name": "E_Buy", "rect": {"size": [300, 120]}, "c": [{"type": "Image"}, {"type": "Button"}]}]},
        {"name": "E_ScrollView", "rect": {"pos": [0, -700], "size": [800, 100]},
         "c": [{"type": "Image"}, {"type": "RectMask2D"},
               {"type": "ScrollRect", "content": "Content", "vertical": false, "movementType": "Clamped", "inertia": false}],
         "children": [{"name": "Content", "rect": {"amin": [0, 0], "amax": [0, 1], "pivot": [0, 0.5], "size": [3000, 0]},
                       "c": [{"type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": false}]}]}
      ]}
    ]}
  ]
})";

class HeadlessPointerTest : public ::testing::Test {
protected:
    HeadlessPointerTest() {
        // The driver is a member, so its world already exists when the body builds the layout and
        // looks up its nodes.
        Template::Parse(Json::parse(kLayout), "Global", "layout.json", nullptr)->Instantiate();
        for (const char* path : {"Global/UIRoot/Panel/Group/E_YesButton", "Global/UIRoot/Panel/E_Covered",
                                 "Global/UIRoot/Panel/E_Hidden", "Global/UIRoot/Panel/Locked/E_Buy"}) {
            Button* b = driver.GetWorld().Find(path)->Get<Button>();
            // The path is captured as a bare pointer, which stays good because it points to a
            // string literal.
            b->onClick.AddListener([this, path] { clicks.push_back(path); });
        }
        driver.Step();
    }
    // Returns the refusal's message, or an empty string when the click goes through, so a click
    // wrongly accepted fails the search for the expected words.
    static std::string Refusal(HeadlessDriver& d, const char* path) {
        try {
            d.Click(path);
        } catch (const DriverError& e) {
            return e.what();
        }
        return "";
    }
    HeadlessDriver driver;
    std::vector<std::string> clicks;
};

TEST_F(HeadlessPointerTest, ClickReachesANestedButtonAndRefusesWhatAPlayerCouldNotPress) {
    driver.Click("Global/UIRoot/Panel/Group/E_YesButton");
    EXPECT_EQ(clicks, std::vector<std::string>{"Global/UIRoot/Panel/Group/E_YesButton"});

    // Cover comes after E_Covered under the same parent and has the same centre, so its 500 x 300
    // image lies over the whole 300 x 120 button. The message must name the node in the way.
    EXPECT_NE(Refusal(driver, "Global/UIRoot/Panel/E_Covered").find("covered by \"Global/UIRoot/Panel/Cover\""),
              std::string::npos);
    EXPECT_NE(Refusal(driver, "Global/UIRoot/Panel/E_Hidden").find("inactive"), std::string::npos);
    EXPECT_NE(Refusal(driver, "Global/UIRoot/Panel/Locked/E_Buy").find("not interactable"), std::string::npos);
    // Cover is visible and can be hit, but neither it nor a parent has a Button to take the click.
    EXPECT_NE(Refusal(driver, "Global/UIRoot/Panel/Cover").find("no button"), std::string::npos);
    EXPECT_NE(Refusal(driver, "Global/UIRoot/Nowhere").find("no such node"), std::string::npos);
    EXPECT_EQ(clicks.size(), 1u) << "a refused click presses nothing";
    // The same answers without an exception.
    World& w = driver.GetWorld();
    EXPECT_FALSE(driver.TryClick(*w.Find("Global/UIRoot/Panel/E_Covered")));
    EXPECT_FALSE(driver.TryClick(*w.Find("Global/UIRoot/Panel/Locked/E_Buy")));
    EXPECT_FALSE(driver.ClickPoint(*w.Find("Global/UIRoot/Panel/E_Covered")));
    const std::optional<Vec2> point = driver.ClickPoint(*w.Find("Global/UIRoot/Panel/Group/E_YesButton"));
    ASSERT_TRUE(point);
    // The panel is centred on the 1080 x 1920 screen at 540, 960, and the group sits 500 above
    // that with the button at its centre. Screen y grows upwards.
    EXPECT_FLOAT_EQ(point->x, 540);
    EXPECT_FLOAT_EQ(point->y, 960 + 500);
    EXPECT_EQ(clicks.size(), 1u) << "asking where a click would go presses nothing";
    EXPECT_TRUE(driver.TryClick(*w.Find("Global/UIRoot/Panel/Group/E_YesButton")));
    EXPECT_EQ(clicks.size(), 2u);
    const size_t clicked = clicks.size();

    // Plain taps go where the finger is: onto the nested button's label, and onto the cover.
    driver.Tap({540, 960 + 500 + 20});
    // The tap before this was 20 above the button's centre, inside the 60 high label, and passes
    // up to the button as its parent. This one lands on Cover, which keeps it from E_Covered.
    driver.Tap({540, 960});
    ASSERT_EQ(clicks.size(), clicked + 1) << "only the label's tap reaches a button";
    EXPECT_EQ(clicks.back(), "Global/UIRoot/Panel/Group/E_YesButton");
}

// Beside a button, as a button that acts while held: the frames between its press and its release.
class PressFrames : public Behaviour, public PointerHandler {
public:
    // Asks for press and release only, so the click is still left to the Button on the same node.
    uint32_t PointerEvents() const override { return pointer_event::kDown | pointer_event::kUp; }
    void OnPointerDown(PointerEventData&) override { down = frames; }
    void OnPointerUp(PointerEventData&) override { up = frames; }
    void Update() override { ++frames; }
    int frames = 0;
    // Stays at -1 until a press arrives, which lets the test tell a missing press from one at
    // frame 0.
    int down = -1;
    int up = -1;
};

TEST_F(HeadlessPointerTest, HoldKeepsTheFingerDownForTheFramesAndRefusesAsClickDoes) {
    World& w = driver.GetWorld();
    Node* yes = w.Find("Global/UIRoot/Panel/Group/E_YesButton");
    auto* held = yes->Add<PressFrames>();
    driver.Step();
    driver.Hold(*yes, 30);
    ASSERT_GE(held->down, 0);
    EXPECT_GE(held->up - held->down, 30) << "released before the frames ran";
    // One frame of slack, as the count depends on whether a frame's pointer events come before or
    // after its Update: a press at count 2 may be released at 32 or 33.
    EXPECT_LE(held->up - held->down, 31);
    EXPECT_EQ(clicks, std::vector<std::string>{"Global/UIRoot/Panel/Group/E_YesButton"})
        << "lifted on the button: one click";

    EXPECT_FALSE(driver.TryHold(*w.Find("Global/UIRoot/Panel/E_Covered"), 10));
    EXPECT_FALSE(driver.TryHold(*w.Find("Global/UIRoot/Panel/Locked/E_Buy"), 10));
    // Hold throws where TryHold returns false, just as Click and TryClick differ.
    EXPECT_THROW(driver.Hold(*w.Find("Global/UIRoot/Panel/E_Hidden"), 10), DriverError);
    EXPECT_EQ(clicks.size(), 1u) << "a refused hold presses nothing";
}

TEST_F(HeadlessPointerTest, DragScrollsAListAndItsLayoutPlacesTheCells) {
    Node* content = driver.GetWorld().Find("Global/UIRoot/Panel/E_ScrollView/Content");
    for (int i = 0; i < 5; ++i) {
        Node* cell = Node::Create("Cell" + std::to_string(i), content);
        cell->EnsureRect().sizeDelta = {200, 100};
    }
    driver.Step();
    // Each cell takes 200 plus a spacing of 10, and its pivot is in its middle: cell 4 is at 4 *
    // 210 + 100 = 940.
    EXPECT_FLOAT_EQ(content->GetChild(4)->Rect()->anchoredPosition.x, 4 * 210 + 100) << "laid out by the frame";

    // The list is centred 700 below the screen's centre, at y = 260, and spans x from 140 to 940,
    // so the press lands on it. The content is 3000 wide in a view of 800, which leaves room to
    // follow the full 300 to the left.
    driver.Drag({700, 260}, {400, 260}, 6);
    EXPECT_NEAR(content->Rect()->anchoredPosition.x, -300, 1e-3f) << "a list without inertia follows the finger";
    // Moving 600 to the right from -300 would put the content at 300, past its start, so clamping
    // holds it at 0. The drag ends at x = 1000, outside the list, and still counts.
    driver.Drag({400, 260}, {1000, 260}, 6);
    EXPECT_NEAR(content->Rect()->anchoredPosition.x, 0, 1e-3f) << "a clamped one stops at its start";
}

}  // namespace
}  // namespace forge::eng
