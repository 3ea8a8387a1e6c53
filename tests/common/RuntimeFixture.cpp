/*
 * Gives a test a fresh runtime on a fake clock with a captured log. LogCapture and ClockScope swap
 * their object in at construction and put the previous one back at destruction, so nested ones
 * must end in reverse order. As members of RuntimeTest they are in place before SetUp brings the
 * runtime up.
 */
#include "tests/common/RuntimeFixture.h"

namespace forge::test {

void ResetGame() {
    Game::Close();
    Game::Update();
    Game::LateUpdate();
}

LogCapture::LogCapture() : sink_(std::make_shared<eng::CapturingLogSink>()) { previous_ = eng::SetLogSink(sink_); }
LogCapture::~LogCapture() { eng::SetLogSink(previous_); }

std::vector<std::string> LogCapture::Texts(eng::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : sink_->entries) {
        if (e.level == level) out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> LogCapture::Errors() const { return Texts(eng::LogLevel::Error); }
void LogCapture::Clear() { sink_->entries.clear(); }
const std::vector<eng::CapturingLogSink::Entry>& LogCapture::Entries() const { return sink_->entries; }

ClockScope::ClockScope(int64_t now, std::string zone)
    : clock_(std::make_shared<eng::FakeDeviceClock>(now, std::move(zone))) {
    previous_ = eng::SetDeviceClock(clock_);
}
ClockScope::~ClockScope() { eng::SetDeviceClock(previous_); }

void RuntimeTest::SetUp() {
    ResetGame();
    eng::ResetTime();
    BringUpRuntime();
    Game::AddSingleton<Root>();
}

void RuntimeTest::TearDown() { ResetGame(); }

void RuntimeTest::Frame(int64_t ms) {
    // The clock moves before the passes, so they see the new time; 20 ms makes a frame of 0.02 s.
    clock_.Clock().Advance(ms);
    eng::BeginFrame(static_cast<float>(ms) / 1000.0f);
    Game::Update();
    Game::LateUpdate();
}

Scene* RuntimeTest::ProcessScene() { return Root::Instance()->Scene(); }

}  // namespace forge::test
