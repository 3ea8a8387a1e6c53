#pragma once
// The timer bookkeeping that the real-time service and the two game-time services share; each service
// brings its own clock. Times are milliseconds on the service's clock.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Object.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/time/TimerAction.h"

namespace forge {

class TimerCore : public std::enable_shared_from_this<TimerCore> {
public:
    TimerCore();
    ~TimerCore();
    TimerCore(const TimerCore&) = delete;
    TimerCore& operator=(const TimerCore&) = delete;

    // The pending ids by due time: the earliest first, ids sharing a due time in order of adding. A heap
    // on one vector, so that arming a timer allocates nothing once it has grown.
    class DueQueue {
    public:
        struct Entry {
            int64_t due;
            uint64_t order;
            int64_t id;
        };
        bool empty() const { return heap_.empty(); }
        const Entry& top() const { return heap_.front(); }
        void push(int64_t due, int64_t id) {
            heap_.push_back({due, ++added_, id});
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }
        void pop() {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            heap_.pop_back();
        }
        void clear() { heap_.clear(); }

    private:
        // A function object rather than a function, so that the heap steps compare in line.
        struct Later {
            bool operator()(const Entry& a, const Entry& b) const {
                return a.due != b.due ? a.due > b.due : a.order > b.order;
            }
        };
        std::vector<Entry> heap_;
        uint64_t added_ = 0;
    };
    // May still hold ids of removed timers: they are skipped when their time comes.
    DueQueue TimeId;
    // Scratch of the running pass: the ids in firing order. Ids left here by a failed handler fire first in
    // the next pass.
    class IdQueue {
    public:
        bool empty() const { return head_ == ids_.size(); }
        void push_back(int64_t id) { ids_.push_back(id); }
        int64_t take_front() {
            int64_t id = ids_[head_++];
            if (head_ == ids_.size()) clear();
            return id;
        }
        void clear() {
            ids_.clear();
            head_ = 0;
        }

    private:
        std::vector<int64_t> ids_;
        std::size_t head_ = 0;
    };
    IdQueue timeOutTimerIds;
    // The live timers: a timer exists exactly while its id is a key here.
    CsDictionary<int64_t, std::unique_ptr<TimerAction>> timerActions;
    int64_t idGenerator = 0;
    // Nothing is due below this clock value.
    int64_t minTime = std::numeric_limits<int64_t>::max();

    int64_t GetId() { return ++idGenerator; }

    // A new timer of `period` from `start`; returns its id.
    int64_t New(TimerClass timerClass, int64_t start, int64_t period, int32_t type, Ref<forge::Object> args);
    void AddTimer(std::unique_ptr<TimerAction> timer);
    // A once-timer due exactly at tillTime, its period counted from `start`; `late` (the clock already past
    // tillTime) logs "new once time too small: <tillTime>" and the timer fires in the next pass.
    int64_t NewOnce(int64_t start, bool late, int64_t tillTime, int32_t type, Ref<forge::Object> args);
    // False, with "time too small: <time>" logged, for a repeated period below 100 ms.
    static bool CheckRepeatedPeriod(int64_t time);

    // True when a live timer was removed. Its id stays in TimeId until the pass that reaches its due time.
    bool Remove(int64_t id);
    // Sets `id` to 0, then removes the timer it named.
    bool RemoveAndClear(int64_t& id);

    // A once-wait timer of `period` from `start`, completed early (and normally) when `token` is cancelled.
    // The returned task is the timer's own: its waiter resumes straight from the pass (or the cancel).
    CoTask<> Wait(int64_t start, int64_t period, std::shared_ptr<CoCancellationToken> token);

    // Steps of a pass: collect what is due at `now` (compared in Now's arithmetic), then fire it.
    template <typename Now>
    void Collect(Now now);
    // `restartTime()` gives the start of a repeated timer's next period.
    template <typename RestartTime>
    void Fire(RestartTime restartTime);

    // Drops every timer without running any handler; waits that were pending never resume.
    void Clear();

    static CoTask<> CompletedTask();
    // a - b, held within the 64-bit range.
    static int64_t SaturatingSub(int64_t a, int64_t b);

private:
    // A record for a new timer: one this core kept from an ended timer, else a new one.
    std::unique_ptr<TimerAction> MakeAction(int64_t id, TimerClass timerClass, int64_t start, int64_t period,
                                            int32_t type, Ref<forge::Object> args);
    // Empties the record of an ended timer and keeps it for a later one.
    void Recycle(std::unique_ptr<TimerAction> timer);
    void Run(std::unique_ptr<TimerAction> timer, int64_t restart);
    void CancelWait(int64_t id);
    // Takes the wait's callback off its token, then completes the wait.
    static void EndWait(CoTask<> task, std::shared_ptr<CoCancellationToken> token,
                        CoCancellationToken::CallbackId callback);

    // The core of a serial number while it exists (never reused, unlike an address): what a wait's cancel
    // callback holds instead of a weak pointer, so that the callback fits in place in its std::function.
    static TimerCore* Live(uint64_t serial);
    const uint64_t serial_;

    static constexpr std::size_t kSpareLimit = 1000;
    std::vector<std::unique_ptr<TimerAction>> spareActions_;
};

template <typename Now>
void TimerCore::Collect(Now now) {
    while (!TimeId.empty()) {
        const DueQueue::Entry& next = TimeId.top();
        if (next.due > now) {
            minTime = next.due;
            break;
        }
        timeOutTimerIds.push_back(next.id);
        TimeId.pop();
    }
}

template <typename RestartTime>
void TimerCore::Fire(RestartTime restartTime) {
    // A handler may drop the service that owns this core; the walk finishes on the (then empty) core.
    std::shared_ptr<TimerCore> keep = shared_from_this();
    while (!timeOutTimerIds.empty()) {
        int64_t id = timeOutTimerIds.take_front();
        std::unique_ptr<TimerAction>* held = timerActions.Find(id);
        if (!held) continue;
        std::unique_ptr<TimerAction> timer = std::move(*held);
        timerActions.Remove(id);
        int64_t restart = timer->TimerClass == TimerClass::RepeatedTimer ? restartTime() : 0;
        Run(std::move(timer), restart);
    }
}

}  // namespace forge
