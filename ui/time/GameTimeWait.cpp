/*
 * Picks the clock for a wait and suspends the caller on it. Both public waits share one routine,
 * which prefers a game-time clock and falls back to the real-time timer.
 */
#include "ui/time/GameTimeWait.h"

#include "runtime/entity/Scene.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"
#include "runtime/util/Numeric.h"

namespace forge {

namespace {

TimeScaleComponent* ClocksOf(Entity* from) {
    Scene* scene = from ? SceneHelper::DomainScene(from) : nullptr;
    if (auto* clocks = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr) return clocks;
    TimeScaleComponent* last = TimeScaleComponent::Instance.get();
    return last && !last->IsDisposed() ? last : nullptr;
}

CoTask<> Wait(Entity* from, int64_t ms, bool scaled) {
    TimeScaleComponent* clocks = ClocksOf(from);
    ScaleTimerComponent* clock = nullptr;
    if (clocks) clock = scaled ? clocks->ScaleTimerComponent.get() : clocks->UnscaleTimerComponent.get();
    // A component whose chosen clock is null or disposed also falls through to the real-time
    // timer.
    if (clock && !clock->IsDisposed()) {
        // Holds a reference to the clock in the coroutine frame while the wait is suspended.
        Ref<ScaleTimerComponent> keep = clock;
        CoTask<> wait = clock->WaitAsync(ms);
        co_await wait;
        co_return;
    }
    TimerComponent* timer = TimerComponent::Instance();
    if (!timer) throw InvalidOperationException("no timer to wait on");
    CoTask<> wait = timer->WaitAsync(ms);
    co_await wait;
}

}  // namespace

// The fraction of a millisecond is dropped: 0.0125 s becomes 12.5, then 12.
int64_t GameTimeWait::Milliseconds(float seconds) { return SaturateCast<int64_t>(seconds * 1000.0f); }

CoTask<> GameTimeWait::Scaled(Entity* from, int64_t ms) { return Wait(from, ms, true); }
CoTask<> GameTimeWait::Unscaled(Entity* from, int64_t ms) { return Wait(from, ms, false); }

}  // namespace forge
