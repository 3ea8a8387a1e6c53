/*
 * Checks where grid, column and row groups put their children, and when a frame lays a canvas out
 * again. The first tests fill a container, call RebuildLayout and compare sizes and top-left
 * corners measured with y growing downwards. The last one makes a chain of changes to a single
 * tree: after each, the placements left by one frame must equal those of a full rebuild, and a
 * pass counter must then stand still, which shows that the canvas came to rest.
 */
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/Layout.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

class LayoutTest : public EngineUiFixture {
protected:
    // A 400 x 300 container (its top-left corner at (-200, 150) of the canvas) with `count` children.
    Node* Container(int count) {
        Node* c = Box("Content", root, {0, 0}, {400, 300});
        for (int i = 0; i < count; ++i) Box("Cell" + std::to_string(i), c, {0, 0}, {10, 10});
        return c;
    }
    // A child's top-left corner relative to the container's top-left corner, y growing downwards.
    static Vec2 TopLeftOf(Node& child) {
        // The rectangle is relative to the node's own pivot and the position to the parent's
        // pivot, so their sum is an edge in parent space. A 10 x 10 child centred in the 400 x 300
        // container gives x = -5 + 200 = 195 and y = 150 - 5 = 145.
        const Rect r = GetRect(child);
        const Vec2 p = child.LocalPosition().XY();
        const Rect parent = GetRect(*child.Parent());
        return {p.x + r.x - parent.x, (parent.y + parent.height) - (p.y + r.y + r.height)};
    }
};

TEST_F(LayoutTest, GridPlacesCellsAsItsSettingsSay) {
    using G = GridLayoutGroup;
    struct Case {
        const char* what;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        int constraintCount;
        Alignment alignment;
        // Listed in child order, not reading order. From the top-right the two columns still sit
        // at the left padding, so cell 0 is at 7 + 110 = 117 and cell 1 at 7. In the centred case
        // three columns take 320 of the 393 left by the padding: 7 + 73 / 2 = 43.5. Two rows take
        // 105 of 297, so the block's top is 3 + 192 / 2 = 99, and the first row, being the lower
        // one, is at 99 + 55 = 154.
        std::vector<Vec2> expected;  // top-left corners of the five cells
    };
    // Cells 100 x 50, spacing (10, 5), padding left 7 and top 3: three columns fit in 400 (3 x 110 - 10).
    const Case cases[] = {
        {"rows from the top-left", G::Corner::UpperLeft, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         Alignment::UpperLeft, {{7, 3}, {117, 3}, {227, 3}, {7, 58}, {117, 58}}},
        {"columns, two rows fixed", G::Corner::UpperLeft, G::Axis::Vertical, G::Constraint::FixedRowCount, 2,
         Alignment::UpperLeft, {{7, 3}, {7, 58}, {117, 3}, {117, 58}, {227, 3}}},
        {"two columns from the top-right", G::Corner::UpperRight, G::Axis::Horizontal,
         G::Constraint::FixedColumnCount, 2, Alignment::UpperLeft, {{117, 3}, {7, 3}, {117, 58}, {7, 58}, {117, 113}}},
        {"centred rows from the bottom-left", G::Corner::LowerLeft, G::Axis::Horizontal, G::Constraint::Flexible, 0,
         Alignment::MiddleCenter, {{43.5f, 154}, {153.5f, 154}, {263.5f, 154}, {43.5f, 99}, {153.5f, 99}}},
    };
    for (const Case& c : cases) {
        Node* content = Container(5);
        G* grid = content->Add<G>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        // The order is left, right, top, bottom.
        grid->padding = {7, 0, 3, 0};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.constraintCount;
        grid->childAlignment = c.alignment;
        RebuildLayout(*content);
        for (int i = 0; i < 5; ++i) {
            Node& cell = *content->GetChild(i);
            EXPECT_EQ(TopLeftOf(cell), c.expected[static_cast<size_t>(i)]) << c.what << ", cell " << i;
            EXPECT_EQ(GetRectSize(cell), (Vec2{100, 50})) << c.what;
        }
        world.Destroy(content);
    }
}

