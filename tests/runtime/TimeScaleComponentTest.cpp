#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimerFixture.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/tween/Tween.h"

namespace forge {
namespace {

using test::kProbeTimer;

class TimeScaleComponentTest : public test::TimerTest {
protected:
    void TearDown() override {
        eng::Tweens().SetTimeScale(1);
        eng::Time().timeScale = 1;
        TimerTest::TearDown();
    }
    ScaleTimerComponent& Scaled() { return *timeScale->ScaleTimerComponent; }
    ScaleTimerComponent& Unscaled() { return *timeScale->UnscaleTimerComponent; }
};

TEST_F(TimeScaleComponentTest, APauseHoldsGameTimeAndNotRealTime) {
    TimerComponent& real = *TimerComponent::Instance();
    int64_t from = Now();
    Scaled().NewRepeatedTimer(1000, kProbeTimer, Probe("scaled"));
    int64_t unscaledRepeat = Unscaled().NewRepeatedTimer(1000, kProbeTimer, Probe("unscaled"));
    real.NewRepeatedTimer(1000, kProbeTimer, Probe("real"));
    // A long timer keeps the unscaled service from running empty, as the autosave does in the game.
    Ref<test::TimerProbe> autosave = Probe("autosave");
    int64_t autosaveId = Unscaled().NewRepeatedTimer(60000, kProbeTimer, autosave);
    Run(1000, 100);
    // One frame: the scaled service's handlers, then the unscaled one's, then real time.
    EXPECT_EQ(trace, (std::vector<std::string>{"scaled", "unscaled", "real"}));

    TimeScaleComponentSystem::Pause(timeScale);
    CoTask<> scaledZero = Scaled().WaitAsync(0);
    CoTask<> unscaledZero = Unscaled().WaitAsync(0);
    log_.Clear();
    EXPECT_EQ(Unscaled().NewRepeatedTimer(50, kProbeTimer, Probe("too short")), 0);
    EXPECT_EQ(log_.Errors().size(), 1u);

    trace.clear();
    Run(30000, 100);
    EXPECT_EQ(trace, std::vector<std::string>(30, "real"));
    EXPECT_FALSE(scaledZero.IsCompleted());
    EXPECT_FALSE(unscaledZero.IsCompleted());

    TimeScaleComponentSystem::Restart(timeScale);
    Frame(100);
    EXPECT_TRUE(scaledZero.IsCompleted());
    EXPECT_TRUE(unscaledZero.IsCompleted());

    // 1000 ms of game time after their last firing, none of the 30 s counted.
    trace.clear();
    times.clear();
    Run(900, 100);
    EXPECT_EQ(trace, (std::vector<std::string>{"scaled", "unscaled", "real"}));
    EXPECT_EQ(times, std::vector<int64_t>(3, from + 32000));

    // The unscaled clock still lags by the pause: a wall-clock deadline 15 s away fires 45 s later.
    std::vector<int64_t> offer;
    Ref<test::TimerProbe> offerProbe = Probe("offer");
    offerProbe->times = &offer;
    int64_t armed = Now();
    Unscaled().NewOnceTimer(TimeHelper::ClientNow() + 15000, kProbeTimer, offerProbe);
    Run(44900, 100);
    EXPECT_TRUE(offer.empty());
    Frame(100);
    EXPECT_EQ(offer, (std::vector<int64_t>{armed + 45000}));

    // Once the service has run empty its clock is the frame time again.
    Unscaled().Remove(unscaledRepeat);
    Unscaled().Remove(autosaveId);
    Run(15000, 100);
    EXPECT_EQ(Unscaled().GetDeltaNow(), static_cast<double>(Now()));
    offer.clear();
    armed = Now();
    Unscaled().NewOnceTimer(TimeHelper::ClientNow() + 15000, kProbeTimer, offerProbe);
    Run(15000, 100);
    EXPECT_EQ(offer, (std::vector<int64_t>{armed + 15000}));
}

TEST_F(TimeScaleComponentTest, ServicesFollowThePauseOfTheScenesOwnTimeScale) {
    // A second TimeScaleComponent that is only a child of the scene: its services still hold while the
    // scene's own one is paused, and its own pause holds nothing.
    TimeScaleComponent* scenes = timeScale.get();
    Ref<TimeScaleComponent> other = client->AddChild<TimeScaleComponent>();
    other->ScaleTimerComponent->NewRepeatedTimer(1000, kProbeTimer, Probe("other"));
    timeScale->ScaleTimerComponent->NewRepeatedTimer(1000, kProbeTimer, Probe("own"));
    TimeScaleComponentSystem::Pause(scenes);
    trace.clear();
    Run(3000, 100);
    EXPECT_TRUE(trace.empty());
    TimeScaleComponentSystem::Restart(scenes);
    TimeScaleComponentSystem::Pause(other.get());
    trace.clear();
    Run(1000, 100);
    EXPECT_EQ(trace, (std::vector<std::string>{"own", "other"}));
}

TEST_F(TimeScaleComponentTest, TheScaledClockFollowsTheEngineTimeScale) {
    eng::Time().timeScale = 0.5f;
    int64_t from = Now();
    Scaled().NewOnceTimer(from + 1000, kProbeTimer, Probe("scaled"));
    Unscaled().NewOnceTimer(from + 1000, kProbeTimer, Probe("unscaled"));
    Run(2000, 100);
    EXPECT_EQ(trace, (std::vector<std::string>{"unscaled", "scaled"}));
    EXPECT_EQ(times, (std::vector<int64_t>{from + 1000, from + 2000}));
}

TEST_F(TimeScaleComponentTest, RestartRefreshesTheTweenTimeScale) {
    EXPECT_EQ(TimeScaleComponent::Instance, timeScale);
    eng::Tweens().SetTimeScale(0.5f);
    TimeScaleComponentSystem::Restart(timeScale);
    EXPECT_EQ(eng::Tweens().TimeScale(), 1.0f);

    // Pauses do not nest; while paused a refresh does nothing.
    TimeScaleComponentSystem::Pause(timeScale);
    TimeScaleComponentSystem::Pause(timeScale);
    eng::Tweens().SetTimeScale(0.5f);
    TimeScaleComponentSystem::RefreshTimeScale(timeScale);
    EXPECT_EQ(eng::Tweens().TimeScale(), 0.5f);
    TimeScaleComponentSystem::Restart(timeScale);
    EXPECT_FALSE(timeScale->isTimePause);
    EXPECT_EQ(eng::Tweens().TimeScale(), 1.0f);
    EXPECT_TRUE(log_.Errors().empty());

    eng::BeginFrame(0.0166f);
    Game::Update();
    EXPECT_EQ(TimeScaleComponentSystem::GetDeltaTimeMSLong(timeScale), 16);
    EXPECT_EQ(TimeScaleComponentSystem::GetDeltaTime(timeScale), 0.0166f);
}

}  // namespace
}  // namespace forge
