/*
 * Empties a timer record field by field, so that nothing of the ended timer remains.
 */
#include "runtime/time/TimerAction.h"

namespace forge {

void TimerAction::Reset() {
    Id = 0;
    TimerClass = forge::TimerClass::None;
    Object.reset();
    Task = CoTask<>();
    CancelToken.reset();
    CancelCallback = 0;
    StartTime = 0;
    Time = 0;
    Type = 0;
    FixedDue = false;
    Arming = 0;
}

}  // namespace forge
