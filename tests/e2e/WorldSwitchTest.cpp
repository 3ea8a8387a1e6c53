// The world buttons of the main screen in a whole game: a new game in a folder of the test forges and sells
// in the first world; once that world is complete, a tap on the next-world button takes the player (and the
// camera) to the second world, which opens its first table and forges and sells there while the first world
// stands still; a tap on the previous-world button comes back, and the first world is paid its hidden
// earnings once. The scripted player uses the same buttons: on to the open world, a look back, on again.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/AutoPlayer.h"
#include "app/play/HeadlessSession.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/views/WorldViews.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/camera/Camera.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/WeaponRackViews.h"
#include "tests/common/TempFolder.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

// Items finished per world id, split by whether their world was the one shown.
struct ForgedCounts {
    std::map<int32_t, int64_t> shown;
    std::map<int32_t, int64_t> hidden;
};
ForgedCounts& Forged() {
    static ForgedCounts counts;
    return counts;
}

FORGE_EVENT(ForgingTableCompleteEventWorldSwitchTest, SceneType::Client, ForgingTableCompleteEvent) {
    ForgingTable* table = a.data ? ForgingTableProducingComponentSystem::Table(a.data.get()) : nullptr;
    World* world = table ? ForgingTableSystem::GetWorld(table) : nullptr;
    if (world) ++(world->isShow ? Forged().shown : Forged().hidden)[world->configId];
    co_return;
}

class WorldSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path())); }
    // A new game in the test's folder, played by the test's taps or by the scripted player.
    void StartGame(bool autoplay) {
        Forged() = {};
        app::Options options;
        options.headless = true;
        options.autoplay = autoplay;
        options.seed = 11;
        autoplay_ = autoplay;
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
        worlds_ = game_->GetComponent<WorldComponent>();
    }
    void TearDown() override {
        session_.reset();
        eng::SetFiles(nullptr);
    }

    World* WorldOf(int id) { return WorldComponentSystem::GetWorld(worlds_, id); }
    UIMainViewComponent* Main() {
        UIMain* main = UIMainSystem::Of(game_);
        return main ? main->View() : nullptr;
    }
    eng::Camera* Camera() { return game_->GetComponent<CameraComponent>()->mainCamera.Get(); }

    // Taps the unlock window's confirm when a bought table waits for it.
    void ConfirmNewTables() {
        UIComponent* ui = game_->GetComponent<UIComponent>();
        auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(ui);
        if (!window || !UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(ui)) return;
        if (eng::Button* yes = window->View()->E_YesButtonButton()) session_->Driver().Click(yes->GetNode());
    }

    // Plays frame by frame up to that frame (a turn of the scripted player runs frames of its own), confirming
    // new tables unless the scripted player does, and checks at every frame that no hidden world's sale
    // money moves (it is only paid when the world is shown again).
    void PlayTo(int64_t lastFrame) {
        for (int64_t i = 0; Driver().FramesRun() < lastFrame; ++i) {
            std::map<int32_t, double> hiddenSales;
            for (auto& [id, world] : worlds_->worlds)
                if (!world->isShow) hiddenSales[id] = world->saleMoney;
            session_->Step();
            for (auto& [id, before] : hiddenSales) {
                World* world = WorldOf(id);
                if (!world->isShow) {
                    ASSERT_EQ(world->saleMoney, before) << "hidden world " << id << " sold";
                }
            }
            if (!autoplay_ && i % 25 == 0) ConfirmNewTables();
        }
    }
    void Play(double seconds) { PlayTo(Driver().FramesRun() + static_cast<int64_t>(seconds * 50)); }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }

    // The first world complete, as its stars would make it, and its progress bar open.
    void CompleteFirstWorld() {
        game_->GetComponent<UnlockFeatureComponent>()->isWorldProgressUnlock = true;
        auto* progress = WorldOf(1)->GetComponent<WorldProgressComponent>();
        while (!WorldProgressComponentSystem::IsMax(progress)) WorldProgressComponentSystem::Add(progress);
        session_->Step();
    }

    static bool RacksRun(World* world) {
        auto* racks = world->GetComponent<WorldViewComponent>()->GetComponent<WeaponRackComponentViewComponent>();
        bool running = true;
        for (auto& [key, rack] : racks->weaponRackViewDict) running = running && rack->isStart;
        return running && racks->GetComponent<WeaponRackCustomerGroupViewComponent>()->isStart;
    }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    bool autoplay_ = false;
    Scene* game_ = nullptr;
    WorldComponent* worlds_ = nullptr;
};

