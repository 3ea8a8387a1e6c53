#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input/Fingers.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerDispatcher.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/common/UiFixture.h"
#include "ui/scroll/GirdScrollView.h"
#include "ui/scroll/LoopVerticalScrollView.h"
#include "ui/scroll/ScrollViewHelper.h"

namespace forge {
namespace {

class ScrollListTest : public test::UiTest {
protected:
    int LatencyFrames() const override { return 0; }

    void SetUp() override {
        test::UiTest::SetUp();
        root_ = Assets().InstantiateNow("Test_ScrollLists", Find("Global/UIRoot/NormalRoot"));
        list_ = root_->Find("E_List")->Get<LoopVerticalScrollView>();
        grid_ = root_->Find("E_Grid")->Get<GirdScrollView>();
        for (RecyclingScrollView* l : {static_cast<RecyclingScrollView*>(list_), static_cast<RecyclingScrollView*>(grid_)}) {
            l->SetRenderCellAction([](int index, eng::Node* cell) { cell->Get<eng::Text>()->text = std::to_string(index); });
        }
        Step();
    }

    static eng::Node* Content(RecyclingScrollView* l) { return l->contentRectTransform.Get(); }
    static std::vector<int> Shown(RecyclingScrollView* l) {
        std::vector<int> out;
        for (eng::Node* cell : Content(l)->Children()) out.push_back(std::stoi(cell->Get<eng::Text>()->text));
        return out;
    }
    // Every cell shows the entry of its place, the range is contiguous and nothing is left over.
    static void ExpectCellsInOrder(RecyclingScrollView* l) {
        const std::vector<int> shown = Shown(l);
        ASSERT_EQ(static_cast<int>(shown.size()), l->CellEndIndex() - l->CellStartIndex());
        for (size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], l->CellStartIndex() + static_cast<int>(k));
    }
    // Where the pointer would have to be for a drag of the list's viewport.
    static eng::Vec2 Centre(RecyclingScrollView* l) {
        const eng::Vec3 c = eng::WorldRectPoint(*l->viewRectTransform.Get(), {0.5f, 0.5f});
        return {c.x, c.y};
    }
    float ContentY(RecyclingScrollView* l) { return eng::GetAnchoredPosition(*Content(l)).y; }
    // A drag whose every event moves `perEvent` pixels, then frames for the content to settle.
    void DragBy(RecyclingScrollView* l, float perEvent, int events, int settle = 120) {
        const eng::Vec2 from = Centre(l);
        driver_->Drag(from, from + eng::Vec2{0.0f, perEvent * events}, events);
        Step(settle);
    }
    void Refill(RecyclingScrollView* l, int count) {
        l->ClearCells();
        ScrollViewHelper::SetVisible(l, true, count);
        Step();
    }