TEST_F(LayoutTest, GridWithZeroCellsOrNoRoomStaysSane) {
    Node* content = Container(3);
    auto* grid = content->Add<GridLayoutGroup>();
    // With no spacing set either, the step from one column to the next is 0, which no width can be
    // divided by; at least one column must still come out.
    grid->cellSize = {0, 0};
    RebuildLayout(*content);
    EXPECT_GE(grid->ColumnCount(), 1);
    grid->cellSize = {1000, 1000};
    RebuildLayout(*content);
    EXPECT_EQ(grid->ColumnCount(), 1) << "a cell wider than the grid still takes one column";
    // One column puts the third cell two rows of 1000 down, past the container's 300: cells
    // overflow and are not shrunk.
    EXPECT_EQ(TopLeftOf(*content->GetChild(2)), (Vec2{0, 2000}));
}

TEST_F(LayoutTest, ColumnFitsItsContentAndSkipsInactiveChildren) {
    Node* content = Container(0);
    RectData& r = *content->Rect();
    // With the pivot on the top edge, the height set by the fitter grows downwards.
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1.0f};
    auto* column = content->Add<VerticalLayoutGroup>();
    column->spacing = 20;
    column->padding = {10, 10, 30, 40};
    // Rows keep the heights they were made with, so the sums below can use 100, 300 and 50
    // directly.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    auto* fit = content->Add<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {100.0f, 300.0f, 50.0f}) Box("Row", content, {0, 0}, {10, h});
    // A hidden row must give up its spacing as well as its height: the total is 240 with one gap,
    // not two.
    content->GetChild(1)->SetActive(false);
    Box("Badge", content, {0, 0}, {10, 999})->Add<LayoutElement>()->ignoreLayout = true;

    RebuildLayout(*content);
    EXPECT_FLOAT_EQ(GetRectSize(*content).y, 30 + 100 + 20 + 50 + 40);
    EXPECT_EQ(TopLeftOf(*content->GetChild(0)), (Vec2{10, 30}));
    EXPECT_EQ(TopLeftOf(*content->GetChild(2)), (Vec2{10, 150}));
    // The container's 400 less 10 of padding on each side; the row's own width of 10 is
    // overridden.
    EXPECT_FLOAT_EQ(GetRectSize(*content->GetChild(0)).x, 380) << "widths are controlled and expanded";

    content->GetChild(1)->SetActive(true);
    Step();  // the frame's own rebuild picks the change up
    EXPECT_FLOAT_EQ(GetRectSize(*content).y, 30 + 100 + 20 + 300 + 20 + 50 + 40);
    EXPECT_EQ(TopLeftOf(*content->GetChild(2)), (Vec2{10, 470}));
}

TEST_F(LayoutTest, RowSharesSpareRoomByFlexibility) {
    Node* content = Container(3);
    auto* row = content->Add<HorizontalLayoutGroup>();
    row->spacing = 10;
    // Otherwise spare width would go to all three cells and not just to the flexible one.
    row->childForceExpandWidth = false;
    content->GetChild(0)->Add<LayoutElement>()->preferredWidth = 100;
    LayoutElement* grow = content->GetChild(1)->Add<LayoutElement>();
    grow->preferredWidth = 50;
    grow->flexibleWidth = 1;
    content->GetChild(2)->Add<LayoutElement>()->preferredWidth = 30;
    RebuildLayout(*content);
    // The 200 to spare all goes to the middle cell, making it 250, so the last one starts at 100 +
    // 10 + 250 + 10 = 370.
    EXPECT_FLOAT_EQ(GetRectSize(*content->GetChild(1)).x, 50 + (400 - 100 - 50 - 30 - 20));
    EXPECT_EQ(TopLeftOf(*content->GetChild(2)), (Vec2{370, 0}));
    EXPECT_FLOAT_EQ(GetRectSize(*content->GetChild(2)).y, 300) << "heights fill the row";
}

