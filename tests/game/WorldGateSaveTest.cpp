// A save written by a build whose worlds had no gates yet for their casks, clock and chosen-table boosts,
// loaded through the game's start-up by this one. The load adds the gates closed; that build had already
// set every fixed unlock rule these tables passed, so no catch-up of those ran, and the gates waited for a
// level-up in their world, one a world of maxed tables never has again (nor soon one whose tables a reset
// took back below their levels).
//
// The fixture fixtures/gateless-world-save/SaveFile1.data was written on 2026-12-31 by the build of commit
// c108b7e: `forge --headless --autoplay --seed 11 --seconds 600 --data-dir <new folder>` with TZ=UTC and the
// clock moved to 2026-12-30 12:00 UTC (--clock-offset), slot 1 as its exit save left it: world 1 only, tables
// 1-6 at levels 30, 31, 13, 10, 2 and 2. Never re-make it to make this test pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "boosts/model/ChooseItemComponents.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/FeatureComponent.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

// PlayerInfoComponent.lastLoginTime of the fixture: when it was written, in Unix seconds.
constexpr int64_t kGatelessSaveWrittenAt = 1798632600;

class WorldGateSaveTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartFromFixtureSave("gateless-world-save", kGatelessSaveWrittenAt);
    }

    // Writes slot 1, quits and launches again over it, a minute on.
    void SaveAndRestart() {
        SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
        TearDown();
        NewGameTest::SetUp();
        driver_->Clock().Set((kGatelessSaveWrittenAt + 120) * 1000);
        StartGame();
    }
};

TEST_F(WorldGateSaveTest, AnOpenWorldsGatesOpenWhereItsTablesPassedThemAndTheirSpawnersRun) {
    // Table 2 at 31 passes the money casks (table 2, level 10), table 3 at 13 crazy forging (3, 10), table
    // 4 at 10 reduce-times (4, 10), table 5 the diamond casks (5, 1) and table 6 the clock (6, 1).
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE("world " + std::to_string(id));
        World* world = WorldOf(id);
        const bool open = id == 1;
        auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>();
        auto* clock = world->GetComponent<ClockInEnvironmentComponent>();
        auto* crazy = world->GetComponent<ChooseItemDoubleIncomeComponent>();
        auto* reduce = world->GetComponent<ChooseItemReduceTimesComponent>();
        ASSERT_TRUE(casks && clock && crazy && reduce);
        for (auto kind : {CaskCurrencyType::Money, CaskCurrencyType::Diamond}) {
            CaskCurrencyInEnvironmentInfo* info =
                casks->caskCurrencyInEnvironmentInfoDict.At(static_cast<int32_t>(kind)).get();
            EXPECT_EQ(FeatureComponentSystem::IsUnlockOf(info), open)
                << "casks of kind " << static_cast<int>(kind);
            EXPECT_EQ(info->spawnTimerId != 0, open) << "casks of kind " << static_cast<int>(kind);
        }
        const std::pair<const char*, std::pair<Entity*, int64_t>> others[] = {
            {"clock", {clock, clock->spawnTimerId}},
            {"crazy forging", {crazy, crazy->spawnTimerId}},
            {"reduce times", {reduce, reduce->spawnTimerId}},
        };
        for (const auto& [feature, gate] : others) {
            EXPECT_EQ(FeatureComponentSystem::IsUnlockOf(gate.first), open) << feature;
            EXPECT_EQ(gate.second != 0, open) << feature << " counts down to its first spawn";
        }
    }
}

// The same player went on in that build: tables 2 to 4 to their top level and reset, now at level 3. Only
// they had passed the money casks and the two chosen-table boosts, so those gates are as that build's load
// leaves them, closed; a reset is bought at the top level only, so the tables passed every level up to it.
TEST_F(WorldGateSaveTest, TablesResetFromTheirTopLevelOpenTheGatesTheyPassedOnTheWay) {
    for (int id : {2, 3, 4}) {
        ForgingTable* table = ForgingTableHelper::Get(game_, id);
        table->level = 3;
        table->medal = 1;
        table->isFirstReset = false;
    }
    World* world = WorldOf(1);
    auto* casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>();
    CaskCurrencyInEnvironmentInfo* money =
        casks->caskCurrencyInEnvironmentInfoDict.At(static_cast<int32_t>(CaskCurrencyType::Money)).get();
    for (Entity* owner :
         std::initializer_list<Entity*>{money, world->GetComponent<ChooseItemDoubleIncomeComponent>(),
                                        world->GetComponent<ChooseItemReduceTimesComponent>()})
        owner->GetComponent<FeatureComponent>()->unlock = false;
    SaveAndRestart();

    world = WorldOf(1);
    casks = world->GetComponent<CaskCurrencyInEnvironmentComponent>();
    money = casks->caskCurrencyInEnvironmentInfoDict.At(static_cast<int32_t>(CaskCurrencyType::Money)).get();
    auto* crazy = world->GetComponent<ChooseItemDoubleIncomeComponent>();
    auto* reduce = world->GetComponent<ChooseItemReduceTimesComponent>();
    const std::pair<const char*, std::pair<Entity*, int64_t>> gates[] = {
        {"money casks", {money, money->spawnTimerId}},
        {"crazy forging", {crazy, crazy->spawnTimerId}},
        {"reduce times", {reduce, reduce->spawnTimerId}},
    };
    for (const auto& [feature, gate] : gates) {
        EXPECT_TRUE(FeatureComponentSystem::IsUnlockOf(gate.first)) << feature;
        EXPECT_NE(gate.second, 0) << feature << " counts down to its first spawn";
    }
    EXPECT_EQ(ForgingTableHelper::Get(game_, 2)->level, 3) << "the tables keep their levels";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
