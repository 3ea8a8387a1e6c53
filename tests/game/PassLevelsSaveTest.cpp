// A save written by a build whose forging pass levels needed a hundred times more points (level L, 100 x L),
// loaded through the game's start-up by this one. Its ten claimed items stood as 10 points on level 1, which
// now needs 1: the level stayed open with ten times its need, and the levels those points earn stayed locked.
//
// The fixture fixtures/hundredfold-pass-save/SaveFile1.data was written on 2027-01-01 by the build of commit
// 5581956: `forge --headless --autoplay --seconds 1800 --seed 1` with TZ=UTC and the clock moved to
// 2026-12-30 12:00 UTC (--clock-offset), slot 1 as its exit save left it: the pass bought, 10 points on level
// 1, nothing claimed. Never re-make it to make this test pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/save/SaveComponentSystem.h"
#include "live/DailyForgeSystem.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

// PlayerInfoComponent.lastLoginTime of the fixture: when it was written, in Unix seconds.
constexpr int64_t kPassSaveWrittenAt = 1798633800;

class PassLevelsSaveTest : public test::NewGameTest {
protected:
    void SetUp() override {
        NewGameTest::SetUp();
        StartFromFixtureSave("hundredfold-pass-save", kPassSaveWrittenAt);
    }

    DailyForgingBattlePassComponent* Pass() {
        return DailyForgingComponentSystem::Of(game_)->GetComponent<DailyForgingBattlePassComponent>();
    }
    DailyForgingBattlePass* Level(int id) { return Pass()->childDict.Find(id)->get(); }

    // Writes slot 1, quits and launches again over it, a minute on.
    void SaveAndRestart() {
        SaveFileIOComponentSytsem::Save(SaveComponentSystem::FileIO(game_), 1);
        TearDown();
        NewGameTest::SetUp();
        driver_->Clock().Set((kPassSaveWrittenAt + 120) * 1000);
        StartGame();
    }
};

TEST_F(PassLevelsSaveTest, TheSavedPointsCompleteTheLevelsTheyEarnWhichPayOnceEach) {
    // 10 points: levels 1 to 4 take 1 + 2 + 3 + 4, level 5 is next with none.
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        EXPECT_EQ(Level(id)->isCompleted, id <= 4);
        EXPECT_FLOAT_EQ(Level(id)->currentExp, id <= 4 ? static_cast<float>(id) : 0.0f);
        EXPECT_FALSE(Level(id)->hasCollect);
    }
    EXPECT_EQ(Pass()->currentId, 5);
    EXPECT_FLOAT_EQ(DailyForgingModel::GetBpProgress(Pass()).first, 10) << "no point is lost";

    // The pass was bought: each completed level pays its row once (diamonds 6..9, hammer coins 2, 3, 3, 4).
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    const double diamonds = wallet->diamond;
    const double coins = wallet->hammerCoin;
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(DailyForgingBattlePassSystem::ClaimReward(Level(id))) << id;
    EXPECT_FALSE(DailyForgingBattlePassSystem::ClaimReward(Level(5)));
    EXPECT_DOUBLE_EQ(wallet->diamond, diamonds + 6 + 7 + 8 + 9);
    EXPECT_DOUBLE_EQ(wallet->hammerCoin, coins + 2 + 3 + 3 + 4);

    SaveAndRestart();
    wallet = PlayerInfoComponentSystem::Get(game_);
    const double after = wallet->diamond;
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(Level(id)->isCompleted, id <= 4) << id;
        EXPECT_EQ(Level(id)->hasCollect, id <= 4) << id;
        EXPECT_FALSE(DailyForgingBattlePassSystem::ClaimReward(Level(id))) << id;
    }
    EXPECT_EQ(Pass()->currentId, 5);
    EXPECT_DOUBLE_EQ(wallet->diamond, after);
    // The next claimed item counts on level 5.
    DailyForgingBattlePassComponentSystem::AddExp(Pass(), 1);
    EXPECT_FLOAT_EQ(Level(5)->currentExp, 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
