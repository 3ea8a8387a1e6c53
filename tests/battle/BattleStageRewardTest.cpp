/*
 * Follows a stage's reward from completion, through payment, to what comes next: another stage or
 * the way out of the chapter. The tests complete a stage, take its reward, then let
 * CheckChapterComplete or a restart act on the result. They compare the wallet, the stage and
 * chapter flags and the published events. The event trace is shared, so it is cleared right before
 * a step whose events are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/model/BattlePropHelper.h"
#include "game/model/WorldComponentSystem.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

using Trace = std::vector<std::string>;
using test::BattleTrace;

class BattleStageRewardTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // Income to pay the reward from.
        income_ = StartIncome();
    }

    // Moves the map on to chapter 2, as the next chapter's start would.
    BattleChapter* SecondChapter() {
        // Chapter 1 need not be complete for this call: the first test moves on from a fresh
        // start.
        BattleChapterComponentSystem::ToNext(
            BattleMapHelper::GetCurrent(scene_)->GetComponent<BattleChapterComponent>());
        return BattleChapterHelper::GetCurrent(scene_);
    }

    // Read at set-up. A payment of 120 times this is expected, rounded to a whole number: an
    // income of 1.01 gives 121.2, so 121 is added.
    double income_ = 0;
};

TEST_F(BattleStageRewardTest, ACompleteStagePaysOnceAndTheNextStageBecomesTheOneToPlay) {
    BattleChapter* chapter = SecondChapter();
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->configId, 2);
    BattleStage* stage = Stage(2, 21);
    const double money = wallet_->money;
    EXPECT_FALSE(BattleStageSystem::ReceiveReward(stage)) << "not complete yet";
    EXPECT_EQ(wallet_->money, money);

    Await(BattleChapterHelper::EnterChapter(chapter));
    BattleStageSystem::Complete(stage);
    // Drops what entering and completing traced, so the exact comparison below sees the reward
    // alone.
    BattleTrace().clear();
    BattleStageHelper::ReceiveReward(scene_);
    EXPECT_TRUE(stage->hasReveicedReward);
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::nearbyint(income_ * 120));
    // Two ids are kept: payment moves currentConfigId from 21 to 22, while tmpCurrentConfigId
    // follows later, in CheckChapterComplete.
    auto* stages = chapter->GetComponent<BattleStageComponent>();
    EXPECT_EQ(stages->currentConfigId, 22);
    EXPECT_EQ(stages->tmpCurrentConfigId, 21) << "the rewarded stage stays on screen until the move";
    EXPECT_EQ(BattleTrace(), (Trace{"BattleStageReceiveRewardEvent 21"}));

    BattleTrace().clear();
    // The stage is still complete, so hasReveicedReward is what must stop a second payment and a
    // second advance.
    EXPECT_FALSE(BattleStageSystem::ReceiveReward(stage));
    EXPECT_DOUBLE_EQ(wallet_->money, money + std::nearbyint(income_ * 120));
    EXPECT_EQ(stages->currentConfigId, 22);
    EXPECT_TRUE(BattleTrace().empty());

    // Closing the reward window moves on to the next stage, whose barrack is loaded.
    Await(BattleChapterHelper::CheckChapterComplete(scene_));
    for (int i = 0; i < 5; ++i) Frame(20);
    EXPECT_EQ(stages->tmpCurrentConfigId, 22);
    // The order counts: the new stage's barrack exists before the stage is announced as entered.
    EXPECT_EQ(BattleTrace(), (Trace{"CreateUnitEvent 222", "EnterBattleStageEvent 22"}));
    EXPECT_GT(Stage(2, 22)->stageBarrackId, 0);
}

TEST_F(BattleStageRewardTest, TheLastRewardAndTheWindowsCloseLeaveTheChapterForTheMapWithoutUnits) {
    BattleChapter* chapter = Chapter(1);
    Await(BattleChapterHelper::EnterChapter(chapter));
    // Taken before the chapter is left, because playerBarrackId is -1 afterwards and the unit
    // could not be looked up.
    Ref<BattleUnit> barrack = BattleChapterSystem::GetPlayerBarrack(chapter);
    ASSERT_TRUE(barrack);
    BattleStageSystem::Complete(Stage(1, 11));
    const double diamonds = wallet_->diamond;
    ASSERT_TRUE(BattleStageSystem::ReceiveReward(Stage(1, 11)));
    EXPECT_EQ(wallet_->diamond, diamonds + 5);
    EXPECT_EQ(BattlePropComponentSystem::Count(field_->GetComponent<BattlePropComponent>(), 1), 2);

    BattleTrace().clear();
    // Stage 11 is the chapter's last, so this leaves for the map where the test above entered a
    // next stage.
    Await(BattleChapterHelper::CheckChapterComplete(scene_));
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBatleMapEvent 1"}));
    EXPECT_TRUE(chapter->isComplete);
    EXPECT_FALSE(chapter->isInBattle);
    EXPECT_EQ(chapter->playerBarrackId, -1);
    EXPECT_EQ(chapter->GetComponent<BattleUnitComponent>(), nullptr);
    EXPECT_TRUE(barrack->IsDisposed());
    // Its record stays, and the save still writes.
    EXPECT_EQ(records_->Children().Count(), 2u);
    // Chapter(1) is looked up again after the restart; the earlier pointer is not used any more.
    Restart();
    EXPECT_EQ(Chapter(1)->playerBarrackId, -1);
    EXPECT_EQ(BattleStageHelper::GetCurrent(scene_), nullptr) << "past the chapter's last stage";
    BattleTrace().clear();
    Await(BattleChapterHelper::EnterChapter(Chapter(1)));
    EXPECT_EQ(BattleTrace(), (Trace{"EnterBattleChapterEvent 1"})) << "a complete chapter loads no barrack";
}

TEST_F(BattleStageRewardTest, AGameClosedOverTheLastRewardLeavesTheChapterOnTheNextStart) {
    // The reward window pays when it opens; the game closes before the window does.
    BattleChapter* chapter = Chapter(1);
    Await(BattleChapterHelper::EnterChapter(chapter));
    BattleStageSystem::Complete(Stage(1, 11));
    // CheckChapterComplete is not called after this payment, so the chapter must be left without
    // the window's close.
    ASSERT_TRUE(BattleStageSystem::ReceiveReward(Stage(1, 11)));
    Restart();
    chapter = Chapter(1);
    EXPECT_TRUE(chapter->isComplete);
    EXPECT_FALSE(chapter->isInBattle) << "left, so the map's start leads into the next chapter";
    EXPECT_EQ(chapter->playerBarrackId, -1);

    // Complete but not paid, the chapter stays in battle: its reward is still offered.
    BattleChapter* second = SecondChapter();
    BattleChapterSystem::EnterBattle(second);
    Await(BattleChapterHelper::EnterChapter(second));
    BattleStageSystem::Complete(Stage(2, 21));
    ASSERT_TRUE(BattleStageSystem::ReceiveReward(Stage(2, 21)));
    // Enters stage 22 directly, in place of the move that follows the reward window.
    Await(BattleStageSystem::Enter(Stage(2, 22), 2));
    BattleStageSystem::Complete(Stage(2, 22));
    // Completing the last stage completes the chapter at once, before its reward is paid.
    ASSERT_TRUE(second->isComplete);
    Restart();
    EXPECT_TRUE(Chapter(2)->isComplete);
    EXPECT_TRUE(Chapter(2)->isInBattle);
    EXPECT_GT(Chapter(2)->playerBarrackId, 0);
}

}  // namespace
}  // namespace forge
