// One whole-game run pinned by the digest of its trace: the scripted player plays a new game for three game
// minutes on a fixed clock, zone, seed and step, and every model event it causes is recorded in order with
// its values, each frame that had events headed by the frame number and the wallet. Any change of play (a
// formula, a table value, a timer, the scripted player's choices, the order of handlers) changes the trace
// and fails this test, where the threshold checks of WholeGameTest would still pass.
//
// When the change of play is intended, renew the pin in one step:
//
//     FORGE_RENEW_TRACE=1 build/release/tests/e2e/tests_e2e --gtest_filter='WholeGameTraceTest.*'
//
// (from any folder): it rewrites tests/e2e/fixtures/whole-game-trace.txt and
// tests/e2e/fixtures/whole-game-trace.md5 from this build's run. Review the difference of the trace file
// (`git diff --stat`, and a look at its first changed lines) and commit both files with the change of play.
// The run must first be deterministic: the test also runs it a second time in this process and a third time
// in a child process, and fails before looking at the pin if the three traces differ.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/MD5Helper.h"
#include "runtime/util/ProcessHelper.h"
#include "tests/common/ChildTest.h"
#include "tests/common/EventTrace.h"
#include "tests/common/TempFolder.h"

namespace forge {
namespace {

constexpr double kGameSeconds = 180;
constexpr uint64_t kSeed = 7;
constexpr int64_t kClockStartUtcMs = 1767258000000;  // 2026-01-01 09:00 UTC: no midnight within the run
constexpr const char* kTraceFile = "tests/e2e/fixtures/whole-game-trace.txt";
constexpr const char* kDigestFile = "tests/e2e/fixtures/whole-game-trace.md5";
// The child process writes its trace here, in the working folder it is started in.
constexpr const char* kChildTraceName = "child-trace.txt";

std::filesystem::path SourceDir() { return FORGE_TEST_SOURCE_DIR; }

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sets an environment variable for its lifetime and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvScope() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The deterministic run, in a data folder of its own; returns its trace, one line per entry.
std::string PlayAndTrace() {
    eng::testing::TempFolder folder;
    eng::SetFiles(std::make_shared<eng::FileStore>(folder.Path()));
    app::LogSinkScope quiet(std::make_shared<eng::CapturingLogSink>());
    test::EventTrace().clear();

    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = kSeed;
    options.stepMs = 20;
    std::string problem;
    std::unique_ptr<app::HeadlessSession> session;
    {
        // The session takes the zone from TZ; the run must not depend on the machine's.
        EnvScope zone("TZ", "UTC0");
        session = app::HeadlessSession::Open(options, problem);
    }
    EXPECT_NE(session, nullptr) << problem;
    std::string trace;
    if (session) {
        // The session starts its clock at the launch's real time: pin it before the game reads it.
        session->Driver().Clock().Set(kClockStartUtcMs);
        const auto frames = static_cast<int64_t>(kGameSeconds * 50);
        EXPECT_TRUE(session->StartUp(frames, problem)) << problem;
        size_t seen = 0;
        auto flush = [&] {
            std::vector<std::string>& events = test::EventTrace();
            if (events.size() == seen) return;
            auto* scenes = ClientSceneManagerComponent::Instance;
            Scene* game = scenes ? ClientSceneManagerComponentSystem::Get(scenes, 1) : nullptr;
            PlayerInfoComponent* wallet = game ? PlayerInfoComponentSystem::Get(game) : nullptr;
            trace += CsFormat("@{0} money {1} diamond {2}\n", session->Driver().FramesRun(),
                              wallet ? wallet->money : -1.0, wallet ? wallet->diamond : -1.0);
            for (; seen < events.size(); ++seen) trace += events[seen] + "\n";
        };
        flush();
        while (session->Driver().FramesRun() < frames) {
            session->Step(frames);
            flush();
        }
        for (const auto& entry : session->Driver().Log().entries)
            EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
        session.reset();
    }
    eng::SetFiles(nullptr);
    test::EventTrace().clear();
    return trace;
}

// The same run in a child process of this test program, which writes its trace to a file.
std::string PlayInChildProcess() {
    eng::testing::TempFolder folder;
    std::shared_ptr<HostProcess> child = testing::RunTestInChild(
        "WholeGameTraceTest.DISABLED_ChildRunWritesItsTrace", folder.Path(), std::chrono::minutes(5));
    EXPECT_TRUE(child->HasExited()) << "the child run did not end within five minutes";
    EXPECT_EQ(child->ExitCode(), 0) << child->TakeStandardOutput() << child->TakeStandardError();
    return ReadFile(folder.Path() / kChildTraceName);
}

// The first lines where two traces part, with a little context.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = Lines(expected);
    const std::vector<std::string> b = Lines(actual);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::string out = CsFormat("the traces part at line {0} (stored {1} lines, this run {2}):\n", static_cast<int64_t>(i + 1),
                               static_cast<int64_t>(a.size()), static_cast<int64_t>(b.size()));
    for (size_t k = i; k < i + 8 && (k < a.size() || k < b.size()); ++k) {
        const auto line = static_cast<int64_t>(k + 1);
        out += CsFormat("  {0,6}  stored: {1}\n", line, k < a.size() ? a[k] : std::string("(end)"));
        out += CsFormat("  {0,6}  now:    {1}\n", line, k < b.size() ? b[k] : std::string("(end)"));
    }
    return out;
}

TEST(WholeGameTraceTest, TheSameRunGivesTheSameTraceAndItsDigestIsPinned) {
    const std::string first = PlayAndTrace();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find("ForgingTableLevelUpgradeEvent"), std::string::npos) << "the run bought levels";
    EXPECT_NE(first.find("ForgingTableUnlockEvent"), std::string::npos) << "and tables";

