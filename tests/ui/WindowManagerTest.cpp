/*
 * Checks the window manager: loading, showing, hiding, closing and stacking of windows, and what
 * happens when these requests overlap or fail. Each test window has a handler tied to its type and
 * layout address, which the manager calls at each stage. Handlers and event listeners write to one
 * shared list of steps, so a test can compare the exact order of callbacks and announcements.
 * Layouts take a frame to load, and the tests use that gap to send a hide, a close or a second
 * show before the window exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "runtime/events/AEvent.h"
#include "ui/assets/AssetWait.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {
namespace {

// A function-local static, because the handlers and listeners are not made by the test and have no
// way to reach its fixture. It outlives each test, so the set-up clears it.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

std::string ContextName(Entity* context) { return context ? std::to_string(context->Id) : "none"; }

// The logic components of the test windows.
#define TEST_WINDOW(Name)                                \
    class Name final : public Entity, public IAwake<> { \
        FORGE_ENTITY(Name, Entity)                       \
    };
// Each line makes an empty component class whose type serves as the window's key. The last one
// gets no handler below, for the test of a window nobody registered.
TEST_WINDOW(TestWinA)
TEST_WINDOW(TestWinB)
TEST_WINDOW(TestWinPop)
TEST_WINDOW(TestWinBroken)
TEST_WINDOW(TestWinFlaky)
TEST_WINDOW(TestWinBadLayer)
TEST_WINDOW(TestWinUnregistered)
#undef TEST_WINDOW

bool& FlakyFails() {
    // Shared by the flaky handler and its test, and kept between tests, so the set-up turns it off
    // again.
    static bool fails = false;
    return fails;
}

// A handler that records its steps as "<tag>:<step>".
template <class W>
class RecordingHandler : public IAUIEventHandler {
public:
    virtual const char* Tag() const = 0;
    virtual UIWindowType Layer() const { return UIWindowType::Normal; }
    // The layer written here decides which root the layout goes under, so a value without a root
    // makes the load fail.
    void OnInitWindowData(UIWindow* w) override {
        Steps().push_back(std::string(Tag()) + ":init");
        w->WindowType = Layer();
    }
    // Adds the logic component to the window's record. Until this has run, the typed lookup by
    // window class finds nothing.
    void OnInitComponent(UIWindow* w) override {
        Steps().push_back(std::string(Tag()) + ":component");
        w->AddComponent<W>();
    }
    void OnRegisterUIEvent(UIWindow*) override { Steps().push_back(std::string(Tag()) + ":register"); }
    void OnShowWindow(UIWindow*, Entity* context) override {
        Steps().push_back(std::string(Tag()) + ":show " + ContextName(context));
    }
    void OnHideWindow(UIWindow*) override { Steps().push_back(std::string(Tag()) + ":hide"); }
    void BeforeUnload(UIWindow*) override { Steps().push_back(std::string(Tag()) + ":unload"); }
};

// The registration macro ties the handler to a window type and layout address and leaves the class
// body open; the lines after it fill and close it. Overrides for a single handler go in the
// trailing arguments.
#define TEST_HANDLER(Handler, Window, Path, TagText, ...)                                                        \
    FORGE_CLASS(Handler, (::forge::AUIEventAttribute(&Window::StaticType(), Path)), RecordingHandler<Window>) \
        const char* Tag() const override { return TagText; }                                                  \
        __VA_ARGS__                                                                                           \
    };
// The handlers differ only where a test needs it: the pop-up goes to another layer, one names
// layer 7 although the roots end at 4, and the flaky one can fail on demand.
TEST_HANDLER(TestWinAEventHandler, TestWinA, "UI_TestA", "A")
TEST_HANDLER(TestWinBEventHandler, TestWinB, "UI_TestB", "B")
TEST_HANDLER(TestWinPopEventHandler, TestWinPop, "UI_TestPop", "Pop",
             UIWindowType Layer() const override { return UIWindowType::PopUp; })
TEST_HANDLER(TestWinBrokenEventHandler, TestWinBroken, "UI_TestBroken", "Broken")
TEST_HANDLER(TestWinBadLayerEventHandler, TestWinBadLayer, "UI_TestBadLayer", "Bad",
             UIWindowType Layer() const override { return static_cast<UIWindowType>(7); })
TEST_HANDLER(TestWinFlakyEventHandler, TestWinFlaky, "UI_TestFlaky", "Flaky",
             void OnInitComponent(UIWindow* w) override {
                 // Thrown before the base version runs, so a failing build neither records the
                 // component step nor adds the component.
                 if (FlakyFails()) throw InvalidOperationException("flaky window fails to build");
                 RecordingHandler<TestWinFlaky>::OnInitComponent(w);
             })
#undef TEST_HANDLER

FORGE_EVENT(ShowWindowEventTestRecord, SceneType::Client, ShowWindowEvent) {
    // Announcements go into the same list as the handler steps, which makes their order relative
    // to each other testable.
    Steps().push_back("event show " + a.data->WindowId->shortName);
    co_return;
}
FORGE_EVENT(HideWindowEventTestRecord, SceneType::Client, HideWindowEvent) {
    Steps().push_back("event hide " + a.data->WindowId->shortName);
    co_return;
}
FORGE_EVENT(CloseWindowEventTestRecord, SceneType::Client, CloseWindowEvent) {
    Steps().push_back("event close " + a.data->WindowId->shortName);
    co_return;
}

using UI = UIComponentSystem;
using Lines = std::vector<std::string>;

class WindowManagerTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        // Done after the base set-up, so that each test begins with an empty list whatever
        // start-up did.
        Steps().clear();
        FlakyFails() = false;
    }
    eng::Node* Layout(WindowKey key) {
        // Both meanings of the name are used here: before "::" the lookup skips functions and
        // finds the alias for the system class, while the call reaches the fixture's accessor for
        // the component.
        UIWindow* w = UI::GetWindow(UI(), key);
        return w ? w->UITransform() : nullptr;
    }
    std::vector<eng::Node*> ChildrenOf(const char* path) { return Find(path)->Children(); }
};

TEST_F(WindowManagerTest, ADoubleShowLoadsOnceAndOpensOnceWithTheFirstContext) {
    Ref<Entity> first = Client()->AddChild<Entity>();
    Ref<Entity> second = Client()->AddChild<Entity>();
    // The first show stops at the layout load, so everything up to the wait below happens while
    // the window is still loading.
    CoTask<> a = UI::ShowWindow<TestWinA>(UI(), first.get());
    CoTask<> b = UI::ShowWindow<TestWinA>(UI(), second.get());
    EXPECT_TRUE(b.IsCompleted()) << "the second request finishes at once";
    EXPECT_EQ(UI::GetWindow<TestWinA>(UI()), nullptr) << "no logic component while loading";
    EXPECT_FALSE(UI::IsWindowInVisible<TestWinA>(UI()));
    Await(std::move(a));
    // The show step carries the first entity's id: the second request neither replaced the context
    // nor opened the window again.
    EXPECT_EQ(Steps(), (Lines{"A:init", "A:component", "A:register", "A:show " + ContextName(first.get()),
                              "event show TestWinA"}));
    EXPECT_EQ(UI()->allWindows.Count(), 1u);
    EXPECT_EQ(Assets().InstanceCount(), 1u);
    EXPECT_NE(UI::GetWindow<TestWinA>(UI()), nullptr);
    EXPECT_TRUE(UI::IsWindowInVisible<TestWinA>(UI()));

    Steps().clear();
    CoTask<> again = UI::ShowWindow<TestWinA>(UI(), second.get());
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(Steps().empty()) << "a visible window changes nothing, even with another context";
}

TEST_F(WindowManagerTest, AHideDuringTheLoadLeavesTheWindowHidden) {
    CoTask<> show = UI::ShowWindow<TestWinA>(UI());
    // The window has no layout to hide yet, so the request can only change what the load does when
    // it ends.
    UI::HideWindow<TestWinA>(UI());
    Await(std::move(show));
    EXPECT_EQ(Steps(), (Lines{"A:init", "A:component", "A:register"})) << "loaded, not shown, nothing announced";
    EXPECT_FALSE(UI::IsWindowInVisible<TestWinA>(UI()));
    // The layout is kept although it was never shown, which lets the next show do without the
    // init, component and register steps.
    ASSERT_NE(Layout(&TestWinA::StaticType()), nullptr);
    EXPECT_FALSE(Layout(&TestWinA::StaticType())->ActiveSelf());

    Steps().clear();
    Await(UI::ShowWindow<TestWinA>(UI()));
    EXPECT_EQ(Steps(), (Lines{"A:show none", "event show TestWinA"})) << "the next show skips the load";
    EXPECT_TRUE(Layout(&TestWinA::StaticType())->ActiveSelf());

    // Show, hide and show again while loading: the last request wins.
    Steps().clear();
    CoTask<> b = UI::ShowWindow<TestWinB>(UI());
    UI::HideWindow<TestWinB>(UI());
    Await(UI::ShowWindow<TestWinB>(UI()));
    // Both shows are awaited, so the check does not depend on which of the two tasks finishes
    // last.
    Await(std::move(b));
    EXPECT_TRUE(UI::IsWindowInVisible<TestWinB>(UI()));
}

TEST_F(WindowManagerTest, HideAndCloseAnnounceAndCloseThenShowMakesANewWindow) {
    Await(UI::ShowWindow<TestWinA>(UI()));
    // The record is held across the close, so it can be asked whether it was disposed and compared
    // with its successor.
    Ref<UIWindow> record = UI::GetWindow(UI(), &TestWinA::StaticType());
    Steps().clear();
    UI::HideWindow<TestWinA>(UI());
    UI::HideWindow<TestWinA>(UI());  // hidden already
    UI::HideWindow<TestWinB>(UI());  // never shown
    UI::CloseWindow<TestWinB>(UI());
    // One hide out of the four calls leaves a trace; hiding twice, or hiding and closing a window
    // that was never shown, is silent.
    EXPECT_EQ(Steps(), (Lines{"A:hide", "event hide TestWinA"}));
    EXPECT_FALSE(Layout(&TestWinA::StaticType())->ActiveSelf()) << "hidden windows stay loaded, inactive";

    Await(UI::ShowWindow<TestWinA>(UI()));
    Steps().clear();
    eng::Ref<eng::Node> layout = Layout(&TestWinA::StaticType());
    UI::CloseWindow<TestWinA>(UI());
    // Closing a visible window hides it first, with the usual announcement, and unloads it
    // afterwards, so the handler still gets its hide step.
    EXPECT_EQ(Steps(), (Lines{"A:hide", "event hide TestWinA", "A:unload", "event close TestWinA"}));
    EXPECT_TRUE(record->IsDisposed());
    EXPECT_FALSE(layout) << "the layout instance is released";
    EXPECT_EQ(UI::GetWindow<TestWinA>(UI()), nullptr);

    Steps().clear();
    Await(UI::ShowWindow<TestWinA>(UI()));
    // The full sequence from init onwards shows that nothing of the closed window was reused.
    EXPECT_EQ(Steps(), (Lines{"A:init", "A:component", "A:register", "A:show none", "event show TestWinA"}));
    EXPECT_NE(UI::GetWindow(UI(), &TestWinA::StaticType()), record.get());
}

TEST_F(WindowManagerTest, WindowsStackOnTheirLayersAndKeepTheirPlaceWhenShownAgain) {
    Await(UI::ShowWindow<TestWinA>(UI()));
    Await(UI::ShowWindow<TestWinPop>(UI()));
    Await(UI::ShowWindow<TestWinB>(UI()));
    eng::Node* a = Layout(&TestWinA::StaticType());
    eng::Node* b = Layout(&TestWinB::StaticType());
    eng::Node* pop = Layout(&TestWinPop::StaticType());
    // The pop-up was loaded between the two but sits under another root, so it does not affect
    // their order.
    EXPECT_EQ(ChildrenOf("Global/UIRoot/NormalRoot"), (std::vector<eng::Node*>{a, b})) << "a later load draws above";
    EXPECT_EQ(ChildrenOf("Global/UIRoot/PopupRoot"), std::vector<eng::Node*>{pop});
    EXPECT_EQ(a->LocalScale(), eng::Vec3(1, 1, 1));

    UI::HideWindow<TestWinA>(UI());
    Await(UI::ShowWindow<TestWinA>(UI()));
    // Showing a loaded window again does not move it to the end; otherwise the order would now be
    // b, a.
    EXPECT_EQ(ChildrenOf("Global/UIRoot/NormalRoot"), (std::vector<eng::Node*>{a, b}));

    // The five layers are the five roots, in the order the interface draws them.
    const char* roots[] = {"UnderRoot", "NormalRoot", "FixedRoot", "PopupRoot", "OtherRoot"};
    for (int layer = 0; layer < 5; ++layer) {
        // The number of the layer is also the position of its root among its siblings: layer 3,
        // for example, is PopupRoot at index 3.
        EXPECT_EQ(UI::GetTargetRoot(UI(), static_cast<UIWindowType>(layer)),
                  Find(std::string("Global/UIRoot/") + roots[layer]));
        EXPECT_EQ(Find(std::string("Global/UIRoot/") + roots[layer])->SiblingIndex(), layer);
    }
    // Written as a try block because the name of the rejected parameter is checked too. The
    // failure line is reached only if nothing was thrown.
    try {
        UI::GetTargetRoot(UI(), static_cast<UIWindowType>(5));
        ADD_FAILURE() << "no sixth layer";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "windowType");
    }
}

TEST_F(WindowManagerTest, AWindowWhoseLoadFailedCanBeShownLater) {
    FlakyFails() = true;
    EXPECT_THROW(Await(UI::ShowWindow<TestWinFlaky>(UI())), InvalidOperationException);
    EXPECT_EQ(UI::GetWindow(UI(), &TestWinFlaky::StaticType()), nullptr) << "the failed record is forgotten";
    EXPECT_EQ(Assets().InstanceCount(), 0u) << "and its instance released";
    FlakyFails() = false;
    Await(UI::ShowWindow<TestWinFlaky>(UI()));
    EXPECT_TRUE(UI::IsWindowInVisible<TestWinFlaky>(UI()));

    // A layout that cannot be instantiated, and a bad layer, fail every time without sticking.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(Await(UI::ShowWindow<TestWinBroken>(UI())), AssetLoadException);
        // A failed record left behind would make the second attempt find a window and not load
        // again, so the second throw depends on this being null.
        EXPECT_EQ(UI::GetWindow(UI(), &TestWinBroken::StaticType()), nullptr);
        EXPECT_THROW(Await(UI::ShowWindow<TestWinBadLayer>(UI())), ArgumentOutOfRangeException);
        EXPECT_EQ(UI::GetWindow(UI(), &TestWinBadLayer::StaticType()), nullptr);
    }
    EXPECT_THROW(Await(UI::ShowWindow<TestWinUnregistered>(UI())), InvalidOperationException);
    // The one record is the flaky window shown above; the failed and unregistered ones have left
    // none.
    EXPECT_EQ(UI()->allWindows.Count(), 1u) << "nothing is made for an unregistered window";
}

TEST_F(WindowManagerTest, UnloadingDuringTheLoadReleasesTheLateInstance) {
    CoTask<> show = UI::ShowWindow<TestWinA>(UI());
    // The record goes while its layout is still loading. The pending show must notice this when
    // the load ends and give the instance back, without failing.
    UI::CloseWindow<TestWinA>(UI());
    Await(std::move(show));
    EXPECT_EQ(UI::GetWindow(UI(), &TestWinA::StaticType()), nullptr);
    EXPECT_EQ(Assets().InstanceCount(), 0u);
    Await(UI::ShowWindow<TestWinA>(UI()));
    EXPECT_TRUE(UI::IsWindowInVisible<TestWinA>(UI()));
}

TEST_F(WindowManagerTest, DisposingTheManagerUnloadsEveryWindowSilently) {
    Await(UI::ShowWindow<TestWinA>(UI()));
    Await(UI::ShowWindow<TestWinB>(UI()));
    // One window is left visible and one hidden, as disposal has to unload both.
    UI::HideWindow<TestWinB>(UI());
    Steps().clear();
    UI()->Dispose();
    // Unlike a close, disposal skips the hide step even for the visible window.
    EXPECT_EQ(Steps(), (Lines{"A:unload", "B:unload"})) << "before-unload for hidden windows too, no events";
    EXPECT_EQ(Assets().InstanceCount(), 0u);
}

}  // namespace
}  // namespace forge
