// The casks and clocks of a whole game: once their gates open they spawn in the first world, a tap on one
// (or on the main screen's shortcut) opens its window, and each claim there pays once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "boosts/PickupViews.h"
#include "boosts/PickupWindows.h"
#include "game/model/FeatureComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/views/WorldViews.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/common/ScreenRect.h"
#include "tests/e2e/GameSessionFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class PickupsInWorldTest : public test::GameSessionTest {
protected:
    void SetUp() override {
        OpenGame(5);
        if (HasFatalFailure()) return;
        DismissUnlockWindow();
        // Not the tutorial's test.
        FinishTutorial();
        world_ = game_->GetComponent<WorldComponent>()->currentWorld.get();
        ASSERT_NE(world_, nullptr);
    }
    // A tap on the screen point of a pickup's object.
    void TapOn(eng::Node* object) {
        eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
        ASSERT_NE(camera, nullptr);
        const eng::Vec3 at = camera->WorldToScreenPoint(object->Position());
        Driver().Tap({at.x, at.y});
    }

    // The player sees a pickup by its picture: a sprite drawn on or under its object.
    static bool ShowsPicture(const eng::Node* object) {
        const auto* renderer = object ? object->GetInChildren<eng::SpriteRenderer>() : nullptr;
        return renderer && renderer->sprite && renderer->IsActiveAndEnabled();
    }

    bool Shown(const std::string& path) {
        eng::Node* n = eng::World::Current().Find(path);
        return n && n->ActiveInHierarchy();
    }
    bool Tappable(const std::string& path) {
        eng::Node* n = eng::World::Current().Find(path);
        auto* b = n ? n->Get<eng::Button>() : nullptr;
        return b && n->ActiveInHierarchy() && b->IsInteractable();
    }
    const std::string kCaskWindow = "Global/UIRoot/NormalRoot/UI_CaskMoney/Panel/Bg/";
    const std::string kClockWindow = "Global/UIRoot/NormalRoot/UI_ClockInEnvironment/Panel/Bg/";
    const std::string kMainScreen = "Global/UIRoot/NormalRoot/UI_Main/Panel/LeftGroup/";

    World* world_ = nullptr;
};

