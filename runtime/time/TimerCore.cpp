#include "runtime/time/TimerCore.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/core/Log.h"

#include "runtime/events/EventSystem.h"

namespace forge {
namespace {

// Never destroyed: a core may end during the static destructors, after a map of static lifetime.
std::unordered_map<uint32_t, TimerCore*>& LiveCores() {
    static auto* cores = new std::unordered_map<uint32_t, TimerCore*>();
    return *cores;
}

uint32_t lastSerial = 0;

EventSystem& TimerEvents() {
    EventSystem* events = EventSystem::Instance();
    if (!events) throw InvalidOperationException("a timer fired without an EventSystem");
    return *events;
}

}  // namespace

TimerCore::TimerCore() : serial_(++lastSerial) {
    LiveCores().emplace(serial_, this);
}

TimerCore::~TimerCore() {
    LiveCores().erase(serial_);
}

TimerCore* TimerCore::Live(uint32_t serial) {
    auto& cores = LiveCores();
    auto it = cores.find(serial);
    return it == cores.end() ? nullptr : it->second;
}

int64_t TimerCore::New(TimerClass timerClass, int64_t start, int64_t period, int32_t type,
                       Ref<forge::Object> args) {
    int64_t id = GetId();
    std::unique_ptr<TimerAction> timer = MakeAction(id, timerClass, start, period, type, std::move(args));
    TimerAction& action = *timer;
    const uint32_t slot = Place(std::move(timer));
    // Every id added here is fresh.
    slotOfId_.Add(id, slot);
    Arm(action, slot);
    return id;
}

std::unique_ptr<TimerAction> TimerCore::MakeAction(int64_t id, TimerClass timerClass, int64_t start,
                                                   int64_t period, int32_t type, Ref<forge::Object> args) {
    std::unique_ptr<TimerAction> action;
    if (!spareActions_.empty()) {
        action = std::move(spareActions_.back());
        spareActions_.pop_back();
    } else {
        action = std::make_unique<TimerAction>();
    }
    action->Id = id;
    action->TimerClass = timerClass;
    action->Object = std::move(args);
    action->StartTime = start;
    action->Time = period;
    action->Type = type;
    return action;
}

void TimerCore::Recycle(std::unique_ptr<TimerAction> timer) {
    timer->Reset();
    if (spareActions_.size() <= kSpareLimit) spareActions_.push_back(std::move(timer));
}

inline uint32_t TimerCore::Place(std::unique_ptr<TimerAction> timer) {
    if (freeSlots_.empty()) {
        slots_.push_back(std::move(timer));
        return static_cast<uint32_t>(slots_.size() - 1);
    }
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[slot] = std::move(timer);
    return slot;
}

inline std::unique_ptr<TimerAction> TimerCore::Unplace(uint32_t slot) {
    freeSlots_.push_back(slot);
    return std::move(slots_[slot]);
}

inline void TimerCore::Arm(TimerAction& timer, uint32_t slot) {
    const int64_t due = timer.DueTime();
    timer.Arming = TimeId.push(due, slot);
    if (due < minTime) minTime = due;
}

void TimerCore::ShiftSpans(int64_t by) {
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        TimerAction* timer = slots_[slot].get();
        if (!timer || timer->TimerClass == TimerClass::OnceTimer || timer->FixedDue) continue;
        int64_t moved = 0;
        if (__builtin_add_overflow(timer->StartTime, by, &moved))
            moved = by < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        timer->StartTime = moved;
        // Armed anew: the earlier arming is left behind in TimeId and skipped when its time comes.
        Arm(*timer, slot);
    }
}

int64_t TimerCore::NewOnce(int64_t start, bool late, int64_t tillTime, int32_t type,
                           Ref<forge::Object> args) {
    if (late) Log::Error("new once time too small: " + std::to_string(tillTime));
    return New(TimerClass::OnceTimer, start, SaturatingSub(tillTime, start), type, std::move(args));
}

bool TimerCore::CheckRepeatedPeriod(int64_t time) {
    if (time >= 100) return true;
    Log::Error("time too small: " + std::to_string(time));
    return false;
}

bool TimerCore::RemoveAndClear(int64_t& id) {
    return Remove(std::exchange(id, 0));
}

bool TimerCore::Remove(int64_t id) {
    if (id == 0) return false;
    const uint32_t* held = slotOfId_.Find(id);
    if (!held) return false;
    const uint32_t slot = *held;
    slotOfId_.Remove(id);
    Drop(slot);
    return true;
}

