/*
 * Exercises a world's life on the model alone: being shown, earning while hidden, paying out
 * progress rewards, unlocking the next world and being reset. Every test begins with a new game
 * and an empty event trace, calls the systems directly, then reads back the worlds, the wallet
 * and, where order matters, the trace. Money, hidden seconds and sometimes progress are written
 * straight into the model to reach a state without playing up to it, so the exact sums depend on
 * the balance set just before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponentSystem.h"
#include "runtime/util/Numeric.h"
#include "tests/common/EventTrace.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using Worlds = WorldComponentSystem;
using TableOps = ForgingTableSystem;
using Lines = ProductionLineSystem;

class WorldTest : public test::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        NewGame();
        // Starting the game may publish events too; clearing here lets a test compare the whole
        // trace with what it caused itself.
        test::EventTrace().clear();
    }

    // Unlocks every line and table of world 1 for free.
    void UnlockWorldOne() {
        wallet_->money = 1e9;
        WorldSystem::UnlockFirst(WorldOf(1));
        TableOps::Unlock(Table(102));
        Lines::Unlock(Line(1, 2));
        // DoUnlock opens the line at once, so no test has to run the clock before buying table 201
        // on it.
        Lines::DoUnlock(Line(1, 2));
        TableOps::Unlock(Table(201));
        // Leaves the wallet empty whatever it held, so a caller sets its own balance after this
        // call, not before.
        wallet_->money = 0;
    }
};

TEST_F(WorldTest, ANewGameHasEveryWorldWithOnlyTheFirstUnlockedAndShown) {
    ASSERT_EQ(worlds_->worlds.Count(), 2u);
    EXPECT_TRUE(WorldOf(1)->isUnlock && WorldOf(1)->isShow);
    EXPECT_FALSE(WorldOf(2)->isUnlock || WorldOf(2)->isShow);
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1));
    EXPECT_EQ(worlds_->lastUnlockWorldId, 1);
    // Every line and table exists, locked, with its producing component.
    EXPECT_FALSE(Line(1, 1)->isUnlock);
    EXPECT_EQ(Table(102)->itemId, 11);
    EXPECT_NE(Table(302)->GetComponent<ForgingTableProducingComponent>(), nullptr);
}

TEST_F(WorldTest, HiddenSecondsAreCreditedOnceWhenTheWorldIsShown) {
    World* second = WorldOf(2);
    second->isUnlock = true;
    wallet_->money = 1e9;
    WorldSystem::UnlockFirst(second);
    // Taken before the switch, as the rate the credit below is worked out from; a rate of zero
    // would let the test pass without any credit.
    double perSecond =
        NumericalCalculationComponentSystem::GetTotalIncomeInSecondPerWorld(Numerical(), second);
    ASSERT_GT(perSecond, 0);
    second->hideRevenueSeconds = 120;

    Worlds::SetCurrentWorld(worlds_, second);
    EXPECT_EQ(second->saleMoney, RoundHalfToEven(perSecond * 120));
    EXPECT_EQ(second->hideRevenueSeconds, 0);
    EXPECT_FALSE(WorldOf(1)->isShow);
    Worlds::SetCurrentWorld(worlds_, WorldOf(1));
    Worlds::SetCurrentWorld(worlds_, second);
    // The second showing finds zero hidden seconds, so the sum stays at one credit of 120 seconds
    // instead of doubling.
    EXPECT_EQ(second->saleMoney, RoundHalfToEven(perSecond * 120));
}

TEST_F(WorldTest, AThresholdThatCompletesTheWorldPaysThenUnlocksThenReportsProgress) {
    auto* progress = WorldOf(1)->GetComponent<WorldProgressComponent>();
    WorldProgressComponentSystem::Add(progress);
    WorldProgressComponentSystem::Add(progress);
    // Only the first of the two steps reaches a threshold, so step 2 reports progress without a
    // reward.
    EXPECT_EQ(test::EventTrace(), (Trace{"DiamondRefreshEvent", "WorldProgressRewardEvent 5",
                                         "WorldProgressEvent 1", "WorldProgressEvent 2"}));
    test::EventTrace().clear();
    WorldProgressComponentSystem::Add(progress);
    EXPECT_EQ(test::EventTrace(), (Trace{"DiamondRefreshEvent", "WorldProgressRewardEvent 10",
                                         "WorldUnlockEvent 2", "WorldProgressEvent 3"}));
    // 5 from the step to 1 and 10 from the step to 3.
    EXPECT_EQ(wallet_->diamond, 15);
    EXPECT_EQ(progress->rewardIndexList, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(WorldOf(2)->isUnlock);

    // At the maximum nothing rises, pays or publishes.
    test::EventTrace().clear();
    WorldProgressComponentSystem::Add(progress);
    EXPECT_EQ(progress->currentProgress, 3);
    EXPECT_TRUE(test::EventTrace().empty());

    // Next from the last world goes back to the first one.
    Worlds::SwitchToNextWorld(worlds_);
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(2));
    WorldOf(2)->GetComponent<WorldProgressComponent>()->currentProgress = 3;
    Worlds::SwitchToNextWorld(worlds_);
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1));
}

TEST_F(WorldTest, AResetNeedsEveryTableAndThePriceAndTakesEverythingBack) {
    World* world = WorldOf(1);
    wallet_->money = 1e12;
    WorldSystem::UnlockFirst(world);
    // Money is plentiful here, so the tables still locked are what refuses the reset.
    EXPECT_FALSE(WorldSystem::CanReset(world));

    UnlockWorldOne();
    world->saleMoney = 77;
    // One short of the price, with every table open: now only the money refuses.
    wallet_->money = 1e9 - 1;
    EXPECT_FALSE(WorldSystem::CanReset(world));
    wallet_->money = 1e9 + 5000;
    Ref<ForgingTable> oldTable = Table(101);

    CoTask<bool> reset = WorldSystem::Reset(world);
    EXPECT_TRUE(reset.IsCompleted());
    EXPECT_TRUE(reset.GetResult());
    EXPECT_TRUE(oldTable->IsDisposed());
    EXPECT_EQ(world->resetTimes, 1);
    EXPECT_EQ(world->saleMoney, 0);
    EXPECT_TRUE(world->isUnlock);
    // The first line is bought again at the old multiplier; its tables are new and locked.
    EXPECT_TRUE(Line(1, 1)->isUnlock);
    EXPECT_FALSE(Table(101)->isUnlock);
    EXPECT_EQ(Table(101)->level, 1);
    EXPECT_EQ(world->GetComponent<WorldProgressComponent>()->currentProgress, 0);
    // 1e9 + 5000 less the price of 1e9 leaves 5000, and the 77 waiting makes 5077, so opening the
    // first line again costs nothing on top.
    EXPECT_EQ(wallet_->money, 5077);  // the waiting sale money collected, not lost
    EXPECT_EQ(WorldSystem::GetMulValue(world), 10);
    EXPECT_EQ(test::EventTrace().back(), "WorldResetEvent 1");
}

}  // namespace
}  // namespace forge
