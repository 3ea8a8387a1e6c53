#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "platform/services/Services.h"
#include "tests/platform/services/TempFolder.h"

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
        return session->Report();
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

    const RunReport second = Play(60);
    EXPECT_EQ(second.errorsLogged, 0);
    EXPECT_GE(second.tablesUnlocked, first.tablesUnlocked) << "the second launch loaded the first one's save";
    EXPECT_GE(second.linesUnlocked, first.linesUnlocked);
    EXPECT_GE(second.levelSum, first.levelSum);
}

}  // namespace
}  // namespace forge
