#pragma once
// The real-time timer service on the frame clock (TimeInfo::FrameTime): the sixth singleton of the entry
// object, run each frame after TimeInfo and after the event system's pass (which runs the game-time timers),
// so its handlers run after that frame's entity updates. It keeps running while an advertisement is shown;
// timers that should stand still then belong on the game-time services (TimeScaleComponent).
//
// A timer carries a kind (TimerInvokeType) and an argument object instead of a callback; its kind's handler
// class (FORGE_TIMER) runs inside the pass, never inside the call that armed it. Keep the returned id in a
// field of the owning entity and clear it with Remove(field). Ids start at 1; 0 means no timer.

#include <cstdint>
#include <limits>
#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/core/Singleton.h"
#include "runtime/entity/Object.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class TimerCore;

class TimerComponent final : public Singleton<TimerComponent>, public ISingletonUpdate {
public:
    TimerComponent();
    ~TimerComponent() override;

    // The frame time, in epoch milliseconds.
    int64_t GetNow() const;

    // Fires once, in the first pass whose frame time is >= tillTime. A tillTime already past logs
    // "new once time too small: <tillTime>" and fires in the next pass.
    int64_t NewOnceTimer(int64_t tillTime, int32_t type, Ref<forge::Object> args);
    // Fires every `time` ms, first at now + time, each period starting from the frame time of the pass that
    // fired it (no catching up after a long frame). A period below 100 ms logs "time too small: <time>" and
    // returns 0.
    int64_t NewRepeatedTimer(int64_t time, int32_t type, Ref<forge::Object> args);
    // The same without the minimum period.
    int64_t NewRepeatedTimerInner(int64_t time, int32_t type, Ref<forge::Object> args);
    // Fires in every pass from the next one on.
    int64_t NewFrameTimer(int32_t type, Ref<forge::Object> args);

    // Sets `id` to 0, then removes the timer it named; true when a live timer was removed.
    bool Remove(int64_t& id);
    // Removes without touching the caller's variable (rvalues and const ids).
    bool Remove(const int64_t& id);

    // Completes `time` ms after the frame time (at once for 0), or at once and normally when `token` is
    // cancelled; ask the token to tell the two apart. A token that is already cancelled fails the wait.
    CoTask<> WaitAsync(int64_t time, std::shared_ptr<CoCancellationToken> token = nullptr);
    // Completes in the first pass whose frame time is >= tillTime (at once when it has come).
    CoTask<> WaitTillAsync(int64_t tillTime, std::shared_ptr<CoCancellationToken> token = nullptr);
    // Completes in the next pass whose frame time has moved on by at least 1 ms.
    CoTask<> WaitFrameAsync(std::shared_ptr<CoCancellationToken> token = nullptr);

    // The per-frame pass.
    void Update() override;
    // At quit pending timers are dropped: no handler runs and pending waits never resume.
    void Dispose() override;

private:
    // The frame time, read for arming and for the pass. The first read after the device clock was set back
    // moves the repeated timers and the waits for a span back with it: otherwise they would stand still
    // until the clock is back where it was (an hour set back, an hour without a frame timer firing).
    int64_t ReadClock();

    std::shared_ptr<TimerCore> core_;
    int64_t clockSeen_ = std::numeric_limits<int64_t>::min();
};

// Cancels `token` after `afterTimeCancel` ms of the real-time timers, unless it was cancelled meanwhile.
class CoCancellationTokenHelper {
public:
    static CoTask<> CancelAfter(std::shared_ptr<CoCancellationToken> token, int64_t afterTimeCancel);
};

}  // namespace forge
