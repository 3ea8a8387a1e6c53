#pragma once
// A game-time timer service: the timers of TimerComponent on a clock of its own that stands still while the
// owning scene's TimeScaleComponent is paused (while an advertisement covers the game). The scaled service
// advances by the engine's frame delta, the unscaled one by the unscaled frame delta. Two live under
// TimeScaleComponent; reach them through it.
//
// The clock: while timers are pending it is awakeTime + addDeltaTime * 1000, moved only by the deltas summed
// in the passes; once the service runs empty it is anchored to the frame time again. Due times are on this
// clock, so a once-timer armed at TimeHelper::ClientNow() + n while the clock lags (after a pause) fires late
// by that lag; the lag goes once the service runs empty. Ids are this service's own (from 1; 0 means none).

#include <cstdint>
#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class TimerCore;

class ScaleTimerComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ScaleTimerComponent, Entity)

    ScaleTimerComponent();
    ~ScaleTimerComponent() override;

    // False: advance by the frame delta; true: by the unscaled frame delta.
    bool useUnscaleTime = false;
    // The anchor (frame time, ms) and the deltas summed since (s).
    double awakeTime = 0;
    double addDeltaTime = 0;
    // The last clock value read.
    double deltaTimeNow = 0;

    // The clock, in milliseconds; re-anchors to the frame time when no due time is pending.
    double GetDeltaNow();
    // The frame time.
    int64_t GetNow() const;

    // Fires once when the clock reaches tillTime; a tillTime already past logs
    // "new once time too small: <tillTime>" and fires in the next pass.
    int64_t NewOnceTimer(int64_t tillTime, int32_t type, Ref<forge::Object> args);
    // Every `time` ms of this clock; below 100 ms logs "time too small: <time>" and returns 0.
    int64_t NewRepeatedTimer(int64_t time, int32_t type, Ref<forge::Object> args);
    int64_t NewRepeatedTimerInner(int64_t time, int32_t type, Ref<forge::Object> args);

    // As TimerComponent::Remove.
    bool Remove(int64_t& id);
    bool Remove(const int64_t& id);

    // Completes `time` ms of this clock later, or at once and normally when `token` is cancelled. A wait of 0
    // completes in the next pass that runs (not while paused).
    CoTask<> WaitAsync(int64_t time, std::shared_ptr<CoCancellationToken> token = nullptr);

    // The per-frame pass, run by the owning TimeScaleComponent's update.
    void Update();
    // Drops every timer without running a handler (on dispose).
    void Clear();

private:
    bool IsPaused();
    int64_t Start();

    std::shared_ptr<TimerCore> core_;
};

}  // namespace forge
