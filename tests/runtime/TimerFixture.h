#pragma once
// The three timer services side by side (real time, scaled and unscaled game time) on a client scene with
// its TimeScaleComponent, and a probe entity whose timer handler records when and in what order it fired.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"

namespace forge::test {

// Kinds of the tests' own handlers, apart from the game's.
inline constexpr int32_t kProbeTimer = 9101;
inline constexpr int32_t kFailingTimer = 9102;
inline constexpr int32_t kUnhandledTimer = 9199;

class TimerProbe final : public Entity {
    FORGE_ENTITY(TimerProbe, Entity)
    std::string name;
    std::vector<std::string>* trace = nullptr;
    std::vector<int64_t>* times = nullptr;
    std::function<void()> onFire;
};

inline int& NullProbeRuns() {
    static int runs = 0;
    return runs;
}

// Records the firing, then runs the probe's own step.
FORGE_TIMER(TimerProbeTimer, kProbeTimer, TimerProbe) {
    if (!self) {
        ++NullProbeRuns();
        return;
    }
    if (self->trace) self->trace->push_back(self->name);
    if (self->times) self->times->push_back(TimeHelper::ClientFrameTime());
    if (self->onFire) self->onFire();
}

FORGE_TIMER(FailingProbeTimer, kFailingTimer, TimerProbe) {
    if (self && self->trace) self->trace->push_back(self->name);
    throw InvalidOperationException("probe timer failed");
}

using Token = std::shared_ptr<CoCancellationToken>;

// One timer service seen through the operations all three share.
struct TimerService {
    std::string name;
    std::function<int64_t(int64_t tillTime, int32_t type, Ref<Object> args)> once;
    std::function<int64_t(int64_t time, int32_t type, Ref<Object> args)> repeated;
    std::function<bool(int64_t& id)> remove;
    std::function<CoTask<>(int64_t time, Token token)> wait;
    // Drops every pending timer the way the service's owner does at its end.
    std::function<void()> drop;
};

class TimerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        client = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", ProcessScene());
        timeScale = client->AddComponent<TimeScaleComponent>();
        NullProbeRuns() = 0;
        start = TimeHelper::ClientFrameTime();
    }
    void TearDown() override {
        timeScale.reset();
        client.reset();
        RuntimeTest::TearDown();
    }

    std::vector<TimerService> Services() {
        TimerComponent* real = TimerComponent::Instance();
        Ref<ScaleTimerComponent> scaled = timeScale->ScaleTimerComponent;
        Ref<ScaleTimerComponent> unscaled = timeScale->UnscaleTimerComponent;
        auto game = [](const std::string& name, Ref<ScaleTimerComponent> s) {
            return TimerService{
                name,
                [s](int64_t t, int32_t k, Ref<Object> a) { return s->NewOnceTimer(t, k, std::move(a)); },
                [s](int64_t t, int32_t k, Ref<Object> a) { return s->NewRepeatedTimer(t, k, std::move(a)); },
                [s](int64_t& id) { return s->Remove(id); },
                [s](int64_t t, Token token) { return s->WaitAsync(t, std::move(token)); },
                [s] { s->Dispose(); },
            };
        };
        return {
            TimerService{
                "real time",
                [real](int64_t t, int32_t k, Ref<Object> a) {
                    return real->NewOnceTimer(t, k, std::move(a));
                },
                [real](int64_t t, int32_t k, Ref<Object> a) {
                    return real->NewRepeatedTimer(t, k, std::move(a));
                },
                [real](int64_t& id) { return real->Remove(id); },
                [real](int64_t t, Token token) { return real->WaitAsync(t, std::move(token)); },
                [real] { real->Dispose(); },
            },
            game("scaled game time", scaled),
            game("unscaled game time", unscaled),
        };
    }

    Ref<TimerProbe> Probe(const std::string& name) {
        Ref<TimerProbe> p = ProcessScene()->AddChild<TimerProbe>();
        p->name = name;
        p->trace = &trace;
        p->times = &times;
        return p;
    }

    // Frames of `step` ms until the frame clock has moved on by `ms` (a whole number of steps).
    void Run(int64_t ms, int64_t step = 50) {
        for (int64_t done = 0; done < ms; done += step) Frame(step);
    }

    int64_t Now() const { return TimeHelper::ClientFrameTime(); }

    Ref<Scene> client;
    Ref<TimeScaleComponent> timeScale;
    int64_t start = 0;
    std::vector<std::string> trace;
    std::vector<int64_t> times;
};

}  // namespace forge::test
