// The game's start-up against slot 1: a new game writes it through every start-up step, a restart loads it
// and shows the saved progress, and a save from before a feature component existed gains it at start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattleSaveComponents.h"
#include "boosts/UIOfflineIncomeHelper.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "game/ui/UIMain.h"
#include "live/GuideComponentView.h"
#include "live/model/LiveSaveComponents.h"
#include "live/UnlockFeatureViewComponent.h"
#include "platform/services/Services.h"
#include "runtime/serialize/BsonHelper.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "store/StoreStartUp.h"
#include "tests/game/NewGameFixture.h"
#include "ui/camera/TouchComponent.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UILoading.h"

namespace forge {
namespace {

constexpr const char* kSlotOne = "Save/SaveFile1.data";

class SavedStartUpTest : public test::NewGameTest {
protected:
    // Quits and launches again over the same folder.
    void Restart() {
        TearDown();
        SetUp();
        StartGame();
    }

    std::vector<std::string> SavedTypes() {
        std::vector<std::string> names;
        auto save = BsonHelper2::Deserialize<Save>(eng::Files().Read(kSlotOne));
        for (const Ref<Entity>& e : save->saveEntityHashset) names.push_back(e->GetType().shortName);
        return names;
    }
};

TEST_F(SavedStartUpTest, ANewGameWritesSlotOneAndARestartLoadsIt) {
    ASSERT_FALSE(eng::Files().Exists(kSlotOne));
    StartGame();
    ASSERT_TRUE(eng::Files().Exists(kSlotOne));
    // The new game's components, then every one that start-up adds, in start-up's order.
    EXPECT_EQ(SavedTypes(), (std::vector<std::string>{
                                "AdComponent", "DoubleIncomeComponent", "TransportSpeedUpComponent", "PlayerInfoComponent",
                                "UnlockFeatureComponent", "WorldComponent", "InGameStoreComponent", "PeriodicResetComponent",
                                "VillageComponent", "BattleUnitSaveComponent", "BattleFieldComponent", "GameStatComponent",
                                "TurntableComponent", "DailyLoginComponent", "DailyForgingComponent", "QuestComponent",
                                "GuideComponent"}));
    // The tutorial is not ended for a new player.
    EXPECT_NE(game_->GetComponent<GuideComponent>()->curId, 0);
    ASSERT_TRUE(ForgingTableHelper::Get(game_, 1)->isUnlock);

    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 4321);
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    const double money = PlayerInfoComponentSystem::Get(game_)->money;
    Restart();
    EXPECT_DOUBLE_EQ(PlayerInfoComponentSystem::Get(game_)->money, money);
    // The saved table is open and at work as soon as its world is shown.
    EXPECT_TRUE(ForgingTableHelper::Get(game_, 1)->isUnlock);
    EXPECT_TRUE(ForgingTableHelper::Get(game_, 1)->GetComponent<ForgingTableProducingComponent>()->CurrentItem);
    EXPECT_TRUE(TableView(1)->threeDCanvasTransform->ActiveSelf());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Every step leaves its services in place, the main screen up and the loading window gone, on a new game and
// again on a restart (where nothing is added twice and the unsaved ones are not in the file).
TEST_F(SavedStartUpTest, EveryStepLeavesItsServicesAndTheMainScreenUp) {
    for (int launch = 0; launch < 2; ++launch) {
        if (launch == 0) {
            StartGame();
        } else {
            Restart();
        }
        auto* ads = game_->GetComponent<AdComponent>();
        ASSERT_NE(ads, nullptr);
        auto* loop = ads->GetComponent<AdInterstitialLoopComponent>();
        const std::pair<const char*, const Entity*> services[] = {
            {"TimeScaleComponent", game_->GetComponent<TimeScaleComponent>()},
            {"NumericalCalculationComponent", game_->GetComponent<NumericalCalculationComponent>()},
            {"GuideComponentView", game_->GetComponent<GuideComponent>()->GetComponent<GuideComponentView>()},
            {"BattleFieldComponentView", game_->GetComponent<BattleFieldComponent>()->GetComponent<BattleFieldComponentView>()},
            {"UnlockFeatureViewComponent", game_->GetComponent<UnlockFeatureComponent>()->GetComponent<UnlockFeatureViewComponent>()},
            {"AdViewComponent", ads->GetComponent<AdViewComponent>()},
            {"InterstitialUIViewComponent", game_->GetComponent<InterstitialUIViewComponent>()},
            {"AdInterstitialUIViewComponent", loop ? loop->GetComponent<AdInterstitialUIViewComponent>() : nullptr},
            {"OfflineIncomeComponent", game_->GetComponent<OfflineIncomeComponent>()},
            {"TouchComponent", game_->GetComponent<TouchComponent>()},
            {"WrapCustomEventViewComponent", game_->GetComponent<WrapCustomEventViewComponent>()},
        };
        for (const auto& [name, found] : services) EXPECT_NE(found, nullptr) << name << " on launch " << launch;
        UIComponent* ui = game_->GetComponent<UIComponent>();
        EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIMain>(ui));
        EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UILoading>(ui));
        EXPECT_EQ(SavedTypes().size(), 17u);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

TEST_F(SavedStartUpTest, AnOlderSaveGainsTheFeatureComponentsItLacks) {
    StartGame();
    // A save written before the quests and the tutorial existed, by a player past line 2.
    Save* save = SaveComponentSystem::Get(SaveComponentSystem::Of(game_), 1);
    for (Entity* gone : std::vector<Entity*>{game_->GetComponent<QuestComponent>(), game_->GetComponent<GuideComponent>()})
        save->saveEntityHashset.Remove(Ref<Entity>(gone));
    game_->RemoveComponent<QuestComponent>();
    game_->RemoveComponent<GuideComponent>();
    ProductionLineSystem::DoUnlock(Line(1, 2));
    SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
    ASSERT_EQ(SavedTypes().size(), 15u);

    Restart();
    ASSERT_NE(game_->GetComponent<QuestComponent>(), nullptr);
    ASSERT_NE(game_->GetComponent<GuideComponent>(), nullptr);
    // Past line 2 the tutorial is over, and the file holds both new components.
    EXPECT_EQ(game_->GetComponent<GuideComponent>()->curId, 0);
    std::vector<std::string> saved = SavedTypes();
    EXPECT_EQ(saved.size(), 17u);
    EXPECT_EQ(saved.back(), "GuideComponent");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
