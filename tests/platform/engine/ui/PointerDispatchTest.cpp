#include <bit>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

// Writes every pointer event it takes as "<tag>:<event>" and keeps the drag deltas.
class Recorder : public Behaviour, public PointerHandler {
public:
    uint32_t takes = ~0u;
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::vector<Vec2> dragDeltas;

    uint32_t PointerEvents() const override { return takes; }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData& e) override {
        Write("drag");
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Write("end"); }

private:
    void Write(const char* what) {
        if (log) log->push_back(tag + ":" + what);
    }
};

// Screen point of a position in the root canvas (its centre is the screen's centre).
Vec2 At(float x, float y) { return {540.0f + x, 960.0f + y}; }

class PointerDispatchTest : public EngineUiFixture {
protected:
    Button* MakeButton(const std::string& name, Node* parent, Vec2 centre, Vec2 size, int* clicks) {
        Node* n = Box(name, parent, centre, size);
        n->Add<Image>();
        Button* b = n->Add<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerDispatchTest, TapReachesTheNestedButtonAndNotACoveredOne) {
    Node* panel = Box("Panel", root, {0, 0}, {800, 800});
    panel->Add<Image>();
    int nested = 0, covered = 0;
    Button* button = MakeButton("Nested", panel, {0, 200}, {300, 120}, &nested);
    // The label lies on top of the button and is itself a raycast target: its tap belongs to the button.
    Box("Label", &button->GetNode(), {0, 0}, {200, 60})->Add<Text>();
    MakeButton("Covered", panel, {0, -200}, {300, 120}, &covered);
    Box("Cover", panel, {0, -200}, {400, 200})->Add<Image>();

    Tap(At(0, 200));
    Tap(At(0, -200));
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(covered, 0);
    Tap(At(-50, 230));  // on the button, beside the label
    EXPECT_EQ(nested, 2);
}

TEST_F(PointerDispatchTest, PassedOverTargetsAndNonInteractableButtons) {
    int under = 0, ghost = 0, greyed = 0;
    MakeButton("Under", root, {0, 0}, {400, 400}, &under);
    Node* group = Box("Group", root, {0, 0}, {400, 400});
    group->Add<CanvasGroup>()->blocksRaycasts = false;
    MakeButton("Ghost", group, {0, 0}, {400, 400}, &ghost);
    Tap(At(0, 0));
    EXPECT_EQ(under, 1) << "a group that blocks no raycasts lets the tap through";
    EXPECT_EQ(ghost, 0);

    Button* grey = MakeButton("Greyed", root, {0, 0}, {400, 400}, &greyed);
    grey->interactable = false;
    Tap(At(0, 0));
    EXPECT_EQ(greyed, 0);
    EXPECT_EQ(under, 1) << "a control that does not respond still covers what lies under it";
    EXPECT_EQ(dispatcher->SelectedObject(), nullptr) << "nothing that cannot respond is selected";

    grey->GetNode().SetActive(false);
    Node* hiddenImage = Box("HiddenImage", root, {0, 0}, {400, 400});
    hiddenImage->Add<Image>()->raycastTarget = false;
    Tap(At(0, 0));
    EXPECT_EQ(under, 2) << "inactive nodes and images that are no raycast targets are passed over";
}

TEST_F(PointerDispatchTest, HigherSortingOrderCoversEarlierTreeOrder) {
    Node* popupRoot = Node::Create("Popups");
    popupRoot->EnsureRect();
    Canvas* popups = popupRoot->Add<Canvas>();
    int low = 0, high = 0;
    MakeButton("Low", root, {0, 0}, {200, 200}, &low);
    MakeButton("High", popupRoot, {0, 0}, {200, 200}, &high);
    Step();
    Tap(At(0, 0));
    EXPECT_EQ(high, 1) << "same order: the later tree position is on top";

    popups->sortingOrder = -1;
    Tap(At(0, 0));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);

    // A nested canvas that overrides sorting leaves its parent's order.
    Node* nested = Box("Nested", root, {0, 0}, {200, 200});
    Canvas* inner = nested->Add<Canvas>();
    inner->overrideSorting = true;
    inner->sortingOrder = -2;
    int nestedClicks = 0;
    MakeButton("InNested", nested, {0, 0}, {200, 200}, &nestedClicks);
    Tap(At(0, 0));
    EXPECT_EQ(nestedClicks, 0) << "sorted below both canvases";
    inner->sortingOrder = 5;
    Tap(At(0, 0));
    EXPECT_EQ(nestedClicks, 1);
}

