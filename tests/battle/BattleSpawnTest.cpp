// The barracks' soldiers and the battle AI: the set-out from the war grids (its intervals, grid order and
// cancel), the enemy barrack's waves with their idle and cool-down, and the AI's selection on the unscaled
// clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/model/BattleAI.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "tests/battle/BattleFixture.h"

namespace forge {
namespace {

struct SpawnSeen {
    int32_t spawner = 0;
    int32_t soldier = 0;
    int64_t at = 0;
    bool operator==(const SpawnSeen&) const = default;
};
std::vector<SpawnSeen> spawnsSeen;
int64_t spawnClock = 0;

FORGE_EVENT(UnitSpawnUnitEventRecord, SceneType::Client, UnitSpawnUnitEvent) {
    spawnsSeen.push_back({a.spawner->configId, a.spawnUnit->configId, spawnClock});
    co_return;
}

class BattleSpawnTest : public test::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        spawnsSeen.clear();
        spawnClock = 0;
        Await(BattleChapterHelper::EnterChapter(Chapter(1)));
        spawnsSeen.clear();
    }
    // Frames of 20 ms; the spawns are stamped with the time since the test's clock started.
    void Step(int64_t total) {
        for (int64_t t = 0; t < total; t += 20) {
            Frame(20);
            spawnClock += 20;
        }
    }
    BattleGrid* Grid(int id) { return BattleGridHelper::GetBattleGrid(scene_, id); }
    // The time between each spawn and the one before.
    std::vector<int64_t> Gaps() {
        std::vector<int64_t> gaps;
        for (size_t i = 1; i < spawnsSeen.size(); ++i)
            gaps.push_back(spawnsSeen[i].at - spawnsSeen[i - 1].at);
        return gaps;
    }
    // An enemy barrack with waves (unit 250) in the current chapter.
    Ref<BattleUnit> WaveBarrack() {
        UnitInfo info;
        info.configId = 250;
        info.unitType = UnitType::StageBarrack;
        info.campType = EBattleCampType::Stage;
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
        EXPECT_TRUE(made.IsCompleted());
        return made.GetResult();
    }
    std::vector<int64_t>& Living(BattleUnit* barrack) {
        return barrack->GetComponent<BattleSpawnComponent>()->battleUnitIdList;
    }
};

TEST_F(BattleSpawnTest, TheSetOutEmptiesTheGridsInOrderFasterAndFasterUntilCancelled) {
    WorldSystem::UnlockFirst(WorldOf(1));
    BuyTable(102);
    BattleGridSystem::DoUnlock(Grid(2));
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 101);  // grid 1: unit 101
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 102);  // grid 2: unit 102
    Grid(1)->currentCount = 2;
    Grid(2)->currentCount = 5;

    auto token = std::make_shared<CoCancellationToken>();
    BattleSpawnHelper::StartPlayerSpawn(scene_, token);
    ASSERT_EQ(spawnsSeen.size(), 1u) << "the first soldier leaves at once";
    Step(4700);
    // Waits of 1000, 900, 800, 700, then never below 600. The game clocks count the frame that arms a wait
    // between frames, so the first wait may end a frame early.
    ASSERT_EQ(spawnsSeen.size(), 7u);
    const std::vector<int64_t> gaps = Gaps();
    EXPECT_GE(gaps[0], 980);
    EXPECT_LE(gaps[0], 1000);
    EXPECT_EQ(std::vector<int64_t>(gaps.begin() + 1, gaps.end()),
              (std::vector<int64_t>{900, 800, 700, 600, 600}));
    std::vector<int32_t> soldiers;
    for (const SpawnSeen& s : spawnsSeen) soldiers.push_back(s.soldier);
    EXPECT_EQ(soldiers, (std::vector<int32_t>{101, 101, 102, 102, 102, 102, 102})) << "grid 1 first, wholly";
    EXPECT_EQ(spawnsSeen[0].spawner, 1);
    EXPECT_EQ(Living(BattleChapterSystem::GetPlayerBarrack(Chapter(1))).size(), 7u);
    EXPECT_EQ(Grid(1)->currentCount + Grid(2)->currentCount, 0);

    // Empty grids are looked at again every 500 ms.
    Grid(1)->currentCount = 2;
    Step(1000);
    ASSERT_EQ(spawnsSeen.size(), 8u);
    EXPECT_LE(spawnsSeen.back().at, 4600 + 600 + 500);
    // Cancelled during the wait after it: no further soldier, and the one taken stays taken.
    token->Cancel();
    Step(3000);
    EXPECT_EQ(spawnsSeen.size(), 8u);
    EXPECT_EQ(Grid(1)->currentCount, 1);
}

// A set-out still held when its barrack is gone (the chapter cleared) must not go on taking soldiers out of
// the grids that no barrack can send any more.
TEST_F(BattleSpawnTest, ASetOutWhoseBarrackIsGoneTakesNoMoreSoldiersFromTheGrids) {
    WorldSystem::UnlockFirst(WorldOf(1));
    BattleWareHouseHelper::SelectItemToEmpty(scene_, 101);
    Grid(1)->currentCount = 4;
    auto token = std::make_shared<CoCancellationToken>();
    BattleSpawnHelper::StartPlayerSpawn(scene_, token);
    ASSERT_EQ(spawnsSeen.size(), 1u);
    BattleUnitHelper::Remove(scene_, BattleChapterSystem::GetPlayerBarrack(Chapter(1))->Id);
    Step(4000);
    EXPECT_EQ(spawnsSeen.size(), 1u);
    EXPECT_EQ(Grid(1)->currentCount, 3) << "the soldiers left stay in the grid";
    // Nor does it wake up for a later delivery.
    Grid(1)->currentCount = 5;
    Step(2000);
    EXPECT_EQ(Grid(1)->currentCount, 5);
}