// A column that counts its passes.
class CountedColumn : public VerticalLayoutGroup {
public:
    int passes = 0;
    void CalculateLayout(int axis) override {
        // The layout is calculated one axis at a time; counting axis 0 alone counts a pass over
        // both axes once.
        if (axis == 0) ++passes;
        VerticalLayoutGroup::CalculateLayout(axis);
    }
};

struct Placement {
    std::string name;
    Vec3 local;
    Vec2 anchored, size;
    // Compares floats exactly, with no tolerance: the frame has to reach the very values of the
    // rebuild.
    bool operator==(const Placement&) const = default;
};

// Depth first, each node ahead of its own children and n itself left out, so a change of sibling
// order shows as a difference too.
std::vector<Placement> PlacementsBelow(Node& n) {
    std::vector<Placement> out;
    for (Node* c : n.Children()) {
        // The const overload is chosen because this only reads; the non-const one is what the
        // changes below write through. A node with no rectangle is recorded with a zero anchored
        // position.
        const RectData* r = std::as_const(*c).Rect();
        out.push_back({c->Name(), c->LocalPosition(), r ? r->anchoredPosition : Vec2{}, GetRectSize(*c)});
        for (const Placement& p : PlacementsBelow(*c)) out.push_back(p);
    }
    return out;
}

// Lets a failed comparison print readable entries. The anchored position and z are compared but
// not printed.
std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << p.name << " at (" << p.local.x << ", " << p.local.y << ") size (" << p.size.x << ", " << p.size.y << ")";
}