    const std::string second = PlayAndTrace();
    ASSERT_EQ(first, second) << "a second run in the same process went otherwise: "
                             << FirstDifference(first, second);
    const std::string child = PlayInChildProcess();
    ASSERT_EQ(first, child) << "the run in another process went otherwise: " << FirstDifference(first, child);

    const std::filesystem::path source = SourceDir();
    eng::testing::TempFolder scratch;
    WriteFile(scratch.Path() / "trace.txt", first);
    const std::string digest = MD5Helper::FileMD5((scratch.Path() / "trace.txt").string());

    if (std::getenv("FORGE_RENEW_TRACE")) {
        WriteFile(source / kTraceFile, first);
        WriteFile(source / kDigestFile, digest + "\n");
        GTEST_SKIP() << "renewed " << kTraceFile << " and " << kDigestFile << ": " << digest;
    }

    std::string pinned = ReadFile(source / kDigestFile);
    while (!pinned.empty() && (pinned.back() == '\n' || pinned.back() == '\r')) pinned.pop_back();
    if (digest == pinned) return;
    const std::string stored = ReadFile(source / kTraceFile);
    // Beside the test program's other output (its working folder, under CTest in the build folder).
    const std::string kept = (std::filesystem::current_path() / "whole-game-trace.new.txt").string();
    WriteFile(kept, first);
    ADD_FAILURE() << "the whole-game trace changed: digest " << digest << ", pinned " << pinned << "\n"
                  << (stored.empty() ? std::string("no stored trace to compare with\n") : FirstDifference(stored, first))
                  << "this run's trace: " << kept << "\n"
                  << "if the change of play is intended, renew the pin with "
                     "FORGE_RENEW_TRACE=1 build/release/tests/e2e/tests_e2e --gtest_filter='WholeGameTraceTest.*'";
}

// Run only by the test above, in a child process, in a folder of its own.
TEST(WholeGameTraceTest, DISABLED_ChildRunWritesItsTrace) { WriteFile(kChildTraceName, PlayAndTrace()); }

}  // namespace
}  // namespace forge
