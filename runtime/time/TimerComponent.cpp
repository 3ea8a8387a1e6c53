/*
 * Runs timers and waits on the frame clock, with a TimerCore keeping the records. Arming reads the
 * clock through ReadClock, which also notices when the clock was set back. Update does the same,
 * then collects and fires what is due. A cancellation helper built on WaitAsync cancels a token
 * after a delay.
 */
#include "runtime/time/TimerComponent.h"

#include <utility>

#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimerCore.h"

namespace forge {

TimerComponent::TimerComponent() : core_(std::make_shared<TimerCore>()) {}

TimerComponent::~TimerComponent() {
    core_->Clear();
}

int64_t TimerComponent::GetNow() const {
    return TimeHelper::ClientFrameTime();
}

int64_t TimerComponent::ReadClock() {
    const int64_t now = TimeHelper::ClientFrameTime();
    // If the last value seen was 10000 and the clock now reads 4000, the core is told to shift by
    // -6000. This has to precede the update of clockSeen_, which would otherwise erase the
    // difference.
    if (now < clockSeen_) core_->ShiftSpans(now - clockSeen_);
    clockSeen_ = now;
    return now;
}

int64_t TimerComponent::NewOnceTimer(int64_t tillTime, int32_t type, Ref<forge::Object> args) {
    int64_t now = ReadClock();
    return core_->NewOnce(now, now > tillTime, tillTime, type, std::move(args));
}

int64_t TimerComponent::NewRepeatedTimer(int64_t time, int32_t type, Ref<forge::Object> args) {
    return TimerCore::CheckRepeatedPeriod(time) ? NewRepeatedTimerInner(time, type, std::move(args)) : 0;
}

int64_t TimerComponent::NewRepeatedTimerInner(int64_t time, int32_t type, Ref<forge::Object> args) {
    return core_->New(TimerClass::RepeatedTimer, ReadClock(), time, type, std::move(args));
}

int64_t TimerComponent::NewFrameTimer(int32_t type, Ref<forge::Object> args) {
    // Calls the inner method because CheckRepeatedPeriod would refuse a period of 0.
    return NewRepeatedTimerInner(0, type, std::move(args));
}

bool TimerComponent::Remove(int64_t& id) {
    return core_->RemoveAndClear(id);
}

bool TimerComponent::Remove(const int64_t& id) {
    return core_->Remove(id);
}

CoTask<> TimerComponent::WaitAsync(int64_t time, std::shared_ptr<CoCancellationToken> token) {
    if (time == 0) return TimerCore::CompletedTask();
    return core_->Wait(ReadClock(), time, std::move(token));
}

CoTask<> TimerComponent::WaitTillAsync(int64_t tillTime, std::shared_ptr<CoCancellationToken> token) {
    int64_t now = ReadClock();
    if (now >= tillTime) return TimerCore::CompletedTask();
    // The span is positive here, as a tillTime equal to now has already returned. The final true
    // marks the due time as fixed.
    return core_->Wait(now, tillTime - now, std::move(token), true);
}

CoTask<> TimerComponent::WaitFrameAsync(std::shared_ptr<CoCancellationToken> token) {
    // One millisecond, so a pass whose frame time has not moved on leaves the wait pending.
    return WaitAsync(1, std::move(token));
}

void TimerComponent::Update() {
    if (core_->TimeId.empty()) return;
    int64_t now = ReadClock();
    if (now < core_->minTime) return;
    core_->Collect(now);
    // Reads the frame clock directly instead of through ReadClock, so spans are not shifted in the
    // middle of firing.
    core_->Fire([] { return TimeHelper::ClientFrameTime(); });
}

void TimerComponent::Dispose() {
    core_->Clear();
}

CoTask<> CoCancellationTokenHelper::CancelAfter(std::shared_ptr<CoCancellationToken> token,
                                                int64_t afterTimeCancel) {
    if (!token || CoTaskHelper::IsCancel(token)) co_return;
    TimerComponent* timers = TimerComponent::Instance();
    if (!timers) throw InvalidOperationException("CancelAfter needs the TimerComponent");
    // The wait does not get the token, so cancelling the token elsewhere does not end it early.
    CoTask<> wait = timers->WaitAsync(afterTimeCancel);
    co_await wait;
    // Checked again because the token may have been cancelled during the wait.
    if (!CoTaskHelper::IsCancel(token)) token->Cancel();
}

}  // namespace forge
