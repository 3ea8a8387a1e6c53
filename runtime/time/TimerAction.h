#pragma once
// What a timer service keeps per timer, and what a timer's handler receives.

#include <cstdint>
#include <limits>
#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/entity/Object.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

enum class TimerClass : int32_t {
    None = 0,
    OnceTimer = 1,      // runs its kind's handler once, at its due time
    OnceWaitTimer = 2,  // completes an awaited task at its due time
    RepeatedTimer = 3,  // runs its kind's handler every period
};

// The argument of a timer handler: the object the timer was armed with.
struct TimerCallback {
    Ref<forge::Object> Args;
};

// One timer. Each timer service keeps the records of its ended timers for the next ones it arms.
class TimerAction {
public:
    int64_t Id = 0;
    forge::TimerClass TimerClass = forge::TimerClass::None;
    // The handler argument of once and repeated timers.
    Ref<forge::Object> Object;
    // The task a once-wait timer completes, and the token that may end it early with the callback it
    // registered there (taken off the token as the wait ends).
    CoTask<> Task;
    std::shared_ptr<CoCancellationToken> CancelToken;
    CoCancellationToken::CallbackId CancelCallback = 0;
    // The clock value at which the current period began; the timer is due at StartTime + Time.
    int64_t StartTime = 0;
    int64_t Time = 0;
    // The timer kind (TimerInvokeType); 0 for once-wait timers.
    int32_t Type = 0;
    // A wait until a given clock value rather than for a span (WaitTillAsync): it keeps its due time when the
    // clock is set back, as once-timers do.
    bool FixedDue = false;
    // The number of the timer's latest arming in its core's due queue; an entry there with another number
    // is left over from before the record was emptied.
    uint64_t Arming = 0;

    // Empties the record: the argument first, then the task, then the token.
    void Reset();

    // StartTime + Time, held at the largest value instead of overflowing.
    int64_t DueTime() const {
        int64_t due = 0;
        if (__builtin_add_overflow(StartTime, Time, &due)) {
            return Time > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        }
        return due;
    }
};

}  // namespace forge