TEST_F(PickupsInWorldTest, ATapOnACaskAndOnAClockOpensTheirWindowsAndEachClaimPaysOnce) {
    auto* casks = world_->GetComponent<CaskCurrencyInEnvironmentComponent>();
    CaskCurrencyInEnvironmentInfo* money = CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, CaskCurrencyType::Money);
    ClockInEnvironmentComponent* clocks = world_->GetComponent<ClockInEnvironmentComponent>();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(clocks, nullptr);
    // The gates open as the tables' levels would open them.
    money->GetComponent<FeatureComponent>()->unlock = true;
    clocks->GetComponent<FeatureComponent>()->unlock = true;
    CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(money);
    ClockInEnvironmentComponentSystem::CheckStartSpawnTimer(clocks);
    auto* ui = game_->GetComponent<UIComponent>();
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(world_);

    auto caskPlaced = [&] {
        if (money->caskCurrencyInEnvironments.empty()) return false;
        auto* view = money->caskCurrencyInEnvironments.front()->GetComponent<CaskCurrencyInEnvironmentViewComponent>();
        return view && view->templateObjTransform;
    };
    ASSERT_TRUE(PlayUntil(caskPlaced, 100));
    EXPECT_TRUE(money->isFirstTime);
    double before = wallet->money;
    Ref<CaskCurrencyInEnvironment> cask = money->caskCurrencyInEnvironments.front();
    eng::Node* caskObject =
        cask->GetComponent<CaskCurrencyInEnvironmentViewComponent>()->templateObjTransform.Get();
    EXPECT_TRUE(ShowsPicture(caskObject)) << "a cask the player can see";
    TapOn(caskObject);
    ASSERT_TRUE(PlayUntil([&] { return Shown(kCaskWindow + "E_FirstTime"); }, 2));
    EXPECT_FALSE(cask->IsDisposed()) << "the cask floats until its window closes";
    Driver().Click(kCaskWindow + "E_FirstTime");
    EXPECT_TRUE(cask->IsDisposed());
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UICaskMoney>(ui));
    EXPECT_FALSE(money->isFirstTime);
    const double paid = wallet->money - before;
    EXPECT_GT(paid, 0);
    EXPECT_NE(money->spawnTimerId, 0) << "the next cask is on its way";
    Driver().Step(10);
    EXPECT_LE(wallet->money - before, paid * 1.01 + 1000) << "paid once";

    // The next cask, by the main screen's shortcut and a rewarded ad: the bigger reward, once.
    ASSERT_TRUE(PlayUntil([&] { return caskPlaced() && Shown(kMainScreen + "E_CaskMoneyButton"); }, 100));
    cask = money->caskCurrencyInEnvironments.front();
    Driver().Click(kMainScreen + "E_CaskMoneyButton");
    ASSERT_TRUE(PlayUntil([&] { return Shown(kCaskWindow + "E_Ad"); }, 2));
    before = wallet->money;
    Driver().Click(kCaskWindow + "E_Ad");
    ASSERT_TRUE(PlayUntil([&] { return cask->IsDisposed(); }, 40));
    const double adPaid = wallet->money - before;
    EXPECT_GT(adPaid, paid) << "the bigger reward";
    Driver().Step(10);
    EXPECT_LE(wallet->money - before, adPaid * 1.01 + 1000) << "paid once";
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UICaskMoney>(ui));

    // A clock: free the first time; the boost's end offers the extension, which is declined.
    auto clockPlaced = [&] {
        if (clocks->clockInEnvironments.empty()) return false;
        auto* view = clocks->clockInEnvironments.front()->GetComponent<ClockInEnvironmentViewComponent>();
        return view && view->templateObjTransform;
    };
    ASSERT_TRUE(PlayUntil(clockPlaced, 200));
    Ref<ClockInEnvironment> clock = clocks->clockInEnvironments.front();
    eng::Node* clockObject =
        clock->GetComponent<ClockInEnvironmentViewComponent>()->templateObjTransform.Get();
    EXPECT_TRUE(ShowsPicture(clockObject)) << "a clock the player can see";
    TapOn(clockObject);
    Driver().Step();
    EXPECT_TRUE(clock->IsDisposed()) << "a tapped clock leaves the world at once";
    ASSERT_TRUE(PlayUntil([&] { return Shown(kClockWindow + "E_FirstTime"); }, 2));
    Driver().Click(kClockWindow + "E_FirstTime");
    EXPECT_FALSE(clocks->isFirstTime);
    EXPECT_FLOAT_EQ(clocks->actionRestTime, 60000.0f);
    EXPECT_FLOAT_EQ(ClockInEnvironmentComponentSystem::GetMulValue(clocks), 0.5f);
    ASSERT_TRUE(PlayUntil([&] { return Shown(kClockWindow + "E_DescContinuance"); }, 70)) << "the extension offer";
    EXPECT_TRUE(clocks->isContinuance);
    ASSERT_TRUE(PlayUntil([&] { return Tappable(kClockWindow + "E_NoThanks"); }, 4));
    Driver().Click(kClockWindow + "E_NoThanks");
    EXPECT_FALSE(clocks->isContinuance);
    EXPECT_FALSE(ClockInEnvironmentComponentSystem::HasActionRestTime(clocks));
    EXPECT_NE(clocks->spawnTimerId, 0) << "the next clock cycle";
}

