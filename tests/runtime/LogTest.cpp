#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/core/Game.h"
#include "runtime/core/Log.h"

namespace forge {
namespace {

// Records what reaches the writer, by operation.
class RecordingLog : public ILog {
public:
    void Trace(const std::string& m) override { calls.push_back("trace|" + m); }
    void Warning(const std::string& m) override { calls.push_back("warning|" + m); }
    void Info(const std::string& m) override { calls.push_back("info|" + m); }
    void Debug(const std::string& m) override { calls.push_back("debug|" + m); }
    void Error(const std::string& m) override { calls.push_back("error|" + m); }
    // Logger never uses these.
    void Trace(const std::string& m, LogArgs) override { calls.push_back("trace args|" + m); }
    void Warning(const std::string& m, LogArgs) override { calls.push_back("warning args|" + m); }
    void Info(const std::string& m, LogArgs) override { calls.push_back("info args|" + m); }
    void Debug(const std::string& m, LogArgs) override { calls.push_back("debug args|" + m); }
    void Error(const std::string& m, LogArgs) override { calls.push_back("error args|" + m); }
    std::vector<std::string> calls;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        Game::AddSingleton<Logger>()->ILog(writer_);
    }
    void TearDown() override { test::ResetGame(); }
    std::shared_ptr<RecordingLog> writer_ = std::make_shared<RecordingLog>();
};

TEST_F(LogTest, OnlyWarningsErrorsAndConsoleReachTheWriter) {
    Log::Trace("t");
    Log::TraceInfo("ti");
    Log::Debug("d");
    Log::Info("i");
    EXPECT_TRUE(writer_->calls.empty());
    Log::Warning("careful");
    Log::Console("shown");
    EXPECT_EQ(writer_->calls, (std::vector<std::string>{"warning|careful", "debug|shown"}));

    // The forms with arguments format only what passes the threshold: a malformed format at info level is
    // never looked at.
    writer_->calls.clear();
    Logger* logger = Logger::Instance();
    logger->Info("{0", {1});
    logger->Warning("lastIdTime less than 0: {0}", {0});
    logger->Console("{0}-{1}", {"a", 2});
    EXPECT_EQ(writer_->calls, (std::vector<std::string>{"warning|lastIdTime less than 0: 0", "debug|a-2"}));
    writer_->calls.clear();
    logger->Error("failed {0}", {7});
    ASSERT_EQ(writer_->calls.size(), 1u);
    EXPECT_EQ(writer_->calls[0].rfind("error|failed 7\n   at ", 0), 0u) << writer_->calls[0];
}

TEST_F(LogTest, ErrorTextsCarryTheRightTrace) {
    Log::Error(std::string("went wrong"));
    ASSERT_EQ(writer_->calls.size(), 1u);
    const std::string& text = writer_->calls[0];
    ASSERT_EQ(text.rfind("error|went wrong\n   at ", 0), 0u) << text;
    // The facade's and the logger's own frames are left out.
    std::string firstFrame = text.substr(text.find("   at "), text.find('\n', text.find("   at ")));
    EXPECT_EQ(firstFrame.find("forge::Log"), std::string::npos) << firstFrame;

    // An exception is written as its own text, with no trace of the logging call; a recorded trace in its
    // data comes after the exception's own, so that the message stays the first line.
    writer_->calls.clear();
    InvalidOperationException plain("no trace kept");
    InvalidOperationException kept("trace kept");
    kept.Data()["StackTrace"] = "recorded origin";
    Log::Error(plain);
    Log::Error(kept);
    Log::Error(std::make_exception_ptr(std::runtime_error("not ours")));
    ASSERT_EQ(writer_->calls.size(), 3u);
    EXPECT_EQ(writer_->calls[0], "error|" + plain.ToString());
    EXPECT_EQ(writer_->calls[1], "error|" + kept.ToString() + "\nrecorded origin");
    EXPECT_EQ(writer_->calls[2], "error|std::runtime_error: not ours");
}

TEST(EngineLoggerTest, WritesThreeSeveritiesToTheEngineLog) {
    test::LogCapture capture;
    EngineLogger logger;
    logger.Info("i");
    logger.Debug("d");
    logger.Trace("t");
    logger.Warning("w");
    logger.Error("e");
    std::vector<std::pair<eng::LogLevel, std::string>> got;
    for (const auto& e : capture.Entries()) got.emplace_back(e.level, e.text);
    EXPECT_EQ(got, (std::vector<std::pair<eng::LogLevel, std::string>>{{eng::LogLevel::Plain, "i"},
                                                                       {eng::LogLevel::Plain, "d"},
                                                                       {eng::LogLevel::Plain, "t"},
                                                                       {eng::LogLevel::Warning, "w"},
                                                                       {eng::LogLevel::Error, "e"}}));
    // Without a registered logger the facade still reaches the engine's log.
    Game::Close();
    capture.Clear();
    Log::Warning("no logger");
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "no logger");
}

}  // namespace
}  // namespace forge
