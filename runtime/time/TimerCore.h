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

    // The armed timers by due time: the earliest first, those sharing a due time in order of arming. A heap
    // on one vector, so that arming a timer allocates nothing once it has grown.
    class DueQueue {
    public:
        struct Entry {
            int64_t due;
            // The arming's number, which the timer's record keeps until it is armed again or ends.
            uint64_t order;
            uint32_t slot;
        };
        bool empty() const { return heap_.empty(); }
        const Entry& top() const { return heap_.front(); }
        // Returns the arming's number.
        uint64_t push(int64_t due, uint32_t slot) {
            heap_.push_back({due, ++added_, slot});
            std::push_heap(heap_.begin(), heap_.end(), Later{});
            return added_;
        }
        void pop() {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            heap_.pop_back();
        }
        // The numbering goes on, so that an arming from before never matches a later one.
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
    // May still hold armings of removed timers: they are skipped when their time comes.
    DueQueue TimeId;
    // A due arming: the slot of its timer and the arming's number.
    struct Due {
        uint32_t slot;
        uint64_t order;
    };
    // Scratch of the running pass: the due armings in firing order. Those left here by a failed handler fire
    // first in the next pass.
    class DueList {
    public:
        bool empty() const { return head_ == due_.size(); }
        void push_back(Due due) { due_.push_back(due); }
        Due take_front() {
            Due due = due_[head_++];
            if (head_ == due_.size()) clear();
            return due;
        }
        void clear() {
            due_.clear();
            head_ = 0;
        }

    private:
        std::vector<Due> due_;
        std::size_t head_ = 0;
    };
    DueList timeOutTimerIds;
    int64_t idGenerator = 0;
    // Nothing is due below this clock value.
    int64_t minTime = std::numeric_limits<int64_t>::max();

    int64_t GetId() { return ++idGenerator; }

    // A new timer of `period` from `start`; returns its id.
    int64_t New(TimerClass timerClass, int64_t start, int64_t period, int32_t type, Ref<forge::Object> args);
    // A once-timer due exactly at tillTime, its period counted from `start`; `late` (the clock already past
    // tillTime) logs "new once time too small: <tillTime>" and the timer fires in the next pass.
    int64_t NewOnce(int64_t start, bool late, int64_t tillTime, int32_t type, Ref<forge::Object> args);
    // False, with "time too small: <time>" logged, for a repeated period below 100 ms.
    static bool CheckRepeatedPeriod(int64_t time);

    // True when a live timer was removed. Its arming stays in TimeId until the pass that reaches its due
    // time.
    bool Remove(int64_t id);
    // Sets `id` to 0, then removes the timer it named.
    bool RemoveAndClear(int64_t& id);

    // A once-wait timer of `period` from `start`, completed early (and normally) when `token` is cancelled.
    // The returned task is the timer's own: its waiter resumes straight from the pass (or the cancel).
    CoTask<> Wait(int64_t start, int64_t period, std::shared_ptr<CoCancellationToken> token,
                  bool fixedDue = false);

    // The clock was set back by -`by` ms: repeated timers and waits for a span are moved back with it, so
    // that what is left of their periods still runs for as long as it had to; once-timers and waits until a
    // given time keep their due times.
    void ShiftSpans(int64_t by);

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
    // Gives a new timer a slot: the one freed last, else a new one at the end.
    uint32_t Place(std::unique_ptr<TimerAction> timer);
    // Takes an ending timer out of its slot, which the next new timer gets.
    std::unique_ptr<TimerAction> Unplace(uint32_t slot);
    // Puts the timer in the slot into TimeId at its due time.
    void Arm(TimerAction& timer, uint32_t slot);
    // The timer of a due arming, or null when the timer was removed since.
    TimerAction* Armed(Due due) const;
    // Ends a once or once-wait timer whose time has come.
    void Finish(uint32_t slot);
    // Starts a repeated timer's next period from `restart`, then runs its handler.
    void Repeat(TimerAction& timer, uint32_t slot, int64_t restart);
    // Takes the timer out of its slot and empties its record.
    void Drop(uint32_t slot);
    void CancelWait(uint32_t slot, int64_t id);
    // Takes the wait's callback off its token, then completes the wait.
    static void EndWait(CoTask<> task, std::shared_ptr<CoCancellationToken> token,
                        CoCancellationToken::CallbackId callback);

    // The core of a serial number while it exists (never reused, unlike an address): what a wait's cancel
    // callback holds instead of a weak pointer, so that the callback fits in place in its std::function
    // together with the wait's slot and id. A game makes a handful of cores, far below the 32 bits.
    static TimerCore* Live(uint32_t serial);
    const uint32_t serial_;

    // The live timers, each in a slot of its own: a timer exists exactly while it holds a slot. Ending
    // timers free their slots in firing order and new ones take the slot freed last, and Clear drops the
    // timers in slot order.
    std::vector<std::unique_ptr<TimerAction>> slots_;
    std::vector<uint32_t> freeSlots_;
    // The slots of the once and repeated timers by id, for Remove. Waits are not here: no caller holds a
    // wait's id, and its cancel callback names the slot itself.
    CsDictionary<int64_t, uint32_t> slotOfId_;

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
        timeOutTimerIds.push_back({next.slot, next.order});
        TimeId.pop();
    }
}

inline TimerAction* TimerCore::Armed(Due due) const {
    if (due.slot >= slots_.size()) return nullptr;
    TimerAction* timer = slots_[due.slot].get();
    return timer && timer->Arming == due.order ? timer : nullptr;
}

template <typename RestartTime>
void TimerCore::Fire(RestartTime restartTime) {
    // A handler may drop the service that owns this core; the walk finishes on the (then empty) core.
    std::shared_ptr<TimerCore> keep = shared_from_this();
    while (!timeOutTimerIds.empty()) {
        const Due due = timeOutTimerIds.take_front();
        TimerAction* timer = Armed(due);
        if (!timer) continue;
        if (timer->TimerClass == TimerClass::RepeatedTimer) {
            Repeat(*timer, due.slot, restartTime());
        } else {
            Finish(due.slot);
        }
    }
}

}  // namespace forge