TEST_F(PointerDispatchTest, TopmostTargetIsTheFirstOfTheFullList) {
    // A tap looks only for the topmost target; the full list topmost first must agree with it wherever
    // the sorting is tricky: later siblings over earlier ones, a child over its parent, nested canvases
    // that sort on their own (one inside another, one under a mask), a mask that clips, targets passed over.
    Node* back = Box("Back", root, {0, 0}, {1000, 1000});
    back->Add<Image>();
    Node* masked = Box("Masked", back, {-200, 0}, {200, 200});
    masked->Add<RectMask2D>();
    Box("Clipped", masked, {0, 0}, {600, 200})->Add<Image>();
    Node* sorted = Box("Sorted", masked, {100, 0}, {200, 200});
    Canvas* sortedCanvas = sorted->Add<Canvas>();
    sortedCanvas->overrideSorting = true;
    sortedCanvas->sortingOrder = 3;
    Box("InSorted", sorted, {0, 0}, {200, 200})->Add<Image>();
    Node* low = Box("Low", root, {200, 0}, {300, 300});
    Canvas* lowCanvas = low->Add<Canvas>();
    lowCanvas->overrideSorting = true;
    lowCanvas->sortingOrder = -1;
    low->Add<Image>();
    Node* high = Box("High", low, {0, 100}, {100, 100});
    Canvas* highCanvas = high->Add<Canvas>();
    highCanvas->overrideSorting = true;
    highCanvas->sortingOrder = 2;
    high->Add<Image>();
    Box("Plain", low, {0, -100}, {100, 100})->Add<Image>()->raycastTarget = false;
    Node* over = Box("Over", root, {0, 300}, {400, 100});
    over->Add<Image>();
    Box("OverChild", over, {100, 0}, {100, 100})->Add<Image>();
    Step();
    int compared = 0;
    for (float x = -500; x <= 500; x += 25) {
        for (float y = -500; y <= 500; y += 25) {
            const std::vector<RaycastResult> all = dispatcher->RaycastAll(At(x, y));
            const std::optional<RaycastResult> top = dispatcher->Raycast(At(x, y));
            ASSERT_EQ(top.has_value(), !all.empty()) << x << "," << y;
            if (!top) continue;
            EXPECT_EQ(*top, all.front()) << x << "," << y << ": " << all.front().node->Name();
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
    // Where the sorting decides, the winner is the one drawn last.
    struct Case {
        Vec2 at;
        const char* top;
    };
    for (const Case& c : {Case{{-150, 0}, "InSorted"}, Case{{-350, 0}, "Back"}, Case{{200, 100}, "High"},
                          Case{{200, -100}, "Back"}, Case{{100, 300}, "OverChild"}}) {
        const std::optional<RaycastResult> top = dispatcher->Raycast(At(c.at.x, c.at.y));
        ASSERT_TRUE(top.has_value()) << c.top;
        EXPECT_EQ(top->node->Name(), c.top);
    }
}

// A tap gathers the nested canvases that sort on their own by walking only the branches that hold a
// canvas. Each of them must still be met after branches whose canvases are nested without sorting of
// their own, disabled, moved in or deactivated: one left out would let the tap fall through to the back.
TEST_F(PointerDispatchTest, EveryCanvasThatSortsOnItsOwnIsMetWhateverComesBefore) {
    Box("Back", root, {0, 0}, {1000, 1000})->Add<Image>();
    const auto sorted = [](const std::string& name, Node* parent, Vec2 centre) {
        Node* n = Box(name, parent, centre, {100, 100});
        Canvas* c = n->Add<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = 1;
        n->Add<Image>();
        return n;
    };
    Node* outer = Box("Outer", root, {0, 0}, {1000, 1000});
    Canvas* outerCanvas = outer->Add<Canvas>();  // nested, sorting with the root
    sorted("InA", outer, {-300, 300});
    sorted("InB", outer, {-100, 300});
    Node* off = Box("Off", root, {0, 0}, {1000, 1000});
    Canvas* offCanvas = off->Add<Canvas>();
    offCanvas->SetEnabled(false);
    sorted("OffA", off, {100, 300});
    sorted("OffB", off, {300, 300});
    sorted("Last", root, {0, -300});
    Node* elsewhere = Node::Create("Elsewhere");
    elsewhere->EnsureRect();
    elsewhere->SetActive(false);  // its canvas would be a root of its own
    Node* wander = sorted("Wander", elsewhere, {-300, -300});

    const auto hits = [&] {
        std::vector<std::string> names;
        for (const Vec2 p :
             {At(-300, 300), At(-100, 300), At(100, 300), At(300, 300), At(0, -300), At(-300, -300)}) {
            const std::optional<RaycastResult> top = dispatcher->Raycast(p);
            const std::vector<RaycastResult> all = dispatcher->RaycastAll(p);
            EXPECT_EQ(top.has_value(), !all.empty());
            if (top && !all.empty()) {
                EXPECT_EQ(*top, all.front()) << top->node->Name();
            }
            names.push_back(top ? top->node->Name() : "-");
        }
        return names;
    };
    using Names = std::vector<std::string>;
    const std::vector<std::tuple<const char*, std::function<void()>, Names>> steps{
        {"as built", [] {}, {"InA", "InB", "OffA", "OffB", "Last", "Back"}},
        {"the nested canvas disabled",
         [&] { outerCanvas->SetEnabled(false); },
         {"InA", "InB", "OffA", "OffB", "Last", "Back"}},
        {"the disabled canvas enabled",
         [&] { offCanvas->SetEnabled(true); },
         {"InA", "InB", "OffA", "OffB", "Last", "Back"}},
        {"moved in last",
         [&] { wander->SetParent(root, false); },
         {"InA", "InB", "OffA", "OffB", "Last", "Wander"}},
        {"a branch deactivated",
         [&] { outer->SetActive(false); },
         {"Back", "Back", "OffA", "OffB", "Last", "Wander"}},
        {"moved to the front of the other branch",
         [&] {
             outer->SetActive(true);
             offCanvas->SetEnabled(false);
             wander->SetParent(off, false);
             wander->SetSiblingIndex(0);
         },
         {"InA", "InB", "OffA", "OffB", "Last", "Wander"}},
        {"the nested canvas enabled again",
         [&] { outerCanvas->SetEnabled(true); },
         {"InA", "InB", "OffA", "OffB", "Last", "Wander"}},
    };
    for (const auto& [what, change, expected] : steps) {
        change();
        Step();
        EXPECT_EQ(hits(), expected) << what;
    }
}

// What a tap finds when every graphic from the last drawn is tested in turn; its rectangles are placed as it
// goes, just as a tap places them.
std::optional<RaycastResult> TestedOneByOne(Vec2 screen) {
    const std::vector<GraphicEntry> entries = CollectGraphicsInDrawOrder();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (std::optional<Vec3> world = GraphicHitPoint(*it, screen))
            return RaycastResult{&it->graphic->GetNode(), it->canvas, it->camera, *world};
    return std::nullopt;
}

TEST_F(PointerDispatchTest, TapsBetweenFramesFindAndPlaceWhatTestingEachGraphicWould) {
    // Rectangles moved through their transforms with no frame since are placed by the tap that tests them;
    // the tap must find the same target and leave every rectangle as testing the graphics one by one does
    // (a placement skipped or added shows in the anchored positions). The scene has a child sticking out
    // of its parent, a mask over a nested canvas that sorts on its own, and a group that blocks no raycasts
    // with a child group that ignores it. It is built twice, for the tap and for the reference.
    struct Scene {
        Node* top;
        std::vector<Node*> nodes;
    };
    const auto build = [&] {
        Scene s;
        s.top = Box("Top", root, {0, 0}, {1000, 1000});
        s.top->Add<Image>();
        Node* panel = Box("Panel", s.top, {0, 0}, {600, 600});
        panel->Add<Image>()->raycastTarget = false;
        // Sticks out on the right: anchored to the panel's right edge, as tall as the panel less 400.
        Node* overflow = Box("Overflow", panel, {100, 0}, {300, -400});
        overflow->Rect()->anchorMin = {1.0f, 0.0f};
        overflow->Rect()->anchorMax = {1.0f, 1.0f};
        overflow->Add<Image>();
        Node* quiet = Box("Quiet", s.top, {0, -350}, {300, 200});
        quiet->Add<CanvasGroup>()->blocksRaycasts = false;
        quiet->Add<Image>();
        Node* loud = Box("Loud", quiet, {0, 0}, {100, 100});
        loud->Add<CanvasGroup>()->ignoreParentGroups = true;
        loud->Add<Image>();
        Node* muted = Box("Muted", quiet, {0, 0}, {300, 200});  // blocked, and met before Loud
        muted->Add<Image>();
        Node* label = Box("Label", s.top, {0, 0}, {1000, 1000});
        label->Add<Image>()->raycastTarget = false;
        // Masks last, so that both searches place them (drawing places every mask).
        Node* frame = Box("Frame", s.top, {0, 0}, {1000, 1000});
        frame->Add<RectMask2D>();
        Box("Glass", frame, {0, 0}, {1000, 1000})->Add<Image>()->raycastTarget = false;
        Node* masked = Box("Masked", s.top, {-300, 300}, {200, 200});
        masked->Add<RectMask2D>();
        Node* inMask = Box("InMask", masked, {0, 0}, {400, 400});
        inMask->Add<Image>();
        Node* sorted = Box("Sorted", masked, {50, 0}, {200, 200});
        Canvas* sortedCanvas = sorted->Add<Canvas>();
        sortedCanvas->overrideSorting = true;
        sortedCanvas->sortingOrder = 1;
        Node* inSorted = Box("InSorted", sorted, {0, 0}, {150, 100});  // out of the mask on the right
        inSorted->Add<Image>();
        s.nodes = {s.top,  panel, overflow,           quiet,  loud,   muted,  label,
                   frame,  frame->Find("Glass"), masked, inMask, sorted, inSorted};
        Step();
        return s;
    };
    const Vec2 points[] = {At(500, 0),  At(-240, 300), At(-190, 300), At(-350, 300),
                           At(-300, 450), At(0, -350), At(120, -350), At(2000, 2000)};
    const auto run = [&](const Scene& s, const auto& hitTest) {
        std::vector<std::string> found;
        std::vector<uint32_t> bits;
        const auto keep = [&bits](Vec2 v) {
            bits.push_back(std::bit_cast<uint32_t>(v.x));
            bits.push_back(std::bit_cast<uint32_t>(v.y));
        };
        float step = 0.1f;
        for (const Vec2 p : points) {
            for (Node* n : s.nodes) {
                if (n == s.top) continue;
                n->SetPosition(n->Position() + Vec3{step, -0.7f * step, 0.0f});
                step += 0.013f;
            }
            const std::optional<RaycastResult> hit = hitTest(p);
            found.push_back(hit ? hit->node->Name() : "-");
            if (hit) keep(hit->worldPosition.XY());
        }
        for (const Node* n : s.nodes) {
            keep(n->LocalPosition().XY());
            keep(n->Rect()->anchoredPosition);
            keep(n->Rect()->derivedPosition);
        }
        return std::pair{found, bits};
    };

    const Scene tapped = build();
    const auto byTap = run(tapped, [&](Vec2 p) { return dispatcher->Raycast(p); });
    tapped.top->SetActive(false);
    const Scene tested = build();
    const auto oneByOne = run(tested, TestedOneByOne);
    EXPECT_EQ(byTap.first, (std::vector<std::string>{"Overflow", "InSorted", "Top", "InMask", "Top", "Loud",
                                                      "Top", "-"}));
    EXPECT_EQ(byTap.first, oneByOne.first);
    EXPECT_EQ(byTap.second, oneByOne.second);
}

TEST_F(PointerDispatchTest, TapsOutsideAMaskPlaceWhatChangedAboveItsCanvas) {
    // A canvas at rest whose size follows a rectangle above it, with nothing marked below it: a tap outside
    // its mask must still place what testing each graphic would, as the mask's width (and so where its
    // child sits) changed with the rectangle above. And a tap with nothing changed finds a graphic in it.
    struct Scene {
        Node* holder;
        Node* mask;
        Node* item;
    };
    const auto build = [&](const char* name) {
        Scene s;
        s.holder = Node::Create(name);
        s.holder->EnsureRect() =
            RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {540.0f, 960.0f}, {1000.0f, 1000.0f}};
        Node* stretched = Node::Create("Stretched", s.holder);
        stretched->Add<Canvas>()->renderMode = RenderMode::WorldSpace;
        stretched->EnsureRect() =
            RectData{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
        s.mask = Box("Mask", stretched, {0, 0}, {-800, 200});
        s.mask->Rect()->anchorMin = {0.0f, 0.5f};
        s.mask->Rect()->anchorMax = {1.0f, 0.5f};
        s.mask->Add<RectMask2D>();
        s.item = Box("Item", s.mask, {-20, 0}, {50, 50});
        s.item->Rect()->anchorMin = s.item->Rect()->anchorMax = {1.0f, 0.5f};
        s.item->Add<Image>();
        Step(3);
        return s;
    };
    const auto run = [&](const Scene& s, const auto& hitTest) {
        std::vector<std::string> found;
        for (const Vec2 p : {At(80, 0), At(0, 400)}) {
            const std::optional<RaycastResult> hit = hitTest(p);
            found.push_back(hit ? hit->node->Name() : "-");
            s.holder->Rect()->sizeDelta = {1200, 1000};
        }
        std::vector<uint32_t> bits;
        for (const Node* n : {s.mask, s.item})
            for (const Vec2 v : {n->LocalPosition().XY(), n->Rect()->derivedPosition})
                bits.insert(bits.end(), {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)});
        return std::pair{found, bits};
    };

    const Scene tapped = build("Tapped");
    const auto byTap = run(tapped, [&](Vec2 p) { return dispatcher->Raycast(p); });
    tapped.holder->SetActive(false);
    const Scene tested = build("Tested");
    const auto oneByOne = run(tested, TestedOneByOne);
    EXPECT_EQ(byTap.first, (std::vector<std::string>{"Item", "-"}));
    EXPECT_EQ(byTap.first, oneByOne.first);
    EXPECT_EQ(byTap.second, oneByOne.second);
}

TEST_F(PointerDispatchTest, RootCanvasesFollowMovesInTheTree) {
    Node* popupRoot = Node::Create("Popups");
    popupRoot->EnsureRect();
    popupRoot->Add<Canvas>();
    int low = 0, high = 0;
    MakeButton("Low", root, {0, 0}, {200, 200}, &low);
    MakeButton("High", popupRoot, {0, 0}, {200, 200}, &high);
    Node* elsewhere = Node::Create("Elsewhere");
    Step();
    Tap(At(0, 0));
    EXPECT_EQ(high, 1);

    // Changes of activity elsewhere come and go between the moves: none may keep an old order.
    elsewhere->SetActive(false);
    popupRoot->SetSiblingIndex(0);
    Tap(At(0, 0));
    EXPECT_EQ(low, 1) << "the interface root is now later in the tree";

    elsewhere->SetActive(true);
    popupRoot->SetParent(root);
    Tap(At(0, 0));
    EXPECT_EQ(high, 2) << "a nested canvas draws with its parent, after the earlier children";

    elsewhere->SetActive(false);
    popupRoot->SetParent(nullptr);
    popupRoot->SetSiblingIndex(0);
    Tap(At(0, 0));
    EXPECT_EQ(low, 2) << "a root again, before the interface root";

    Node* holder = Node::Create("Holder");
    popupRoot->SetParent(holder);
    Tap(At(0, 0));
    EXPECT_EQ(high, 3) << "below a root made after the interface root";
    holder->SetSiblingIndex(0);
    Tap(At(0, 0));
    EXPECT_EQ(low, 3) << "a move of a node above the canvas reorders it too";
}

// Hit tests pass over branches with no raycast target: a graphic turned into one (or out of one) at any
// time, enabled, disabled, copied or destroyed, is found or passed over at the very next tap.
TEST_F(PointerDispatchTest, RaycastTargetsTurnedOnOrOffCountAtTheNextTap) {
    Box("Under", root, {0, 0}, {400, 400})->Add<Image>();
    Node* holder = Box("Holder", root, {0, 0}, {400, 400});
    Node* cover = Box("Cover", holder, {0, 0}, {400, 400});
    Image* image = cover->Add<Image>();
    image->raycastTarget = false;
    Node* copy = nullptr;
    const auto hit = [&] {
        const std::optional<RaycastResult> r = dispatcher->Raycast(At(0, 0));
        return r ? r->node->Name() : std::string("-");
    };
    const std::vector<std::tuple<const char*, std::function<void()>, const char*>> steps{
        {"off from the start", [] {}, "Under"},
        {"turned on", [&] { image->raycastTarget = true; }, "Cover"},
        {"turned off again", [&] { image->raycastTarget = false; }, "Under"},
        {"turned on while disabled", [&] {
             image->SetEnabled(false);
             image->raycastTarget = true;
         }, "Under"},
        {"enabled again", [&] { image->SetEnabled(true); }, "Cover"},
        {"turned off while its node is inactive", [&] {
             cover->SetActive(false);
             image->raycastTarget = false;
             cover->SetActive(true);
         }, "Under"},
        {"copied while off", [&] { copy = cover->Clone(holder); }, "Under"},
        {"the copy turned on", [&] { copy->Get<Image>()->raycastTarget = true; }, "Cover"},
        {"the copy destroyed", [&] { world.Destroy(copy); }, "Under"},
        {"the cover turned on, then moved away", [&] {
             image->raycastTarget = true;
             cover->SetParent(nullptr);
         }, "Under"},
        {"moved back", [&] { cover->SetParent(holder); }, "Cover"},
    };
    for (const auto& [what, change, expected] : steps) {
        change();
        Step();
        EXPECT_EQ(hit(), expected) << what;
    }
}

TEST_F(PointerDispatchTest, DragDeltasArriveInOrderAndADragClicksNothing) {
    std::vector<std::string> log;
    Node* list = Box("List", root, {0, 0}, {600, 1000});
    list->Add<Image>();
    Recorder* drag = list->Add<Recorder>();
    drag->takes = pointer_event::kBeginDrag | pointer_event::kDrag | pointer_event::kEndDrag;
    drag->tag = "list";
    drag->log = &log;
    Node* cell = Box("Cell", list, {0, 0}, {600, 200});
    cell->Add<Image>();
    Recorder* press = cell->Add<Recorder>();
    press->takes = pointer_event::kDown | pointer_event::kUp | pointer_event::kClick | pointer_event::kExit;
    press->tag = "cell";
    press->log = &log;

    // Upwards in five moves of 30, then straight back past the start, off the cell.
    Fingers().Down(0, At(0, 0));
    Step();
    const float ys[] = {30, 60, 90, 120, 150, 0, -300};
    for (float y : ys) {
        Fingers().Move(0, At(0, y));
        Step();
    }
    Fingers().Up(0, At(0, -300));
    Step();

    const std::vector<Vec2> expected{{0, 30}, {0, 30}, {0, 30}, {0, 30}, {0, 30}, {0, -150}, {0, -300}};
    EXPECT_EQ(drag->dragDeltas, expected);
    // The cell is 200 high: the finger leaves it at 120, comes back at 0 and leaves again at -300.
    const std::vector<std::string> events{"cell:down", "list:begin", "cell:up",   "list:drag", "list:drag",
                                          "list:drag", "cell:exit",  "list:drag", "list:drag", "list:drag",
                                          "cell:exit", "list:drag",  "list:end"};
    EXPECT_EQ(log, events) << "the drag takes the press from the cell: no second up, no click";
}

TEST_F(PointerDispatchTest, SmallMovesStillClickAndPressOffTheButtonDoesNot) {
    int clicks = 0;
    MakeButton("Button", root, {0, 0}, {300, 300}, &clicks);
    Drag(At(0, 0), At(5, 5), 2);
    EXPECT_EQ(clicks, 1) << "below the drag threshold a press is a tap";
    Drag(At(0, 0), At(0, 400), 3);
    EXPECT_EQ(clicks, 1) << "released off the button";
}

TEST_F(PointerDispatchTest, SelectedObjectFollowsPresses) {
    int clicks = 0;
    Button* b = MakeButton("Button", root, {0, 0}, {300, 300}, &clicks);
    Box("Backdrop", root, {0, 600}, {300, 300})->Add<Image>();
    Fingers().Down(0, At(0, 0));
    Step();
    EXPECT_EQ(dispatcher->SelectedObject(), &b->GetNode());
    Fingers().Up(0, At(0, 0));
    Step();
    EXPECT_EQ(dispatcher->SelectedObject(), &b->GetNode()) << "selection outlives the press";
    EXPECT_TRUE(dispatcher->IsPointerOverInterface());

    Tap(At(0, 600));
    EXPECT_EQ(dispatcher->SelectedObject(), nullptr) << "a press on a plain image selects nothing";
    EXPECT_TRUE(dispatcher->IsPointerOverInterface());
    Tap(At(0, -700));
    EXPECT_FALSE(dispatcher->IsPointerOverInterface());
}

}  // namespace
}  // namespace forge::eng::testing
