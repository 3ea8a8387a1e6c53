// A stage's idle income over game time, its payment and its save; the double gate's pillars; the count of
// the player's dead soldiers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/model/BattleStageIdle.h"
#include "battle/model/GameStatComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;

// Stages are reached by chapter and stage number, and their idle component is driven only through
// its system's calls and by running game time. Expected payments are worked out from the income
// taken at set-up, expected events from the shared battle trace.
class BattleStageIdleTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // Taken after the base set-up and before a test pays anything out, so the expected reward
        // does not shift with the wallet.
        income_ = StartIncome();
    }

    // The pointer belongs to the stage it was read from, so a test that calls Restart() has to ask
    // for it again.
    BattleIdleComponent* Idle(int chapter, int stage) {
        return Stage(chapter, stage)->GetComponent<BattleIdleComponent>();
    }

    double income_ = 0;
};

TEST_F(BattleStageIdleTest, AnOccupiedStageFillsOverGameTimeAndPaysOnceWhenFull) {
    BattleIdleComponent* idle = Idle(1, 11);
    Run(5000);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::HasTimer(idle))
        << "nothing runs before the stage is occupied";
    EXPECT_FALSE(BattleChapterIdleComponentSystem::ReceiveReward(idle));

    BattleChapterIdleComponentSystem::Activate(idle);
    EXPECT_TRUE(idle->isActivate);
    EXPECT_EQ(idle->duration, 60000);
    const int64_t timer = idle->timerId;
    BattleChapterIdleComponentSystem::Activate(idle);
    EXPECT_EQ(idle->timerId, timer) << "a second occupation starts no second timer";

    // restTime counts up from 0 towards duration, despite its name: 59 s of running give 59000,
    // one second short of the 60000 that allow a payment.
    Run(59000);
    EXPECT_EQ(idle->restTime, 59000);
    EXPECT_FALSE(idle->canReceive);
    // Paused game time (an advertisement on screen) adds nothing.
    TimeScaleComponentSystem::Pause(scene_->GetComponent<TimeScaleComponent>());
    Run(5000);
    EXPECT_EQ(idle->restTime, 59000);
    TimeScaleComponentSystem::Restart(scene_->GetComponent<TimeScaleComponent>());
    // The pause neither lost nor added time, so 59000 + 1000 reaches the duration exactly here.
    Run(1000);
    EXPECT_TRUE(idle->canReceive);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::HasTimer(idle));
    EXPECT_EQ(BattleTrace(), (Trace{"BattleStageIdleCompleteEvent 11"}));
    // Time past the end is not carried over: 3000 ms more leave restTime at 60000 and start no new
    // cycle until the reward is taken.
    Run(3000);
    EXPECT_EQ(idle->restTime, 60000) << "a full cycle waits";

    const double money = wallet_->money;
    const double diamonds = wallet_->diamond;
    EXPECT_TRUE(BattleChapterIdleComponentSystem::ReceiveReward(idle));
    // The money is 30 times the income, rounded to a whole number; under the default rounding mode
    // halves go to the even side, so an income of 0.75 would give 22.5 and pay 22.
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::nearbyint(income_ * 30));
    EXPECT_DOUBLE_EQ(wallet_->diamond, diamonds + 4);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::ReceiveReward(idle)) << "paid once";
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::nearbyint(income_ * 30));
    EXPECT_FALSE(idle->canReceive);
    EXPECT_EQ(idle->restTime, 0);
    // No second Activate is needed: taking the reward set restTime to 0 and started the timer
    // again.
    Run(2000);
    EXPECT_EQ(idle->restTime, 2000) << "the next cycle runs";
}

