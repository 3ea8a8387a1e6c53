#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "app/QuitSignals.h"
#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/save/PlayerInfoComponent.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/entity/Scene.h"
#include "tests/common/TempFolder.h"

namespace forge {
namespace {

using app::HeadlessSession;
using app::RunReport;

// The game as `forge --headless --autoplay --data-dir` plays it: a new game in a folder of the test, played
// by the scripted player for a stretch of game time, then a second launch on the same folder.
class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path())); }
    void TearDown() override { eng::SetFiles(nullptr); }

    RunReport Play(double seconds) {
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 7;
        app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
        std::string problem;
        std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
        EXPECT_NE(session, nullptr) << problem;
        if (!session) return {};
        const auto frames = static_cast<int64_t>(seconds * 50);
        EXPECT_TRUE(session->StartUp(frames, problem)) << problem;
        while (session->Driver().FramesRun() < frames) session->Step();
        for (const auto& entry : session->Driver().Log().entries)
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
        // The scripted player's visits to the settings leave them as a new player has them.
        Scene* game = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        if (auto* player = game ? game->GetComponent<PlayerInfoComponent>() : nullptr) {
            EXPECT_TRUE(player->musicOn && player->soundOn && player->vibrationOn);
            EXPECT_EQ(player->languageType, LanguageType::English);
        } else {
            ADD_FAILURE() << "no player in the game";
        }
        return session->Report();
    }

    static int64_t Opened(const RunReport& report, const std::string& window) {
        auto it = report.windowsOpened.find(window);
        return it == report.windowsOpened.end() ? 0 : it->second;
    }

    eng::testing::TempFolder folder_;
};

TEST_F(WholeGameTest, ANewGameIsPlayedThroughTapsAndASecondLaunchGoesOnFromItsSave) {
    const RunReport first = Play(600);
    EXPECT_EQ(first.errorsLogged, 0);
    EXPECT_GT(first.itemsForged, 50);
    EXPECT_GT(first.itemsSold, 50) << "items ride to the racks and customers buy them";
    EXPECT_GE(first.tablesUnlocked, 3) << "the sales paid for tables";
    EXPECT_GT(first.levelSum, first.tablesUnlocked + 20) << "and for levels, through the upgrade panel";
    EXPECT_GE(first.savesWritten, 10) << "the minute save runs";
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Save" / "SaveFile1.data"));
    EXPECT_GE(first.autoplaySettingsVisits, 1) << "early in the run";
    EXPECT_EQ(Opened(first, "UISetting"), first.autoplaySettingsVisits) << "through the main screen's settings button";
    EXPECT_EQ(Opened(first, "UISwitchLanguage"), first.autoplaySettingsVisits) << "and from the settings, the language list";

    const RunReport second = Play(60);
    EXPECT_EQ(second.errorsLogged, 0);
    EXPECT_GE(second.tablesUnlocked, first.tablesUnlocked) << "the second launch loaded the first one's save";
    EXPECT_GE(second.linesUnlocked, first.linesUnlocked);
    EXPECT_GE(second.levelSum, first.levelSum);
}

// Ctrl-C while the game starts: the start-up runs to its end and the quit then writes a whole game, rather
// than a quit of a half-started game that has nothing to save.
TEST_F(WholeGameTest, AQuitSignalDuringTheStartUpWaitsForItsEndAndTheQuitSaves) {
    app::QuitSignals signals;
    std::raise(SIGINT);
    ASSERT_EQ(app::QuitSignals::Received(), SIGINT);
    app::Options options;
    options.headless = true;
    app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
    std::string problem;
    std::unique_ptr<HeadlessSession> session = HeadlessSession::Open(options, problem);
    ASSERT_NE(session, nullptr) << problem;
    ASSERT_TRUE(session->StartUp(500, problem)) << problem;
    EXPECT_EQ(Entry::State(), EntryState::Finished);
    std::filesystem::remove(folder_.Path() / "Save" / "SaveFile1.data");
    session.reset();
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "Save" / "SaveFile1.data")) << "the quit saved";
}

}  // namespace
}  // namespace forge
