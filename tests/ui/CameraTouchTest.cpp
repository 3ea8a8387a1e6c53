#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/events/AEvent.h"
#include "tests/common/UiFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/camera/TouchComponent.h"
#include "ui/camera/TriggerEnter2DBinder.h"
#include "ui/helper/UIButton.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/window/IAUIEventHandler.h"

namespace forge {
namespace {

struct Heard {
    std::vector<std::string> taps;  // "<tag> <entity id>"
    int fingerDowns = 0;
    int panelHides = 0;
};
Heard& Record() {
    static Heard heard;
    return heard;
}

FORGE_EVENT(TestRayClickRecorder, SceneType::Client, RayClickEvent) {
    Record().taps.push_back(a.tag + " " + std::to_string(a.entity->Id));
    co_return;
}
FORGE_EVENT(TestFingerDownRecorder, SceneType::Client, TouchFingerDownEvent) {
    ++Record().fingerDowns;
    co_return;
}
FORGE_EVENT(TestPanelHideRecorder, SceneType::Client, HideForgingTableUpgradeInfoEvent) {
    ++Record().panelHides;
    co_return;
}

class TestPickup final : public Entity, public IAwake<> {
    FORGE_ENTITY(TestPickup, Entity)
};

// Two windows that cover the world and lock panning while they show.
#define TEST_COVER_WINDOW(Name, Path)                                                                    \
    class Name final : public Entity, public IAwake<> {                                                 \
        FORGE_ENTITY(Name, Entity)                                                                       \
    };                                                                                                   \
    FORGE_UI_WINDOW_HANDLER(Name##EventHandler, Name, Path)                                              \
        void OnInitWindowData(UIWindow* w) override { w->WindowType = UIWindowType::PopUp; }             \
        void OnInitComponent(UIWindow* w) override { w->AddComponent<Name>(); }                          \
        void OnRegisterUIEvent(UIWindow*) override {}                                                    \
        void OnShowWindow(UIWindow* w, Entity*) override { CameraHelper::SetCanMove(w->GetComponent<Name>(), false); } \
        void OnHideWindow(UIWindow*) override {}                                                         \
        void BeforeUnload(UIWindow*) override {}                                                         \
    };
TEST_COVER_WINDOW(TestCoverWindow, "UI_TestCover")
TEST_COVER_WINDOW(TestCoverWindow2, "UI_TestCover2")
#undef TEST_COVER_WINDOW

class CameraTouchTest : public test::UiTest {
protected:
    int LatencyFrames() const override { return 0; }

    void SetUp() override {
        test::UiTest::SetUp();
        Record() = {};
        eng::AssetHandle world = Assets().LoadScene("Test_World", eng::SceneLoadMode::Additive);
        ASSERT_EQ(world.Status(), eng::AssetStatus::Succeeded) << world.Error();
        Step();
        cameras_ = Client()->AddComponent<CameraComponent>();
        ASSERT_TRUE(cameras_->mainCamera);
        move_ = cameras_->mainCamera->GetNode().Get<CameraTouchMove>();
        cask_ = Client()->AddChild<TestPickup>();
        for (const char* path : {"Cask", "Clock", "OffLayerCask"})
            ViewObjectEntityIdComponentSystem::Set(Find(path)->Get<ViewObjectEntityIdComponent>(), cask_.get());
    }

    eng::Vec2 ScreenOf(const char* path) {
        const eng::Vec3 s = cameras_->mainCamera->WorldToScreenPoint(Find(path)->Position());
        return {s.x, s.y};
    }
    void Show(WindowKey key) { Await(UIComponentSystem::ShowWindow(UI(), key)); }
    eng::Vec3 CameraPosition() { return cameras_->mainCamera->GetNode().Position(); }

