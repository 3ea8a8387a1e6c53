// The game's start-up against slot 1: a new game writes it through every start-up step, a restart loads it
// and shows the saved progress, and a save from before a feature component existed gains it at start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSaveComponents.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "live/LiveSaveComponents.h"
#include "platform/services/Services.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/game/NewGameFixture.h"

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
