#include "runtime/time/TimerAction.h"

#include <limits>
#include <utility>

#include "runtime/entity/ObjectPool.h"

namespace forge {

std::unique_ptr<TimerAction> TimerAction::Create(int64_t id, forge::TimerClass timerClass, int64_t startTime,
                                                 int64_t time, int32_t type, Ref<forge::Object> obj) {
    std::unique_ptr<TimerAction> action = FetchPooled<TimerAction>();
    action->Id = id;
    action->TimerClass = timerClass;
    action->Object = std::move(obj);
    action->StartTime = startTime;
    action->Time = time;
    action->Type = type;
    return action;
}

void TimerAction::Recycle(std::unique_ptr<TimerAction> action) {
    if (!action) return;
    action->Id = 0;
    action->TimerClass = forge::TimerClass::None;
    action->Object.reset();
    action->Task = CoTask<>();
    action->CancelToken.reset();
    action->CancelCallback = 0;
    action->StartTime = 0;
    action->Time = 0;
    action->Type = 0;
    RecyclePooled(std::move(action));
}

int64_t TimerAction::DueTime() const {
    int64_t due = 0;
    if (__builtin_add_overflow(StartTime, Time, &due)) {
        return Time > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return due;
}

}  // namespace forge