TEST_F(WorldSwitchTest, TheWorldButtonsShowOneWorldAtATimeAndPayItsHiddenEarningsOnce) {
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    ConfirmNewTables();
    ASSERT_NO_FATAL_FAILURE(Play(90));
    World* first = WorldOf(1);
    World* second = WorldOf(2);
    ASSERT_GT(Forged().shown[1], 0) << "the first world forges";
    ASSERT_GT(first->saleMoney, 0) << "and sells";
    EXPECT_FALSE(Main()->E_NextWorldButtonButton()->GetNode().ActiveInHierarchy());

    CompleteFirstWorld();
    ASSERT_TRUE(second->isUnlock);
    eng::Button* next = Main()->E_NextWorldButtonButton();
    ASSERT_TRUE(next->GetNode().ActiveInHierarchy()) << "a complete world offers the next one";
    const double firstSales = first->saleMoney;
    const double firstIncome =
        NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(NumericalCalculationComponent::Instance(), first);
    ASSERT_GT(firstIncome, 0);
    session_->Driver().Click(next->GetNode());

    ASSERT_EQ(worlds_->currentWorld.get(), second);
    const float secondX = static_cast<float>(WorldSystem::GetDocData(second).Offset);
    EXPECT_FLOAT_EQ(Camera()->GetNode().Position().x, secondX) << "the camera went with the player";
    EXPECT_FLOAT_EQ(CameraHelper::TouchMove(game_)->InstanceData()->cameraOffsetMaxRange.x, secondX);
    EXPECT_TRUE(RacksRun(second));
    EXPECT_FALSE(RacksRun(first));
    EXPECT_TRUE(Main()->E_PreWorldButtonButton()->GetNode().ActiveInHierarchy());

    const int64_t firstForged = Forged().shown[1];
    ASSERT_NO_FATAL_FAILURE(Play(120));
    EXPECT_GT(Forged().shown[2], 0) << "the second world's first table was opened and forges";
    EXPECT_GT(second->saleMoney, 0) << "its racks and customers sell";
    EXPECT_EQ(Forged().hidden[1], 0) << "the hidden first world forged nothing";
    EXPECT_EQ(Forged().shown[1], firstForged);
    EXPECT_EQ(first->saleMoney, firstSales) << "nor sold anything";
    ASSERT_GT(first->hideRevenueSeconds, 100);

    // Back to the first world: paid once for the seconds it was hidden, and at work again.
    const int32_t hiddenSeconds = first->hideRevenueSeconds;
    session_->Driver().Click(Main()->E_PreWorldButtonButton()->GetNode());
    ASSERT_EQ(worlds_->currentWorld.get(), first);
    EXPECT_EQ(first->hideRevenueSeconds, 0);
    // The earnings of the hidden seconds, in whole coins; the hidden-world timer may tick once more while the
    // finger is down.
    const double paid = first->saleMoney - firstSales;
    const auto earned = [&](int32_t seconds) { return std::nearbyint(firstIncome * seconds); };
    EXPECT_TRUE(paid == earned(hiddenSeconds) || paid == earned(hiddenSeconds + 1))
        << paid << " paid for " << hiddenSeconds << " s hidden at " << firstIncome << " a second";
    EXPECT_FLOAT_EQ(Camera()->GetNode().Position().x, static_cast<float>(WorldSystem::GetDocData(first).Offset));
    EXPECT_TRUE(RacksRun(first));
    EXPECT_FALSE(RacksRun(second));
    const double secondSales = second->saleMoney;
    ASSERT_NO_FATAL_FAILURE(Play(60));
    EXPECT_GT(Forged().shown[1], firstForged) << "the first world forges again";
    EXPECT_EQ(Forged().hidden[2], 0);
    EXPECT_EQ(second->saleMoney, secondSales);
    for (const auto& entry : session_->Driver().Log().entries)
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

TEST_F(WorldSwitchTest, TheScriptedPlayerGoesOnToTheOpenWorldLooksBackAndGoesOnAgain) {
    ASSERT_NO_FATAL_FAILURE(StartGame(true));
    // No ad ever loads: the player, who watches every ad offered, keeps to the world turns timed here.
    eng::SimulatedAdConfig noAds;
    noAds.loadMs = int64_t{1} << 50;
    eng::SetAds(std::make_shared<eng::SimulatedAdNetwork>(noAds));
    ASSERT_NO_FATAL_FAILURE(Play(60));
    EXPECT_EQ(session_->Report().worldSwitches, 0) << "no other world is open yet";
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1));

    CompleteFirstWorld();
    // A visit under way (the daily forge's strikes) is finished first.
    constexpr int64_t kLongestVisit = app::AutoPlayer::kDailyForgeLooks * 10;
    for (int64_t i = 0; i < 100 + kLongestVisit && worlds_->currentWorld.get() != WorldOf(2); ++i) session_->Step();
    ASSERT_EQ(worlds_->currentWorld.get(), WorldOf(2)) << "on to the world just opened";
    const int64_t arrived = Driver().FramesRun();
    EXPECT_EQ(session_->Report().worldSwitches, 1);
    // A turn comes every ten frames and runs up to forty frames of its own.
    constexpr int64_t kTurn = 50;
    ASSERT_NO_FATAL_FAILURE(PlayTo(arrived + app::AutoPlayer::kLookBackFrames - kTurn));
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(2)) << "a while in the new world first";
    ASSERT_NO_FATAL_FAILURE(PlayTo(arrived + app::AutoPlayer::kLookBackFrames + kTurn));
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1)) << "then a look back";
    ASSERT_NO_FATAL_FAILURE(PlayTo(arrived + app::AutoPlayer::kLookBackFrames + app::AutoPlayer::kStayInWorldFrames + 2 * kTurn));
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(2)) << "and on again";
    const app::RunReport report = session_->Report();
    EXPECT_EQ(report.worldSwitches, 3);
    EXPECT_GT(Forged().shown[2], 0);
    EXPECT_EQ(Forged().hidden[1] + Forged().hidden[2], 0);
    EXPECT_EQ(report.errorsLogged, 0);
}

}  // namespace
}  // namespace forge
