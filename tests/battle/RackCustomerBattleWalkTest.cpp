// Customers of the first world who leave with weapons while a stage runs walk across the battle field's
// chapter, and the first walk marks that weapons came by customers: the battlefield's waiting tip gives way
// to the bag. Through the game's start-up and this build's content.

#include <gtest/gtest.h>

#include <string>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleUnit.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "battle/views/UIBattlefield.h"
#include "game/model/BattleFieldSystem.h"
#include "game/model/FeatureComponent.h"
#include "tests/common/NewGameFixture.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class RackCustomerBattleWalkTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartGame();
        // The first table's window, which a new game opens over the main screen.
        driver_->Click("Global/UIRoot/NormalRoot/UI_ForgeTableUnlock/E_Bg/Image/E_YesButton");
        driver_->Step(30);
        field_ = game_->GetComponent<BattleFieldComponent>();
        ASSERT_TRUE(field_);
    }
    UIComponent* Windows() { return game_->GetComponent<UIComponent>(); }
    bool Shown(const std::string& path) {
        eng::Node* n = driver_->GetWorld().Find(path);
        return n && n->ActiveInHierarchy();
    }

    BattleFieldComponent* field_ = nullptr;
};

TEST_F(RackCustomerBattleWalkTest, CustomersWalkTheirWeaponsToTheStageAndTheFirstWalkIsMarked) {
    // The gate open and battle mode entered, as the main screen's battle button does the first time.
    field_->GetComponent<FeatureComponent>()->unlock = true;
    field_->isOpenGuideComplete = true;
    CoTask<> entered = BattleFieldComponentSystem::Enter(field_);
    ASSERT_TRUE(driver_->RunUntil([&] { return entered.IsCompleted(); }, 200));
    driver_->Click("Global/UIRoot/NormalRoot/UI_Map/ES_MapChapterEnter/E_StartButton");
    ASSERT_TRUE(driver_->RunUntil(
        [&] { return UIComponentSystem::IsWindowInVisible<UIBattlefield>(Windows()); }, 500));
    ASSERT_TRUE(BattleWareHouseHelper::CanAddItemToStage(game_));
    EXPECT_FALSE(field_->hasAddItemToGridByMove);
    EXPECT_TRUE(Shown("Global/UIRoot/NormalRoot/UI_Battlefield/EG_WaitingForSlimeTip"));

    EXPECT_TRUE(driver_->RunUntil([&] { return field_->hasAddItemToGridByMove; }, 50 * 300));
    driver_->Step();
    EXPECT_FALSE(Shown("Global/UIRoot/NormalRoot/UI_Battlefield/EG_WaitingForSlimeTip"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