TEST_F(BattleStageIdleTest, AReloadCountsOnFromTheSavedTimeAndAFullCycleStillWaits) {
    BattleChapterIdleComponentSystem::Activate(Idle(1, 11));
    BattleChapterIdleComponentSystem::Activate(Idle(2, 21));
    // Long enough to fill stage 21 but only half of stage 11's 60000 ms, so one save holds both a
    // full and a running cycle.
    Run(30000);
    ASSERT_TRUE(Idle(2, 21)->canReceive);
    // Stage 21 has completed by now; its event must go, because the check at the end compares the
    // whole trace.
    BattleTrace().clear();

    Restart();
    BattleIdleComponent* counting = Idle(1, 11);
    BattleIdleComponent* full = Idle(2, 21);
    EXPECT_EQ(counting->restTime, 30000);
    EXPECT_TRUE(BattleChapterIdleComponentSystem::HasTimer(counting));
    EXPECT_TRUE(full->canReceive);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::HasTimer(full));
    // The saved 30000 plus these 30000 make the full 60000; a count begun again from 0 would be
    // only halfway.
    Run(30000);
    // One event: the stage the reload left behind counts no more.
    EXPECT_TRUE(counting->canReceive);
    EXPECT_EQ(counting->restTime, 60000);
    EXPECT_EQ(BattleTrace(), (Trace{"BattleStageIdleCompleteEvent 11"}));
}

TEST_F(BattleStageIdleTest, AStageWithoutAnIdleRowEarnsNothingWhenOccupied) {
    BattleIdleComponent* idle = Idle(3, 31);
    EXPECT_EQ(BattleChapterIdleComponentSystem::DocData(idle), nullptr);
    BattleChapterIdleComponentSystem::Activate(idle);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::HasTimer(idle));
    Run(5000);
    EXPECT_FALSE(idle->canReceive);
    EXPECT_FALSE(BattleChapterIdleComponentSystem::ReceiveReward(idle));
}

TEST_F(BattleStageIdleTest, AGateOpensWithBothPillarsOnItsOwnStageAndStaysOpenAcrossASave) {
    BattleDoubleGate* gate = Stage(2, 21)->GetComponent<BattleDoubleGate>();
    ASSERT_TRUE(gate->pillar1 && gate->pillar2);
    EXPECT_NE(gate->pillar1Id, gate->pillar2Id);
    EXPECT_FALSE(BattleDoubleGateSystem::IsOpen(gate));
    EXPECT_TRUE(BattleGatePillarSystem::Open(gate->pillar1.get()));
    EXPECT_FALSE(BattleGatePillarSystem::Open(gate->pillar1.get())) << "open already";
    EXPECT_FALSE(BattleDoubleGateSystem::IsOpen(gate)) << "one pillar is not the gate";
    // The first pillar is already open here, so this also covers opening a gate that is half open.
    BattleDoubleGateSystem::OpenAll(gate);
    EXPECT_TRUE(BattleDoubleGateSystem::IsOpen(gate));

    Restart();
    EXPECT_TRUE(BattleDoubleGateSystem::IsOpen(Stage(2, 21)->GetComponent<BattleDoubleGate>()));
    // Another stage's gate in the same chapter stays shut, which shows that the open state is kept
    // per stage.
    EXPECT_FALSE(BattleDoubleGateSystem::IsOpen(Stage(2, 22)->GetComponent<BattleDoubleGate>()));
    EXPECT_EQ(Stage(2, 21)->GetComponent<BattleDoubleGate>()->Children().Count(), 2u)
        << "the load finds its pillars and adds none";
}

TEST_F(BattleStageIdleTest, OnlyThePlayersDeadUnitsAreCounted) {
    auto* stats = scene_->AddComponent<GameStatComponent>().get();
    // Each camp is paired with the amount its dead unit should add to the count.
    for (auto [camp, counted] :
         {std::pair{EBattleCampType::Player, 1}, {EBattleCampType::Stage, 0}, {EBattleCampType::None, 0}}) {
        Ref<BattleUnit> unit = scene_->AddChild<BattleUnit>();
        unit->AddComponent<BattleCampComponent>()->campType = camp;
        // Read anew each round, since the player's unit from the first round stays in the count.
        const int64_t before = stats->deadPlayerUnitCount;
        GameStatComponentSystem::AddDeadPlayerUnitCount(stats, unit.get());
        EXPECT_EQ(stats->deadPlayerUnitCount, before + counted) << static_cast<int>(camp);
        unit->Dispose();
    }
}

}  // namespace
}  // namespace forge