TEST_F(BattleSpawnTest, TheEnemyBarrackSendsAWaveIdlesWhileItStandsAndCoolsDownBeforeTheNext) {
    Ref<BattleUnit> barrack = WaveBarrack();
    Step(960);
    EXPECT_TRUE(spawnsSeen.empty()) << "the AI first selects 1000 ms after the barrack is made";
    Step(40);
    ASSERT_EQ(spawnsSeen.size(), 1u);
    EXPECT_EQ(spawnsSeen[0].spawner, 250);
    EXPECT_EQ(spawnsSeen[0].soldier, 104);
    const int64_t first = spawnsSeen[0].at;
    Step(700);
    EXPECT_EQ(Gaps(), (std::vector<int64_t>{300, 300})) << "three soldiers, 300 ms apart";
    auto* ai = barrack->GetComponent<BattleAIComponent>();
    Step(400);
    EXPECT_EQ(ai->current, 322) << "the whole wave stands: idle";

    // All but one fall: neither node passes; the last one falls: the next wave, after the cool-down.
    const std::vector<int64_t> wave = Living(barrack.get());
    BattleUnitHelper::Dead(scene_, wave[0]);
    BattleUnitHelper::Dead(scene_, wave[1]);
    Step(2000);
    EXPECT_EQ(ai->current, 322);
    EXPECT_EQ(spawnsSeen.size(), 3u);
    BattleUnitHelper::Dead(scene_, wave[2]);
    Step(1000);
    EXPECT_EQ(ai->current, 321) << "chosen at the next selection";
    Step(2000);
    EXPECT_EQ(spawnsSeen.size(), 3u) << "the cool-down of 3000 ms";
    Step(1000);
    ASSERT_EQ(spawnsSeen.size(), 4u);
    // Selections fall on whole seconds after the first; the next wave starts 3000 ms after one of them.
    EXPECT_EQ((spawnsSeen.back().at - first) % 1000, 0);
}

TEST_F(BattleSpawnTest, AWaveThatFallsBeforeItEverStoodCompleteIsFollowedByTheNext) {
    Ref<BattleUnit> barrack = WaveBarrack();
    Step(1700);
    ASSERT_EQ(spawnsSeen.size(), 3u);
    const std::vector<int64_t> wave = Living(barrack.get());
    // One falls before the selection that would see the wave whole; the rest after it.
    BattleUnitHelper::Dead(scene_, wave[0]);
    Step(400);
    BattleUnitHelper::Dead(scene_, wave[1]);
    BattleUnitHelper::Dead(scene_, wave[2]);
    Step(1000 + 3000);
    ASSERT_EQ(spawnsSeen.size(), 4u) << "the spawn node, still current, runs again";
    EXPECT_EQ(spawnsSeen.back().at - spawnsSeen[0].at, 2000 + 3000) << "chosen at the third selection";
}

TEST_F(BattleSpawnTest, TheAISelectsOnTheUnscaledClockAndLeavesTheCurrentNodeRunning) {
    UnitInfo info;
    info.configId = 103;
    info.unitType = UnitType::PlayerBarrackUnit;
    info.campType = EBattleCampType::Player;
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene_, info);
    ASSERT_TRUE(made.IsCompleted());
    Ref<BattleUnit> soldier = made.GetResult();
    auto* ai = soldier->GetComponent<BattleAIComponent>();
    EXPECT_EQ(ai->timeInterval, 1000);
    // Game time twice as fast changes nothing for the selection.
    TimeScaleComponent::Instance->timeScaleValue = 2;
    Step(960);
    EXPECT_EQ(ai->current, 0);
    Step(40);
    EXPECT_EQ(ai->current, 301);
    const std::shared_ptr<CoCancellationToken> token = ai->cancellationToken;
    ASSERT_TRUE(token);
    Step(3000);
    EXPECT_EQ(ai->cancellationToken, token) << "the march is not restarted while it is current";
    EXPECT_FALSE(token->IsDispose());

    // A unit without an AI row stops at its first selection.
    auto* barrackAI = BattleChapterSystem::GetPlayerBarrack(Chapter(1))->GetComponent<BattleAIComponent>();
    EXPECT_EQ(barrackAI->timer, 0);
}

TEST_F(BattleSpawnTest, EveryAINodeOfTheTablesFindsItsHandler) {
    auto* dispatcher = BattleAIComponentDispatcher::Instance;
    ASSERT_NE(dispatcher, nullptr);
    for (const char* name : {"BAI_PlayerBarrackUnit", "BAI_StageBarrackUnit", "BAI_StageBarrackSpawnUnit",
                             "BAI_StageBarrackIdle"}) {
        const TypeInfo* type = BattleAIComponentDispatcherSystem::Get(dispatcher, name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(dynamic_cast<ABattleAIHandler*>(type->CreateInstance().get()), nullptr) << name;
    }
    EXPECT_EQ(dispatcher->typeDict.Count(), 4u) << "the abstract base is no handler";
}

}  // namespace
}  // namespace forge