// Once a canvas's layout has come to rest the frame passes it over; each change below makes the frame's
// pass lay it out again exactly as a full rebuild would.
TEST_F(LayoutTest, ACanvasAtRestIsLaidOutAgainAfterEveryChangeBelowIt) {
    Node* content = Container(0);
    RectData& r = *content->Rect();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1.0f};
    // Stretched across the canvas less 100, so 980 wide on the 1080 screen; turning the screen
    // therefore changes the width of the rows as well.
    r.sizeDelta = {-100, 0};
    auto* column = content->Add<CountedColumn>();
    column->spacing = 5;
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    content->Add<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Box("Row" + std::to_string(i), content, {0, 0}, {10, 40});
    Node* sized = content->GetChild(2);
    LayoutElement* element = sized->Add<LayoutElement>();
    Node* mover = Node::Create("Mover", root);
    mover->EnsureRect().sizeDelta = {20, 20};
    // A band stretched across a frame, with a tip at its right end, itself stretched over a dot: the tip
    // and the dot follow every change of size above them; a dock of another size to move the tip to.
    Node* frame = Box("Frame", root, {0, -500}, {300, 100});
    // With the anchors stretched, -20 is a difference from the frame: 300 - 20 = 280 wide, and 480
    // once the frame is widened to 500.
    Node* band = Box("Band", frame, {0, 0}, {-20, 30});
    band->Rect()->anchorMin = {0, 0.5f};
    band->Rect()->anchorMax = {1, 0.5f};
    Node* tip = Box("Tip", band, {0, 0}, {10, -10});
    tip->Rect()->anchorMin = {1, 0};
    tip->Rect()->anchorMax = {1, 1};
    Node* dot = Box("Dot", tip, {0, 0}, {4, 4});
    dot->Rect()->anchorMin = dot->Rect()->anchorMax = {1, 1};
    Node* dock = Box("Dock", root, {200, -700}, {160, 90});
    // The screen is global and one change below turns it; the destructor puts the default back
    // even if the test leaves early.
    struct RestoreScreen {
        ~RestoreScreen() { Screen() = ScreenInfo{}; }
    } restore;
    Step(3);
    // Taken after a few frames, since the passes that settle a new tree are not the ones under
    // test.
    const int settled = column->passes;
    Step(3);
    EXPECT_EQ(column->passes, settled) << "nothing changed: no pass";

    // The changes add up, so their order matters, and indices are looked up when each one runs.
    // Once Row0 is destroyed and Row1 sent to the end, child 0 is Row2, the row that carries the
    // layout element.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a row hidden", [&] { content->GetChild(1)->SetActive(false); }},
        {"the row shown again", [&] { content->GetChild(1)->SetActive(true); }},
        {"a row added", [&] { Box("Added", content, {0, 0}, {10, 70}); }},
        {"a row destroyed", [&] { world.Destroy(content->GetChild(0)); }},
        {"rows reordered", [&] { content->GetChild(0)->SetAsLastSibling(); }},
        {"a row resized", [&] { SetSizeDelta(*content->GetChild(0), {10, 90}); }},
        {"a row moved off its place", [&] { content->GetChild(0)->SetLocalPosition({33, 44, 0}); }},
        {"a row's rectangle written directly", [&] { content->GetChild(1)->Rect()->sizeDelta.y = 15; }},
        {"a preferred height set", [&] { element->preferredHeight = 120; }},
        {"that element switched off", [&] { element->SetEnabled(false); }},
        {"the column's spacing set", [&] { column->spacing = 25; }},
        {"the fitter's mode set", [&] { content->Get<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
        {"a loose node moved by its transform", [&] { mover->SetPosition({700, 900, 0}); }},
        {"a frame widened, which moves what lies two levels below it", [&] { frame->Rect()->sizeDelta.x = 500; }},
        {"its pivot moved", [&] { frame->Rect()->pivot = {0, 1}; }},
        {"the tip moved under a rectangle of another size", [&] { tip->SetParent(dock, false); }},
        {"a stretched node made under a hidden one", [&] {
             // The node is made and stretched while its parent is inactive, so it has to be placed
             // when the parent is shown.
             dock->SetActive(false);
             Node* made = Box("Made", dock, {5, 5}, {-4, -4});
             made->Rect()->anchorMin = {0, 0};
             made->Rect()->anchorMax = {1, 1};
             dock->SetActive(true);
         }},
        {"a row made on its own and then put in", [&] {
             Node* loose = Node::Create("Loose");
             loose->EnsureRect().sizeDelta = {10, 30};
             loose->SetParent(content, false);
         }},
        {"the screen turned", [&] { Screen().width = 1920; Screen().height = 1080; }},
        {"the container moved to another canvas", [&] {
             // From here on the content's parent is no longer root, which is why the loop compares
             // both trees.
             Node* other = Node::Create("Other");
             other->EnsureRect();
             other->Add<Canvas>();
             content->SetParent(other, false);
         }},
    };
    for (const auto& [what, change] : changes) {
        const int before = column->passes;
        change();
        Step();
        // Both snapshots must be taken before the rebuild below, which lays out the same nodes in
        // place.
        const std::vector<Placement> framed = PlacementsBelow(*root);
        const std::vector<Placement> framedContent = PlacementsBelow(*content->Parent());
        RebuildLayout(*content->Parent());
        SyncRectTransforms(*content->Parent());
        SyncRectTransforms(*root);
        EXPECT_EQ(framed, PlacementsBelow(*root)) << what;
        EXPECT_EQ(framedContent, PlacementsBelow(*content->Parent())) << what;
        EXPECT_GT(column->passes, before) << what;
        // Frames to settle in after the change and the forced rebuild; the two that follow must
        // add no pass.
        Step(3);
        const int rested = column->passes;
        Step(2);
        EXPECT_EQ(column->passes, rested) << what << ": at rest again";
    }
    // The world position was set while the canvas centre was at (540, 960), giving (160, -60); the
    // later turn of the screen must leave that offset alone.
    EXPECT_EQ(GetAnchoredPosition(*mover), (Vec2{700 - 540, 900 - 960})) << "the move became its anchored position";
}

}  // namespace
}  // namespace forge::eng::testing
