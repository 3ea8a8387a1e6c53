#pragma once
// A runtime with the entry object's services on a fake clock and a capturing log, as the entry object adds
// them, plus Root with its process scene. Tear-down closes every singleton.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/core/CodeLoader.h"
#include "runtime/core/RuntimeBringUp.h"
#include "runtime/core/Game.h"
#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimerComponent.h"

namespace forge::test {

// 2026-03-10 12:00:00.250 UTC.
inline constexpr int64_t kFixtureNow = 1773144000250;

// Closes every singleton and lets the passes drop them, so that the next test starts from an empty registry.
inline void ResetGame() {
    Game::Close();
    Game::Update();
    Game::LateUpdate();
}

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<eng::CapturingLogSink>()) { previous_ = eng::SetLogSink(sink_); }
    ~LogCapture() { eng::SetLogSink(previous_); }
    std::vector<std::string> Texts(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& e : sink_->entries) {
            if (e.level == level) out.push_back(e.text);
        }
        return out;
    }
    std::vector<std::string> Errors() const { return Texts(eng::LogLevel::Error); }
    void Clear() { sink_->entries.clear(); }
    const std::vector<eng::CapturingLogSink::Entry>& Entries() const { return sink_->entries; }

private:
    std::shared_ptr<eng::CapturingLogSink> sink_;
    std::shared_ptr<eng::ILogSink> previous_;
};

class ClockScope {
public:
    explicit ClockScope(int64_t now = kFixtureNow, std::string zone = "UTC0")
        : clock_(std::make_shared<eng::FakeDeviceClock>(now, std::move(zone))) {
        previous_ = eng::SetDeviceClock(clock_);
    }
    ~ClockScope() { eng::SetDeviceClock(previous_); }
    eng::FakeDeviceClock& Clock() { return *clock_; }

private:
    std::shared_ptr<eng::FakeDeviceClock> clock_;
    std::shared_ptr<eng::IDeviceClock> previous_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        eng::ResetTime();
        BringUpRuntime();
        Game::AddSingleton<Root>();
    }
    void TearDown() override { ResetGame(); }

    // One frame: the clock moves on, then the per-frame and late passes run.
    void Frame(int64_t ms = 20) {
        clock_.Clock().Advance(ms);
        eng::BeginFrame(static_cast<float>(ms) / 1000.0f);
        Game::Update();
        Game::LateUpdate();
    }

    Scene* ProcessScene() { return Root::Instance()->Scene(); }

    ClockScope clock_;
    LogCapture log_;
};

}  // namespace forge::test
