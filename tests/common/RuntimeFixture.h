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
void ResetGame();

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Texts(eng::LogLevel level) const;
    std::vector<std::string> Errors() const;
    void Clear();
    const std::vector<eng::CapturingLogSink::Entry>& Entries() const;

private:
    std::shared_ptr<eng::CapturingLogSink> sink_;
    std::shared_ptr<eng::ILogSink> previous_;
};

class ClockScope {
public:
    explicit ClockScope(int64_t now = kFixtureNow, std::string zone = "UTC0");
    ~ClockScope();
    eng::FakeDeviceClock& Clock() { return *clock_; }

private:
    std::shared_ptr<eng::FakeDeviceClock> clock_;
    std::shared_ptr<eng::IDeviceClock> previous_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the clock moves on, then the per-frame and late passes run.
    void Frame(int64_t ms = 20);

    Scene* ProcessScene();

    ClockScope clock_;
    LogCapture log_;
};

}  // namespace forge::test