// Two casks that say the same point, as a game saved with a cask on point 0 and the next one a second away
// leaves them: at the next start that one spawns before the world's view has its points, so it says point 0
// too. At the start after, the view places them on points of their own, and neither point is handed out
// again while they float.
TEST_F(PickupsInWorldTest, CasksThatSayTheSamePointAreRestoredOnPointsOfTheirOwn) {
    auto moneyOf = [&] {
        World* world = game_->GetComponent<WorldComponent>()->currentWorld.get();
        return CaskCurrencyInEnvironmentComponentSystem::GetInfo(
            world->GetComponent<CaskCurrencyInEnvironmentComponent>(), CaskCurrencyType::Money);
    };
    CaskCurrencyInEnvironmentInfo* money = moneyOf();
    ASSERT_NE(money, nullptr);
    money->GetComponent<FeatureComponent>()->unlock = true;
    CaskCurrencyInEnvironmentInfoSystem::SpawnFinish(money);
    CaskCurrencyInEnvironmentInfoSystem::SpawnFinish(money);
    ASSERT_EQ(money->caskCurrencyInEnvironments.size(), 2u);
    for (const auto& cask : money->caskCurrencyInEnvironments) cask->pointIndex = 0;
    session_.reset();

    OpenGame(5);
    ASSERT_FALSE(HasFatalFailure());
    money = moneyOf();
    ASSERT_EQ(money->caskCurrencyInEnvironments.size(), 2u);
    std::vector<int32_t> points;
    for (const auto& cask : money->caskCurrencyInEnvironments) points.push_back(cask->pointIndex);
    EXPECT_NE(points[0], points[1]);
    for (int32_t point : points) {
        EXPECT_EQ(
            std::count(money->cacheSpawnPointIndexList.begin(), money->cacheSpawnPointIndexList.end(), point),
            0)
            << "point " << point << " is taken";
    }
    // Claiming one gives back its point only.
    CaskCurrencyInEnvironmentInfoSystem::RemoveOne(money, money->caskCurrencyInEnvironments.front().get());
    EXPECT_EQ(
        std::count(money->cacheSpawnPointIndexList.begin(), money->cacheSpawnPointIndexList.end(), points[0]),
        1);
    EXPECT_EQ(
        std::count(money->cacheSpawnPointIndexList.begin(), money->cacheSpawnPointIndexList.end(), points[1]),
        0);
}

// A cask floating out of sight: the scripted player takes the main screen's shortcut to it and claims it.
class PickupsAutoplayTest : public test::GameSessionTest {};

TEST_F(PickupsAutoplayTest, TheScriptedPlayerReachesACaskOutOfSightByTheMainScreensShortcut) {
    OpenGame(5, true);
    ASSERT_FALSE(HasFatalFailure());
    FinishTutorial();
    World* world = game_->GetComponent<WorldComponent>()->currentWorld.get();
    ASSERT_NE(world, nullptr);
    auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>();
    CaskCurrencyInEnvironmentInfo* money =
        CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, CaskCurrencyType::Money);
    ASSERT_NE(money, nullptr);
    money->GetComponent<FeatureComponent>()->unlock = true;
    CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(money);
    eng::Node* object = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (money->caskCurrencyInEnvironments.empty()) return false;
            auto* view = money->caskCurrencyInEnvironments.front()
                             ->GetComponent<CaskCurrencyInEnvironmentViewComponent>();
            object = view ? view->templateObjTransform.Get() : nullptr;
            return object != nullptr;
        },
        400))
        << "claimed " << session_->Report().casksClaimed;
    // Far above the floors, where no look along them finds it.
    const eng::Vec3 at = object->Position();
    object->SetPosition({at.x, at.y + 1000.0f, at.z});
    Ref<CaskCurrencyInEnvironment> cask = money->caskCurrencyInEnvironments.front();
    ASSERT_TRUE(PlayUntil([&] { return cask->IsDisposed(); }, 120)) << "the cask is never claimed";
    EXPECT_TRUE(PlayUntil([&] { return session_->Report().casksClaimed == 1; }, 10));
    const app::RunReport report = session_->Report();
    EXPECT_EQ(report.pickupShortcutTaps, 1) << "through the main screen's shortcut";
}

