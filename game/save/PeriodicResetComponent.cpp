#include "game/save/PeriodicResetComponent.h"

#include "game/model/PublishEvent.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimerComponent.h"
#include "runtime/time/TimerInvokeType.h"

namespace forge {
namespace {

// The next midnight still to come. Its stamp reckons local midnight in the zone's whole hours, so in a zone
// whose offset lies half an hour west of them (-3:30 reckoned as -3) it falls at 23:30 local: from then
// until local midnight, tomorrow's stamp has already passed and the coming one is the day after's.
int64_t ComingMidnight() {
    const int64_t next = MyTimeHelper::GetTomorrowMidnightTimestamp();
    return next > TimeHelper::ClientFrameTime() ? next : MyTimeHelper::GetTargetTimeStamp(2, 0);
}

}  // namespace

FORGE_AWAKE_SYSTEM(PeriodicResetComponentAwakeSystem, PeriodicResetComponent) {
    PeriodicResetComponentSystem::StartNewTimer(self);
}

FORGE_DESTROY_SYSTEM(PeriodicResetComponentDestroySystem, PeriodicResetComponent) {
    if (TimerComponent* timers = TimerComponent::Instance()) timers->Remove(self->dailyZeroTimerId);
}

FORGE_TIMER(DailyZeroResetTimer, TimerInvokeType::DailyZeroReset, PeriodicResetComponent) {
    if (self && !self->IsDisposed()) PeriodicResetComponentSystem::FinishTimer(self);
}

void PeriodicResetComponentSystem::StartNewTimer(PeriodicResetComponent* self) {
    int64_t next = ComingMidnight();
    if (self->dailyMidnightTimestamp >= next) return;
    self->dailyMidnightTimestamp = next;
    StartTimer(self);
}

void PeriodicResetComponentSystem::StartTimer(PeriodicResetComponent* self) {
    self->dailyZeroTimerId = TimerComponent::Instance()->NewOnceTimer(self->dailyMidnightTimestamp,
                                                                      TimerInvokeType::DailyZeroReset, self);
}

void PeriodicResetComponentSystem::ContinueTimer(PeriodicResetComponent* self) {
    StartTimer(self);
}

void PeriodicResetComponentSystem::FinishTimer(PeriodicResetComponent* self) {
    TimerComponent::Instance()->Remove(self->dailyZeroTimerId);
    PublishEvent(self, DailyMidnightResetEvent{});
    StartNewTimer(self);
}

void PeriodicResetComponentSystem::CheckTime(PeriodicResetComponent* self) {
    // The stored midnight never moves back, so a clock set back gains no extra reset. One stored while the
    // clock ran more than a day ahead would hold every daily reset back until that date; it is brought
    // back to the coming midnight (announcing nothing now).
    int64_t next = ComingMidnight();
    if (self->dailyMidnightTimestamp > next + TimeHelper::OneDay) self->dailyMidnightTimestamp = next;

    if (TimeHelper::ClientFrameTime() < self->dailyMidnightTimestamp) {
        StartTimer(self);
        return;
    }
    PublishEvent(self, DailyMidnightResetEvent{});
    StartNewTimer(self);
}

}  // namespace forge
