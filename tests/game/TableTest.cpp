#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponentSystem.h"
#include "store/model/AdComponent.h"
#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using TableOps = ForgingTableSystem;
using Lines = ProductionLineSystem;

class TableTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
        WorldSystem::UnlockFirst(WorldOf(1));
        test::EventTrace().clear();
    }
};

TEST_F(TableTest, TablesAreBoughtInOrderAndCountedOnce) {
    ForgingTable* second = Table(102);
    auto* tables = second->GetParent<ForgingTableComponent>();
    EXPECT_TRUE(Table(101)->isUnlock);
    EXPECT_EQ(tables->UnlockChildIndex, 1);
    EXPECT_FALSE(TableOps::CanUnlock(second));  // 400 coins, 100 in the purse

    wallet_->money = 450;
    EXPECT_TRUE(TableOps::Unlock(second));
    EXPECT_FALSE(TableOps::Unlock(second));
    ForgingTableComponentSystem::AddUnlockChild(tables, 102);
    EXPECT_EQ(tables->UnlockChildIndex, 2);
    EXPECT_EQ(tables->latestUnlockChildId, 102);
    EXPECT_EQ(wallet_->money, 50);
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent", "ForgingTableUnlockEvent 102"}));

    // A table whose previous table is locked cannot be bought, whatever the purse.
    wallet_->money = 1e9;
    EXPECT_TRUE(TableOps::IsPreUnlock(Table(201)));
    EXPECT_FALSE(TableOps::IsPreUnlock(Table(302)));
}

TEST_F(TableTest, EveryTenthLevelIsAStarThatPaysADiamondAndWorldProgressUntilTheFirstMedal) {
    ForgingTable* table = Table(101);
    auto* progress = WorldOf(1)->GetComponent<WorldProgressComponent>();
    table->level = 9;
    wallet_->money = 1e6;
    ForgingTableLevelUpgradeEvent up = TableOps::LevelUpgrade(table);
    EXPECT_TRUE(up.isUpgrade && up.isStarUpgrede);
    EXPECT_EQ(up.diamond, 1);
    EXPECT_EQ(table->level, 10);
    EXPECT_EQ(progress->currentProgress, 1);
    EXPECT_EQ(wallet_->diamond, 1 + 5);   // the star, and the world's first threshold
    EXPECT_EQ(wallet_->money, 1e6 - 40);  // 40.5, ties to even

    test::EventTrace().clear();
    up = TableOps::LevelUpgrade(table);
    EXPECT_FALSE(up.isStarUpgrede);
    EXPECT_EQ(up.diamond, 1);
    EXPECT_EQ(test::EventTrace(), (Trace{"MoneyRefreshEvent", "ForgingTableLevelUpgradeEvent 11 False"}));

    // At the top level nothing more is sold, and the medal reset is offered; the first one is free.
    table->level = 20;
    EXPECT_FALSE(TableOps::CanLevelUpgrade(table));
    EXPECT_FALSE(TableOps::LevelUpgrade(table).isUpgrade);
    EXPECT_TRUE(TableOps::RequireResetUpgrade(table));
    wallet_->diamond = 0;
    EXPECT_TRUE(TableOps::ResetUpgrade(table));
    EXPECT_EQ(table->level, 1);
    EXPECT_EQ(table->medal, 1);
    EXPECT_FALSE(table->isFirstReset);

    // After the first medal the stars still pay, but the world's progress no longer rises.
    table->level = 19;
    TableOps::LevelUpgrade(table);
    EXPECT_EQ(progress->currentProgress, 1);
    EXPECT_EQ(wallet_->diamond, 1);

    // With ads bought off a later reset costs diamonds (world medal 2: 20); with ads on it is always offered.
    table->level = 20;
    auto* ads = scene_->AddComponent<AdComponent>().get();
    ads->isRemoveAll = true;
    EXPECT_FALSE(TableOps::CanResetUpgrade(table));
    wallet_->diamond = 25;
    EXPECT_TRUE(TableOps::ResetUpgrade(table));
    EXPECT_EQ(wallet_->diamond, 5);
    EXPECT_TRUE(TableOps::IsMaxReset(table));
    table->level = 20;
    ads->isRemoveAll = false;
    EXPECT_FALSE(TableOps::RequireResetUpgrade(table));
    EXPECT_FALSE(TableOps::CanResetUpgrade(table));
}