    CameraComponent* cameras_ = nullptr;
    CameraTouchMove* move_ = nullptr;
    Ref<TestPickup> cask_;
};

TEST_F(CameraTouchTest, ATapPicksOnlyPickupsOnTheInteractionLayerAndOpenWindowsBlockIt) {
    Client()->AddComponent<TouchComponent>();
    const std::string cask = "桶钱 " + std::to_string(cask_->Id);
    driver_->Tap(ScreenOf("Cask"));
    driver_->Tap(ScreenOf("OffLayerCask"));
    driver_->Tap(ScreenOf("Clock"));
    EXPECT_EQ(Record().taps, (std::vector<std::string>{cask, "场景内时钟 " + std::to_string(cask_->Id)}));
    EXPECT_EQ(Record().panelHides, 3) << "a tap with nothing selected hides the upgrade panel";

    Record().taps.clear();
    Show(&TestCoverWindow::StaticType());
    driver_->Tap(ScreenOf("Cask"));
    EXPECT_TRUE(Record().taps.empty()) << "an open window covers the world";
    UIComponentSystem::HideWindow<TestCoverWindow>(UI());
    driver_->Tap(ScreenOf("Cask"));
    EXPECT_EQ(Record().taps, std::vector<std::string>{cask});

    // A pickup whose entity is gone does nothing.
    Record().taps.clear();
    cask_->Dispose();
    driver_->Tap(ScreenOf("Cask"));
    EXPECT_TRUE(Record().taps.empty());
}

TEST_F(CameraTouchTest, AWindowShownBeforeTheTouchComponentStillBlocks) {
    Show(&TestCoverWindow::StaticType());
    Client()->AddComponent<TouchComponent>();
    driver_->Tap(ScreenOf("Cask"));
    EXPECT_TRUE(Record().taps.empty());
    UIComponentSystem::HideWindow<TestCoverWindow>(UI());
    driver_->Tap(ScreenOf("Cask"));
    EXPECT_EQ(Record().taps.size(), 1u);
}

TEST_F(CameraTouchTest, APanFollowsTheFirstFingerAndStopsAtItsBounds) {
    Client()->AddComponent<TouchComponent>();
    // Bounds (absolute): x -5..5, y -8..0 around the start (0, 0, -10).
    ASSERT_NE(move_->InstanceData(), nullptr);
    EXPECT_EQ(CameraPosition(), (eng::Vec3{0, 0, -10}));

    // A drag across the whole screen width to the left would move the camera 10 to the right: it stops at 5.
    driver_->Drag({1000, 960}, {0, 960}, 10);
    EXPECT_FLOAT_EQ(move_->CameraTargetPos().x, 5.0f);
    Step(200);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 0.01f) << "released, the camera eases to the bound";

    // A second finger neither starts nor moves a pan, though its touch still counts as activity.
    const eng::Vec3 target = move_->CameraTargetPos();
    const int downs = Record().fingerDowns;
    eng::Fingers().Down(1, {500, 500});
    Step();
    eng::Fingers().Move(1, {100, 1500});
    Step();
    eng::Fingers().Up(1, {100, 1500});
    Step();
    EXPECT_EQ(move_->CameraTargetPos(), target);
    EXPECT_EQ(Record().fingerDowns, downs + 1);

    // A vertical drag pans along y only; with a zero horizontal direction, horizontal drags do nothing.
    auto data = std::make_shared<TouchMoveData>(*move_->InstanceData());
    data->xDirection = {0, 0, 0};
    move_->SetData(data);
    driver_->Drag({540, 1000}, {100, 1500}, 10);
    EXPECT_FLOAT_EQ(move_->CameraTargetPos().x, data->startPosition.x);
    EXPECT_LT(move_->CameraTargetPos().y, 0.0f);
    EXPECT_GE(move_->CameraTargetPos().y, -8.0f);
}

// A scroll over the world (the mouse wheel) pans as a drag of the same length would, from where the camera is
// headed, up to the same bounds; it is no touch, and a window that covers the world keeps the camera still.
TEST_F(CameraTouchTest, AScrollOverTheWorldPansAsTheSameDragWould) {
    Client()->AddComponent<TouchComponent>();
    // A quarter of the screen's width to the left: 2.5 to the right (a whole width is 10).
    const eng::ScrollEvent quarterLeft{{540, 960}, {-270, 0}};
    eng::Fingers().Scroll(quarterLeft);
    Step();
    EXPECT_FLOAT_EQ(move_->CameraTargetPos().x, 2.5f);
    eng::Fingers().Scroll(quarterLeft);
    eng::Fingers().Scroll(quarterLeft);
    Step();
    EXPECT_FLOAT_EQ(move_->CameraTargetPos().x, 5.0f) << "scrolls add up, to the bound";
    Step(200);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 0.01f);
    EXPECT_EQ(Record().fingerDowns, 0);
    EXPECT_EQ(Record().panelHides, 0) << "no tap on the world";

    Show(&TestCoverWindow::StaticType());
    eng::Fingers().Scroll({{540, 960}, {270, 0}});
    Step();
    EXPECT_FLOAT_EQ(move_->CameraTargetPos().x, 5.0f);
}

TEST_F(CameraTouchTest, NestedWindowsKeepPanningLockedUntilTheLastCloses) {
    Show(&TestCoverWindow::StaticType());
    Show(&TestCoverWindow2::StaticType());
    EXPECT_FALSE(move_->CanMove());
    UIComponentSystem::HideWindow<TestCoverWindow2>(UI());
    EXPECT_FALSE(move_->CanMove()) << "the window below still covers the world";
    driver_->Drag({1000, 960}, {500, 960}, 5);
    EXPECT_EQ(move_->CameraTargetPos().x, 0.0f);

    // Its own unlock, then the hide: neither leaves a lock behind nor lifts another's.
    CameraHelper::SetCanMove(UIComponentSystem::GetWindow<TestCoverWindow>(UI()), true);
    UIComponentSystem::HideWindow<TestCoverWindow>(UI());
    EXPECT_TRUE(move_->CanMove());
    driver_->Drag({1000, 960}, {500, 960}, 5);
    EXPECT_GT(move_->CameraTargetPos().x, 0.0f);
}