// Every point a cask or a clock can appear on lies clear of the tables' buttons: a tap anywhere on the
// pickup reaches it, where a table's button would take the tap for the table's upgrade panel. All tables of
// the world are bought, so that every button stands. At the camera's usual height each point also lies clear
// of the main screen's elements over the world and of every other point, so that no pickup hides part of
// another or lies under a text or a button of the interface.
TEST_F(PickupsInWorldTest, EverySpawnPointLiesClearOfTheTablesButtonsTheMainScreenAndTheOtherPoints) {
    PlayerInfoComponentSystem::Get(world_)->money = 1e30;
    auto* lines = world_->GetComponent<ProductionLineComponent>();
    ASSERT_NE(lines, nullptr);
    for (ProductionLine* line = ProductionLineComponentSystem::GetFirst(lines); line;
         line = ProductionLineComponentSystem::GetNextToUnlockChild(lines)) {
        if (!line->isUnlock) {
            ASSERT_TRUE(ProductionLineSystem::Unlock(line));
        }
        ASSERT_TRUE(PlayUntil([&] { return !line->hasUnlockCostTimer; }, 3600)) << "the line is built";
        DismissUnlockWindow();
        auto* tables = line->GetComponent<ForgingTableComponent>();
        while (ForgingTableComponentSystem::GetNextToUnlockChild(tables)) {
            UnlockNextTables(tables, 1);
            if (HasFatalFailure()) return;
        }
        if (ProductionLineComponentSystem::IsAllUnlock(lines)) break;
    }
    Driver().Step(50);

    eng::Node* environment = world_->GetComponent<WorldViewComponent>()->environmentObjTransform.Get();
    ASSERT_NE(environment, nullptr);
    using Box = test::Rect;
    std::vector<Box> buttons;
    std::function<void(eng::Node&)> collect = [&](eng::Node& n) {
        if (n.Name() == "打开升级界面按钮" && n.ActiveInHierarchy()) {
            const std::array<eng::Vec3, 4> c = eng::GetWorldCorners(n);
            buttons.push_back({c[0].x, c[0].y, c[2].x, c[2].y});
        }
        for (eng::Node* child : n.Children()) collect(*child);
    };
    collect(*environment);
    ASSERT_EQ(buttons.size(), 12u) << "the buttons of the world's twelve tables";

    // The main screen's elements that lie over the world, on screen (from the bottom left). The new-line
    // button only shows with the camera far from that line, never at the usual height.
    eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_FLOAT_EQ(camera->GetNode().Position().y, 0.0f) << "the camera at its usual height";
    std::vector<std::pair<std::string, Box>> elements;
    const std::string panel = "Global/UIRoot/NormalRoot/UI_Main/Panel/";
    for (const char* name : {"E_SettingButton", "E_TotalIncomePerSecondText", "ES_Currency", "E_BottomGroup",
                             "E_NoAdButton", "E_VillageButton", "E_BattleFieldUnlockTipBtn", "ES_Task"}) {
        eng::Node* n = eng::World::Current().Find(panel + name);
        ASSERT_NE(n, nullptr) << name;
        elements.emplace_back(name, test::ScreenRectOf(*n));
    }
    for (const char* group : {"LeftGroup", "RightGroup"}) {
        eng::Node* g = eng::World::Current().Find(panel + group);
        ASSERT_NE(g, nullptr) << group;
        for (eng::Node* n : g->Children()) elements.emplace_back(n->Name(), test::ScreenRectOf(*n));
    }

    // The casks' colliders are 0.9 wide, the clock's 0.8.
    struct Point {
        std::string name;
        Box world, screen;
    };
    std::vector<Point> all;
    auto check = [&](const std::vector<eng::Ref<eng::Node>>& points, const std::string& what, float reach) {
        ASSERT_FALSE(points.empty()) << what;
        for (const eng::Ref<eng::Node>& point : points) {
            const eng::Vec3 p = point->Position();
            const Box area{p.x - reach, p.y - reach, p.x + reach, p.y + reach};
            const std::string name = what + " " + point->Name();
            for (const Box& b : buttons)
                EXPECT_FALSE(area.Overlaps(b))
                    << name << " at (" << p.x << ", " << p.y << ") lies under a table";
            const eng::Vec3 low = camera->WorldToScreenPoint({area.left, area.bottom, p.z});
            const eng::Vec3 high = camera->WorldToScreenPoint({area.right, area.top, p.z});
            const Box screen{low.x, low.y, high.x, high.y};
            for (const auto& [element, box] : elements)
                EXPECT_FALSE(screen.Overlaps(box)) << name << " lies under " << element;
            for (const Point& other : all)
                EXPECT_FALSE(area.Overlaps(other.world)) << name << " overlaps " << other.name;
            all.push_back({name, area, screen});
        }
    };
    auto* casks = world_->GetComponent<CaskCurrencyInEnvironmentComponent>();
    for (CaskCurrencyType kind : {CaskCurrencyType::Money, CaskCurrencyType::Diamond}) {
        CaskCurrencyInEnvironmentInfo* info = CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, kind);
        ASSERT_NE(info, nullptr);
        check(info->GetComponent<CaskCurrencyInEnvironmentInfoViewComponent>()->spawnPoints,
              kind == CaskCurrencyType::Money ? "money cask" : "diamond cask", 0.45f);
    }
    auto* clocks = world_->GetComponent<ClockInEnvironmentComponent>();
    check(clocks->GetComponent<ClockInEnvironmentComponentViewComponent>()->spawnPoints, "clock", 0.4f);
}

}  // namespace
}  // namespace forge