void TimerCore::Drop(uint32_t slot) {
    std::unique_ptr<TimerAction> timer = Unplace(slot);
    // Emptying the record may end frames that drop the service owning this core; the record is kept after.
    std::shared_ptr<TimerCore> keep = weak_from_this().lock();
    Recycle(std::move(timer));
}

CoTask<> TimerCore::Wait(int64_t start, int64_t period, std::shared_ptr<CoCancellationToken> token,
                         bool fixedDue) {
    CoTask<> tcs = CoTask<>::Create(true);
    int64_t id = GetId();
    std::unique_ptr<TimerAction> timer =
        MakeAction(id, TimerClass::OnceWaitTimer, start, period, 0, nullptr);
    timer->Task = tcs;
    timer->FixedDue = fixedDue;
    TimerAction& action = *timer;
    const uint32_t slot = Place(std::move(timer));
    Arm(action, slot);

    if (token) {
        // The token must not keep the service (and through it this wait) alive: it names the core by its
        // serial number, and the core is held only while the cancel runs, if it is still owned by then. The
        // id tells the wait from a later timer in the same slot.
        try {
            const uint64_t place = static_cast<uint64_t>(serial_) << 32 | slot;
            action.CancelCallback = token->Add([place, id] {
                TimerCore* core = Live(static_cast<uint32_t>(place >> 32));
                if (!core) return;
                if (std::shared_ptr<TimerCore> c = core->weak_from_this().lock()) {
                    c->CancelWait(static_cast<uint32_t>(place), id);
                }
            });
        } catch (...) {
            // A cancelled token: the wait fails, and its timer still runs out unawaited.
            CoTask<> failed = CoTask<>::Create(true);
            failed.SetException(std::current_exception());
            return failed;
        }
        action.CancelToken = std::move(token);
    }
    return tcs;
}

void TimerCore::EndWait(CoTask<> task, std::shared_ptr<CoCancellationToken> token,
                        CoCancellationToken::CallbackId callback) {
    if (!task) return;
    if (token) token->Remove(callback);
    // The waiter resumes here, inside the pass or the cancel.
    task.SetResult();
}

void TimerCore::CancelWait(uint32_t slot, int64_t id) {
    TimerAction* action = slot < slots_.size() ? slots_[slot].get() : nullptr;
    if (!action || action->Id != id) return;
    CoTask<> task = std::move(action->Task);
    std::shared_ptr<CoCancellationToken> token = std::move(action->CancelToken);
    const CoCancellationToken::CallbackId callback = action->CancelCallback;
    Drop(slot);
    EndWait(std::move(task), std::move(token), callback);
}

void TimerCore::Finish(uint32_t slot) {
    std::unique_ptr<TimerAction> timer = Unplace(slot);
    if (timer->TimerClass == TimerClass::OnceTimer) {
        slotOfId_.Remove(timer->Id);
        int32_t type = timer->Type;
        TimerCallback callback{timer->Object};
        TimerEvents().Invoke(type, std::move(callback));
        Recycle(std::move(timer));
        return;
    }
    CoTask<> task = std::move(timer->Task);
    std::shared_ptr<CoCancellationToken> token = std::move(timer->CancelToken);
    const CoCancellationToken::CallbackId callback = timer->CancelCallback;
    Recycle(std::move(timer));
    EndWait(std::move(task), std::move(token), callback);
}

void TimerCore::Repeat(TimerAction& timer, uint32_t slot, int64_t restart) {
    // Armed again, in its own slot, before its handler runs, so that the handler can remove it for good.
    timer.StartTime = restart;
    Arm(timer, slot);
    int32_t type = timer.Type;
    TimerCallback callback{timer.Object};
    TimerEvents().Invoke(type, std::move(callback));
}

void TimerCore::Clear() {
    // Moved out first: dropping a wait destroys its waiting frames, which may call back into this core.
    std::vector<std::unique_ptr<TimerAction>> timers = std::move(slots_);
    slots_.clear();
    freeSlots_.clear();
    slotOfId_.Clear();
    TimeId.clear();
    timeOutTimerIds.clear();
    minTime = std::numeric_limits<int64_t>::max();
    timers.clear();
}

CoTask<> TimerCore::CompletedTask() {
    CoTask<> task = CoTask<>::Create(true);
    task.SetResult();
    return task;
}

int64_t TimerCore::SaturatingSub(int64_t a, int64_t b) {
    int64_t d = 0;
    if (__builtin_sub_overflow(a, b, &d)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return d;
}

}  // namespace forge