// A drag that starts on the screen's interface (a button, a list, whether or not its window locks panning)
// is the interface's: the world behind it stays put. One that starts on the world, or on a button of the
// world's own canvas, pans, even when it goes on over the interface; and a pan is no tap: the world's button
// that moved along under the finger neither clicks nor takes the release.
TEST_F(CameraTouchTest, ADragThatStartsOnTheScreensInterfacePansNothing) {
    auto box = [](const char* name, eng::Node* parent, eng::Vec2 centre, eng::Vec2 size) {
        eng::Node* n = eng::Node::Create(name, parent);
        n->EnsureRect() = {.anchoredPosition = centre, .sizeDelta = size};
        n->Add<eng::Image>();
        return n;
    };
    eng::Node* screen = Find("Global/UIRoot/PopupRoot");
    box("Button", screen, {0, 600}, {300, 200})->Add<eng::Button>();
    eng::Node* list = box("List", screen, {0, -500}, {600, 400});
    list->Add<eng::RectMask2D>();
    auto* scroll = list->Add<eng::ScrollRect>();
    scroll->content = box("Content", list, {0, 0}, {600, 2000});
    eng::Node* worldCanvas = eng::Node::Create("3DCanvas");
    worldCanvas->EnsureRect().sizeDelta = {20, 20};
    worldCanvas->Add<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    worldCanvas->SetPosition({0, 0, 0});  // where the screen's layout put it while it was still an overlay
    eng::Node* sign = box("UnlockSign", worldCanvas, {0, 0}, {2, 2});
    std::vector<std::string> signHeard;
    sign->Add<eng::Button>()->onClick.AddListener([&] { signHeard.push_back("click"); });
    auto* press = sign->Add<UIButton>();
    press->pointUpAction.push_back([&] { signHeard.push_back("up"); });
    press->pointCancelAction.push_back([&] { signHeard.push_back("cancel"); });
    Step();

    // Screen points at the camera's start: the world canvas's button lies at the screen's centre.
    const struct {
        const char* from;
        eng::Vec2 at;
        bool pans;
    } cases[] = {
        {"a button of the screen", {540, 1560}, false},
        {"a list of the screen", {540, 460}, false},
        {"a button of the world", {540, 960}, true},
        {"the world", {540, 1250}, true},
        {"the world, on over a button of the screen", {900, 1560}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        move_->SetOriginData();
        driver_->Drag(c.at, c.at - eng::Vec2{400, 0}, 8);
        EXPECT_EQ(move_->CameraTargetPos().x > 0.0f, c.pans) << move_->CameraTargetPos().x;
    }
    EXPECT_EQ(signHeard, std::vector<std::string>{"cancel"}) << "the pan that started on the world's button";

    // A pan there and back ends with the world where it was and the button under the finger again.
    signHeard.clear();
    move_->SetOriginData();
    Step(200);
    const eng::Vec2 onSign{540, 960};
    eng::Fingers().Down(0, onSign);
    Step();
    for (const float x : {-100.0f, -300.0f, -100.0f, 0.0f}) {
        eng::Fingers().Move(0, onSign + eng::Vec2{x, 0});
        Step();
    }
    Step(200);
    eng::Fingers().Up(0, onSign);
    Step();
    EXPECT_EQ(signHeard, std::vector<std::string>{"cancel"}) << "a pan there and back";

    signHeard.clear();
    driver_->Tap(onSign);
    EXPECT_EQ(signHeard, (std::vector<std::string>{"up", "click"})) << "a tap on it";
}

TEST_F(CameraTouchTest, MoveToBottomAimsAtTheMiddleOfTheLowerBound) {
    CameraHelper::MoveToBottom(Client(), 0.3f);
    EXPECT_EQ(move_->CameraTargetPos(), (eng::Vec3{0, -8, -10}));
    Step(30);
    EXPECT_NEAR(CameraPosition().y, -8.0f, 0.01f);
}

TEST_F(CameraTouchTest, ClampKeepsNanAndLetsAnInvertedRangeFavourItsUpperBound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const eng::Vec3 out = CameraTouchMove::Clamp({nan, -3, 7}, {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(std::isnan(out.x));
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 1.0f) << "above an inverted range's lower bound, the upper bound wins";
}

TEST_F(CameraTouchTest, TriggerBinderForwardsOnlyItsLayer) {
    eng::Node* rack = eng::Node::Create("Rack");
    rack->Add<eng::BoxCollider2D>()->SetTrigger(true);
    auto* binder = rack->Add<TriggerEnter2DBinder>();
    binder->TargetLayerName = "运输传送带的物体";
    std::vector<std::string> entered;
    binder->TriggerEnterAction = [&](eng::Collider2D& c) { entered.push_back(c.GetNode().Name()); };
    for (const char* name : {"Item", "Stranger"}) {
        eng::Node* n = eng::Node::Create(name);
        if (std::string(name) == "Item") n->SetLayer(eng::NameToLayer("运输传送带的物体"));
        n->Add<eng::Rigidbody2D>();
        n->Add<eng::BoxCollider2D>();
    }
    Step(3);
    EXPECT_EQ(entered, std::vector<std::string>{"Item"});
}

}  // namespace
}  // namespace forge