// A table file made without the table check may hold a StarInterval of 0: the star readers fail with the
// field named, rather than dividing by 0, and a level-up fails before it takes the money or the level.
TEST_F(TableTest, AStarIntervalOfZeroFailsWithTheFieldNamedAndSellsNothing) {
    UniversalConfig u = test::GameUniversalConfig();
    u.StarInterval = 0;
    files_[std::string(TbUniversalConfig::kFileKey)] = testing::SingleRowFile(u);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    ForgingTable* table = Table(101);
    table->level = 9;
    wallet_->money = 1e6;
    EXPECT_THROW(TableOps::Star(table), InvalidOperationException);
    EXPECT_THROW(TableOps::LevelSegment(table), InvalidOperationException);
    try {
        TableOps::LevelUpgrade(table);
        ADD_FAILURE() << "the level-up went through";
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("StarInterval"), std::string::npos) << e.what();
    }
    EXPECT_EQ(table->level, 9);
    EXPECT_EQ(wallet_->money, 1e6);
}

TEST_F(TableTest, SwitchingToARareItemIsFreeOnceThenCostsMoreEachTime) {
    ForgingTable* table = Table(101);
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    auto rareItem = [&](int id) {
        Ref<ForgingTableItem> item = producing->AddChild<ForgingTableItem>(int32_t{id});
        item->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
        return item;
    };
    Ref<ForgingTableItem> plain = producing->AddChild<ForgingTableItem>(int32_t{10});
    EXPECT_FALSE(TableOps::ModifyToRare(table, plain));
    EXPECT_FALSE(TableOps::ModifyToRare(table, nullptr));

    EXPECT_TRUE(TableOps::ModifyToRare(table, rareItem(20)));
    EXPECT_EQ(table->itemId, 20);
    EXPECT_EQ(table->itemPriceMul, 1.15f);
    EXPECT_EQ(TableOps::GetModifyToRareCost(table), 10);
    EXPECT_FALSE(TableOps::ModifyToRare(table, rareItem(21)));
    wallet_->diamond = 35;
    EXPECT_TRUE(TableOps::ModifyToRare(table, rareItem(21)));
    EXPECT_EQ(TableOps::GetModifyToRareCost(table), 20);
    EXPECT_TRUE(TableOps::ModifyToRare(table, rareItem(22)));
    EXPECT_EQ(wallet_->diamond, 5);
    EXPECT_EQ(table->rareModifyTimes, 3);
    // Each switch drops the item on the anvil and starts a new one of the new kind.
    EXPECT_EQ(test::EventTrace().back(), "ForgeTableModifyRareEvent 21 22");
    ASSERT_TRUE(producing->CurrentItem);
    EXPECT_EQ(producing->CurrentItem->configId, 22);
}

// A count of switches read from an edited save may stand anywhere up to the top of its range: the price
// grows with it and stops at the largest diamond count, never wrapping to a price that pays the player.
TEST_F(TableTest, ARareSwitchCountAtTheTopOfItsRangeCostsTheMostAndStaysThere) {
    ForgingTable* table = Table(101);
    auto* producing = table->GetComponent<ForgingTableProducingComponent>();
    Ref<ForgingTableItem> rare = producing->AddChild<ForgingTableItem>(int32_t{20});
    rare->AddComponent<ForgingTableItemRareComponent>()->itemPriceMulAdd = 0.15f;
    const int32_t top = std::numeric_limits<int32_t>::max();
    table->isFirstRareItemModify = false;
    table->rareModifyTimes = 300000000;  // ten diamonds each: 3e9, past the 32-bit range
    EXPECT_EQ(TableOps::GetModifyToRareCost(table), top);
    wallet_->diamond = 1000;
    EXPECT_FALSE(TableOps::ModifyToRare(table, rare));
    EXPECT_EQ(wallet_->diamond, 1000);

    // The free first switch of a count already at the top leaves the count there.
    table->isFirstRareItemModify = true;
    table->rareModifyTimes = top;
    EXPECT_TRUE(TableOps::ModifyToRare(table, rare));
    EXPECT_EQ(table->rareModifyTimes, top);
    EXPECT_EQ(TableOps::GetModifyToRareCost(table), top);
}

TEST_F(TableTest, LinesOpenOnceAndTheSecondOneIsAnnounced) {
    ProductionLine* second = Line(1, 2);
    wallet_->money = 1e6;
    // The first line still has a locked table.
    EXPECT_FALSE(Lines::CanUnlock(second));
    TableOps::Unlock(Table(102));
    EXPECT_TRUE(Lines::CanUnlock(second));
    test::EventTrace().clear();

    Lines::DoUnlock(second);
    Lines::DoUnlock(second);
    auto* lines = second->GetParent<ProductionLineComponent>();
    EXPECT_EQ(lines->UnlockChildIndex, 2);
    EXPECT_EQ(test::EventTrace(),
              (Trace{"ProductionLineUnlockEvent 2", "SecondProductionLineUnlockEvent 2"}));
    EXPECT_TRUE(ProductionLineComponentSystem::IsAllUnlock(lines));
    EXPECT_FALSE(ProductionLineComponentSystem::IsAllChildUnlock(lines));
}

}  // namespace
}  // namespace forge
