#include "runtime/time/TimerCore.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/core/Log.h"

#include "runtime/events/EventSystem.h"

namespace forge {
namespace {

// Never destroyed: a core may end during the static destructors, after a map of static lifetime.
std::unordered_map<uint64_t, TimerCore*>& LiveCores() {
    static auto* cores = new std::unordered_map<uint64_t, TimerCore*>();
    return *cores;
}

uint64_t lastSerial = 0;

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

TimerCore* TimerCore::Live(uint64_t serial) {
    auto& cores = LiveCores();
    auto it = cores.find(serial);
    return it == cores.end() ? nullptr : it->second;
}

int64_t TimerCore::New(TimerClass timerClass, int64_t start, int64_t period, int32_t type,
                       Ref<forge::Object> args) {
    int64_t id = GetId();
    AddTimer(MakeAction(id, timerClass, start, period, type, std::move(args)));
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

void TimerCore::AddTimer(std::unique_ptr<TimerAction> timer) {
    int64_t due = timer->DueTime();
    int64_t id = timer->Id;
    TimeId.push(due, id);
    // Every id added here is absent: a fresh one, or a repeated timer's, taken out for its pass.
    timerActions.Add(id, std::move(timer));
    if (due < minTime) minTime = due;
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
    std::unique_ptr<TimerAction>* held = timerActions.Find(id);
    if (!held) return false;
    std::unique_ptr<TimerAction> timer = std::move(*held);
    timerActions.Remove(id);
    // Emptying the record may end frames that drop the service owning this core; the record is kept after.
    std::shared_ptr<TimerCore> keep = weak_from_this().lock();
    Recycle(std::move(timer));
    return true;
}

CoTask<> TimerCore::Wait(int64_t start, int64_t period, std::shared_ptr<CoCancellationToken> token) {
    CoTask<> tcs = CoTask<>::Create(true);
    int64_t id = GetId();
    std::unique_ptr<TimerAction> timer =
        MakeAction(id, TimerClass::OnceWaitTimer, start, period, 0, nullptr);
    timer->Task = tcs;
    TimerAction* action = timer.get();
    AddTimer(std::move(timer));

    if (token) {
        // The token must not keep the service (and through it this wait) alive: it names the core by its
        // serial number, and the core is held only while the cancel runs, if it is still owned by then.
        try {
            action->CancelCallback = token->Add([serial = serial_, id] {
                TimerCore* core = Live(serial);
                if (!core) return;
                if (std::shared_ptr<TimerCore> c = core->weak_from_this().lock()) c->CancelWait(id);
            });
        } catch (...) {
            // A cancelled token: the wait fails, and its timer still runs out unawaited.
            CoTask<> failed = CoTask<>::Create(true);
            failed.SetException(std::current_exception());
            return failed;
        }
        action->CancelToken = std::move(token);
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

void TimerCore::CancelWait(int64_t id) {
    std::unique_ptr<TimerAction>* held = timerActions.Find(id);
    if (!held) return;
    TimerAction& action = **held;
    CoTask<> task = std::move(action.Task);
    std::shared_ptr<CoCancellationToken> token = std::move(action.CancelToken);
    const CoCancellationToken::CallbackId callback = action.CancelCallback;
    if (Remove(id)) EndWait(std::move(task), std::move(token), callback);
}

void TimerCore::Run(std::unique_ptr<TimerAction> timer, int64_t restart) {
    switch (timer->TimerClass) {
        case TimerClass::OnceTimer: {
            int32_t type = timer->Type;
            TimerCallback callback{timer->Object};
            TimerEvents().Invoke(type, std::move(callback));
            Recycle(std::move(timer));
            break;
        }
        case TimerClass::OnceWaitTimer: {
            CoTask<> task = std::move(timer->Task);
            std::shared_ptr<CoCancellationToken> token = std::move(timer->CancelToken);
            const CoCancellationToken::CallbackId callback = timer->CancelCallback;
            Recycle(std::move(timer));
            EndWait(std::move(task), std::move(token), callback);
            break;
        }
        case TimerClass::RepeatedTimer: {
            // Live again before its handler runs, so that the handler can remove it for good.
            timer->StartTime = restart;
            int32_t type = timer->Type;
            TimerCallback callback{timer->Object};
            AddTimer(std::move(timer));
            TimerEvents().Invoke(type, std::move(callback));
            break;
        }
        case TimerClass::None:
            break;
    }
}

void TimerCore::Clear() {
    // Moved out first: dropping a wait destroys its waiting frames, which may call back into this core.
    auto actions = std::move(timerActions);
    timerActions.Clear();
    TimeId.clear();
    timeOutTimerIds.clear();
    minTime = std::numeric_limits<int64_t>::max();
    actions.Clear();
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