    eng::Node* root_ = nullptr;
    LoopVerticalScrollView* list_ = nullptr;
    GirdScrollView* grid_ = nullptr;
};

TEST_F(ScrollListTest, VerticalListMakesTheCellsThatCoverTheViewport) {
    struct Case {
        int count;
        std::vector<int> shown;
        bool canDrag;
    };
    // Viewport 1000, cells 300: four cover it; three entries all fit and cannot be dragged.
    for (const Case& c : {Case{20, {0, 1, 2, 3}, true}, Case{3, {0, 1, 2}, false}, Case{0, {}, false}}) {
        Refill(list_, c.count);
        EXPECT_EQ(Shown(list_), c.shown) << c.count;
        EXPECT_EQ(list_->CanDrag(), c.canDrag) << c.count;
    }
    DragBy(list_, 40.0f, 10, 1);
    EXPECT_EQ(ContentY(list_), 0.0f) << "a list that fits ignores drags";
}

TEST_F(ScrollListTest, VerticalListRecyclesCellsAndKeepsEachEntryInItsCell) {
    Refill(list_, 20);
    int lastStart = 0;
    for (int i = 0; i < 4; ++i) {
        DragBy(list_, 50.0f, 12);
        ExpectCellsInOrder(list_);
        EXPECT_GT(list_->CellStartIndex(), lastStart) << "dragging up reaches later entries";
        lastStart = list_->CellStartIndex();
        EXPECT_LE(Content(list_)->ChildCount(), 6) << "only about a screenful of cells exists";
    }
    // All the way down and back to the top.
    for (int i = 0; i < 12; ++i) DragBy(list_, 50.0f, 12, 10);
    Step(120);
    EXPECT_EQ(list_->CellEndIndex(), 20);
    ExpectCellsInOrder(list_);
    for (int i = 0; i < 14; ++i) DragBy(list_, -50.0f, 12, 10);
    Step(120);
    EXPECT_EQ(list_->CellStartIndex(), 0);
    ExpectCellsInOrder(list_);
    EXPECT_NEAR(ContentY(list_), 0.0f, 0.5f) << "the first entry springs back to the top";
}

// Dragged to its end, the list makes no cell past its last entry. When the viewport is a whole number of
// cells tall (as in the research windows), one frame may both recycle the first cell and find the bottom
// uncovered; the last entry must not then be followed by a cell for an entry that does not exist.
TEST_F(ScrollListTest, DraggingToTheEndMakesNoCellPastTheLastEntry) {
    for (float viewHeight : {600.0f, 900.0f, 1000.0f}) {
        eng::SetSizeDelta(list_->GetNode(), {600.0f, viewHeight});
        for (float perEvent : {7.0f, 13.0f, 50.0f}) {
            for (int count = 4; count < 8; ++count) {
                Refill(list_, count);
                ASSERT_TRUE(list_->CanDrag());
                eng::PointerEventData e;
                list_->OnBeginDrag(e);
                e.delta = {0.0f, perEvent};
                for (int i = 0; i < 300 && list_->CellEndIndex() <= count; ++i) {
                    list_->OnDrag(e);
                    Step();
                }
                list_->OnEndDrag(e);
                Step(120);
                EXPECT_EQ(list_->CellEndIndex(), count)
                    << "viewport " << viewHeight << ", " << perEvent << " per event, " << count << " entries";
                ExpectCellsInOrder(list_);
            }
        }
    }
}

TEST_F(ScrollListTest, DragEventsAreClampedAndTheTopEdgeHoldsTheContent) {
    Refill(list_, 20);
    eng::PointerEventData e;
    list_->OnBeginDrag(e);
    e.delta = {0.0f, 80.0f};
    list_->OnDrag(e);
    Step();
    EXPECT_FLOAT_EQ(ContentY(list_), 50.0f) << "one drag event moves the content by at most 50";

    // Pulled down past the top, the drag stops moving it about 30 below; released, it springs back.
    for (int i = 0; i < 10; ++i) {
        e.delta = {0.0f, -20.0f};
        list_->OnDrag(e);
        Step();
    }
    EXPECT_GT(ContentY(list_), -30.0f - 20.0f);
    EXPECT_LT(ContentY(list_), -20.0f);
    list_->OnEndDrag(e);
    const float before = ContentY(list_);
    Step();
    EXPECT_GT(ContentY(list_), before);
    Step(100);
    EXPECT_NEAR(ContentY(list_), 0.0f, 0.5f);
}

// Pulled past an end as far as it goes, a list still follows the finger back towards its entries without
// the finger lifting first.
TEST_F(ScrollListTest, AListPulledPastAnEndFollowsTheFingerBack) {
    grid_->GetNode().SetActive(true);
    struct Case {
        RecyclingScrollView* list;
        float outwards;  // the drag that pulls past the end
        bool atTheEnd;   // the far end (else the top)
    };
    for (const Case& c : {Case{list_, -20.0f, false}, Case{list_, 20.0f, true}, Case{grid_, -20.0f, false},
                          Case{grid_, 20.0f, true}}) {
        Refill(c.list, c.list == list_ ? 20 : 30);
        eng::PointerEventData e;
        c.list->OnBeginDrag(e);
        e.delta = {0.0f, c.outwards};
        for (int i = 0; i < 400; ++i) {
            c.list->OnDrag(e);
            Step();
        }
        ASSERT_EQ(c.list->CellEndIndex() == c.list->Count(), c.atTheEnd);
        const float pulled = ContentY(c.list);
        e.delta = {0.0f, -c.outwards};
        for (int i = 0; i < 3; ++i) {
            c.list->OnDrag(e);
            Step();
        }
        EXPECT_NEAR(ContentY(c.list), pulled - 3.0f * c.outwards, 0.5f)
            << (c.list == list_ ? "list" : "grid") << (c.atTheEnd ? " at its end" : " at its top");
        c.list->OnEndDrag(e);
        Step(120);
    }
}

// Four entries of 300 in a viewport of 1000 have a cell each from the start, and the list scrolls by 200.
// Released, it rests at the end nearer to where it was let go, never between them with both ends cut.
TEST_F(ScrollListTest, AListWithACellForEveryEntryRestsAtAnEnd) {
    struct Case {
        float pull;
        float rest;
    };
    for (const Case& c : {Case{40.0f, 0.0f}, Case{160.0f, 200.0f}}) {
        Refill(list_, 4);
        ASSERT_TRUE(list_->CanDrag());
        eng::PointerEventData e;
        list_->OnBeginDrag(e);
        e.delta = {0.0f, 20.0f};
        for (float moved = 0.0f; moved < c.pull; moved += 20.0f) {
            list_->OnDrag(e);
            Step();
        }
        list_->OnEndDrag(e);
        Step(300);
        EXPECT_NEAR(ContentY(list_), c.rest, 0.5f) << "let go " << c.pull << " from the top";
    }
}

// A short list whose last entry's cell comes while it is dragged (five of 300 in a viewport of 1000): held or
// let go in any frame, the list springs to a bottom that shows that entry on the viewport's bottom edge.
TEST_F(ScrollListTest, TheLastEntryOfAShortListComesFullyIntoView) {
    eng::Node* view = list_->viewRectTransform.Get();
    for (float pull = 200.0f; pull <= 400.0f; pull += 20.0f) {
        Refill(list_, 5);
        eng::PointerEventData e;
        list_->OnBeginDrag(e);
        e.delta = {0.0f, 20.0f};
        for (float moved = 0.0f; moved < pull; moved += 20.0f) {
            list_->OnDrag(e);
            Step();
        }
        list_->OnEndDrag(e);
        Step(300);
        if (ContentY(list_) < 0.5f) continue;  // it went back to the top
        eng::Node* last = Content(list_)->GetChild(Content(list_)->ChildCount() - 1);
        EXPECT_NEAR(eng::WorldRectPoint(*last, {0.5f, 0.0f}).y, eng::WorldRectPoint(*view, {0.5f, 0.0f}).y,
                    0.5f)
            << "let go after " << pull;
    }
}

// Wheel steps over the list drag it as one drag while they come: near the top they add up instead of
// springing back between steps, which the list does only once they rest; further down it stays where they
// took it.
TEST_F(ScrollListTest, ScrollsOverTheListAddUpAsOneDrag) {
    Refill(list_, 20);
    const eng::Vec2 at = Centre(list_);
    const int rest = static_cast<int>(eng::PointerDispatcher::kScrollHoldSeconds / 0.02) + 1;
    for (int i = 0; i < 3; ++i) {
        eng::Fingers().Scroll({at, {0.0f, 10.0f}});
        Step(5);
    }
    EXPECT_EQ(list_->CellStartIndex(), 0);
    EXPECT_GT(ContentY(list_), 100.0f);
    Step(rest + 120);
    EXPECT_NEAR(ContentY(list_), 0.0f, 0.5f) << "resting with the first entry shown, it springs back";

    for (int i = 0; i < 10; ++i) {
        eng::Fingers().Scroll({at, {0.0f, 50.0f}});
        Step(2);
    }
    Step(rest + 120);
    EXPECT_GT(list_->CellStartIndex(), 2);
    ExpectCellsInOrder(list_);
    const int start = list_->CellStartIndex();
    const float y = ContentY(list_);
    Step(60);
    EXPECT_EQ(list_->CellStartIndex(), start);
    EXPECT_EQ(ContentY(list_), y);
}

TEST_F(ScrollListTest, JumpToAnIndexShowsThatEntry) {
    Refill(list_, 20);
    list_->JumpToIndex(10);
    Step();
    EXPECT_EQ(Shown(list_).front(), 10) << "the entry sits at the top";
    EXPECT_FLOAT_EQ(ContentY(list_), 0.0f);

    // Near the end the last entry rests at the bottom, the asked one in view.
    list_->JumpToIndex(19);
    Step(30);
    ExpectCellsInOrder(list_);
    EXPECT_EQ(list_->CellEndIndex(), 20);
    eng::Node* view = list_->viewRectTransform.Get();
    const eng::Vec3 viewBottom = eng::WorldRectPoint(*view, {0.5f, 0.0f});
    const eng::Vec3 lastBottom = eng::WorldRectPoint(*Content(list_)->GetChild(Content(list_)->ChildCount() - 1), {0.5f, 0.0f});
    EXPECT_NEAR(lastBottom.y, viewBottom.y, 0.5f);

    grid_->GetNode().SetActive(true);
    Refill(grid_, 30);
    grid_->JumpToIndex(13);
    Step();
    EXPECT_EQ(Shown(grid_).front(), 12) << "the row of entry 13 starts at 12";
}

TEST_F(ScrollListTest, GridRecyclesWholeRowsAndKeepsItsColumns) {
    grid_->GetNode().SetActive(true);
    Refill(grid_, 30);
    // Three cell heights tall and four wide: twelve cells.
    EXPECT_EQ(Shown(grid_).size(), 12u);
    EXPECT_EQ(grid_->RowLength(), 4);
    EXPECT_EQ(grid_->VisibleRows(), 3);

    auto expectColumns = [&](const char* when) {
        ExpectCellsInOrder(grid_);
        const float left = eng::WorldRectPoint(*grid_->viewRectTransform.Get(), {0.0f, 0.5f}).x;
        for (eng::Node* cell : Content(grid_)->Children()) {
            const int entry = std::stoi(cell->Get<eng::Text>()->text);
            const float x = eng::WorldRectPoint(*cell, {0.0f, 0.5f}).x;
            EXPECT_NEAR(x - left, 150.0f * static_cast<float>(entry % 4), 0.5f) << when << ": entry " << entry;
        }
    };
    Step();
    expectColumns("at the start");
    for (int i = 0; i < 3; ++i) {
        DragBy(grid_, 50.0f, 8, 2);
        expectColumns("after dragging up");
    }
    EXPECT_GT(grid_->CellStartIndex(), 0);
    EXPECT_EQ(grid_->CellStartIndex() % 4, 0);
    for (int i = 0; i < 6; ++i) DragBy(grid_, -50.0f, 8, 2);
    Step(120);
    EXPECT_EQ(grid_->CellStartIndex(), 0);
    expectColumns("back at the top");
}

// Pushed past the last row it has made, the grid only stops at its end: a fast drag (more than its elastic
// range of 30 in one event) must not stall it on a row in the middle, as in the warehouse, whose viewport
// is not a whole number of rows tall.
TEST_F(ScrollListTest, AFastDragScrollsTheGridToItsLastRow) {
    grid_->GetNode().SetActive(true);
    for (float viewHeight : {450.0f, 500.0f, 600.0f}) {
        for (float perEvent : {7.0f, 40.0f, 50.0f}) {
            eng::SetSizeDelta(grid_->GetNode(), {600.0f, viewHeight});
            Refill(grid_, 30);
            eng::PointerEventData e;
            grid_->OnBeginDrag(e);
            e.delta = {0.0f, perEvent};
            for (int i = 0; i < 400 && grid_->CellEndIndex() < 30; ++i) {
                grid_->OnDrag(e);
                Step();
            }
            grid_->OnEndDrag(e);
            Step(120);
            EXPECT_EQ(grid_->CellEndIndex(), 30)
                << "viewport " << viewHeight << ", " << perEvent << " per event";
            ExpectCellsInOrder(grid_);
        }
    }
}

// A flick leaves the list coasting; refilled meanwhile with entries that all fit, it must stand at the top
// with every cell in view, and a longer refill must scroll again.
TEST_F(ScrollListTest, ARefillStopsAListThatIsStillCoasting) {
    Refill(list_, 20);
    // A flick: the finger lifts while the content still moves.
    eng::PointerEventData e;
    list_->OnBeginDrag(e);
    e.delta = {0.0f, 50.0f};
    for (int i = 0; i < 12; ++i) {
        list_->OnDrag(e);
        Step();
    }
    list_->OnEndDrag(e);
    Step();
    ASSERT_GT(list_->CellStartIndex(), 0);
    ASSERT_NE(list_->DragDelta(), 0.0f) << "coasting after the flick";

    Refill(list_, 3);
    Step(120);
    EXPECT_EQ(ContentY(list_), 0.0f);
    EXPECT_EQ(list_->DragDelta(), 0.0f);
    EXPECT_EQ(Shown(list_), (std::vector<int>{0, 1, 2}));

    Refill(list_, 20);
    DragBy(list_, 50.0f, 12);
    EXPECT_GT(list_->CellStartIndex(), 0) << "the list scrolls again";
}

class ScrollItem final : public Entity, public IAwake<>, public IUIScrollItem<ScrollItem> {
    FORGE_ENTITY(ScrollItem, Entity)
};

TEST_F(ScrollListTest, ScrollItemsAreReplacedOnlyByANewCount) {
    ScrollItemMap<ScrollItem> items;
    ScrollViewHelper::AddUIScrollItems(Client(), items, 3);
    ASSERT_TRUE(items);
    std::vector<int> keys;
    for (auto& [k, item] : *items) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2}));
    // Items come from the object pool, so an item is known by its instance id, not its address.
    const int64_t first = ScrollViewHelper::ItemAt(items, 0)->InstanceId();

    ScrollViewHelper::AddUIScrollItems(Client(), items, 0);
    EXPECT_EQ(items->Count(), 3u) << "a count of 0 keeps the items";
    EXPECT_NE(Root::Instance()->Get(first), nullptr);

    ScrollViewHelper::AddUIScrollItems(Client(), items, 2);
    EXPECT_EQ(Root::Instance()->Get(first), nullptr);
    EXPECT_EQ(items->Count(), 2u);

    ScrollViewHelper::RemoveUIScrollItems(items);
    EXPECT_FALSE(items);
}

}  // namespace
}  // namespace forge
