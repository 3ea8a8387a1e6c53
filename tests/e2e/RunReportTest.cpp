/*
 * Builds a small game state through the model's own unlock and upgrade calls, has a run report
 * read it from the scene, and checks the counts both in the report's fields and in its JSON. A
 * second case reads a null scene and one where no game was started, where tables and money must
 * stay at zero.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/play/RunReport.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ResearchSystem.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using app::RunReport;

class RunReportTest : public test::GameTest {};

TEST_F(RunReportTest, CountsWhatThePlayerHasReached) {
    NewGame();
    WorldSystem::UnlockFirst(WorldOf(1));
    wallet_->money = 1e9;
    ASSERT_TRUE(ForgingTableSystem::Unlock(Table(102)));
    ForgingTableSystem::LevelUpgrade(Table(102));
    wallet_->diamond = 7;
    // Set directly, without running a reset, so the unlocked tables stay to be counted.
    WorldOf(1)->resetTimes = 2;
    // Refilled after the table and level purchases, so the balance ending below 1e9 shows the
    // research's price.
    wallet_->money = 1e9;
    // The second cheapest research, the first that costs money.
    ASSERT_TRUE(ResearchSystem::Unlock(ResearchComponentSystem::GetPage(WorldOf(1)->GetComponent<ResearchComponent>(),
                                                                        ResearchPageType::One)->researchList[1].get()));

    RunReport report;
    report.frames = 250;
    report.gameSeconds = 5;
    report.ReadGame(scene_);
    EXPECT_EQ(report.worldsUnlocked, 1);
    EXPECT_EQ(report.linesUnlocked, 1);
    EXPECT_EQ(report.tablesUnlocked, 2);
    // Two tables, one upgraded once: 1 + 2 = 3.
    EXPECT_EQ(report.levelSum, 3);
    EXPECT_EQ(report.diamonds, 7);
    EXPECT_EQ(report.worldResets, 2);
    EXPECT_EQ(report.researchUnlocked, 1);

    // Malformed output makes parse throw, which fails the test.
    const auto json = nlohmann::json::parse(report.ToJson());
    for (const char* key : {"frames", "gameSeconds", "money", "diamonds", "worldsUnlocked", "linesUnlocked",
                            "tablesUnlocked", "levelSum", "itemsForged", "itemsSold", "savesWritten",
                            "errorsLogged", "autoplayTaps", "worldSwitches", "autoplaySettingsVisits", "windowsOpened",
                            "worldResets", "researchBought", "researchUnlocked"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    EXPECT_EQ(json["tablesUnlocked"], 2);
    EXPECT_LT(json["money"].get<double>(), 1e9) << "the table, the level and the research were paid";
}

TEST_F(RunReportTest, AGameNotStartedReportsNothingReached) {
    RunReport report;
    report.ReadGame(nullptr);
    report.ReadGame(scene_);
    EXPECT_EQ(report.tablesUnlocked, 0);
    EXPECT_EQ(report.money, 0);
}

}  // namespace
}  // namespace forge
