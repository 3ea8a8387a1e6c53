/*
 * Runs two timed boosts through one set of templates, with a traits struct for each twin. A claim
 * reaches BoostAddRestTime, which adds milliseconds to restTime and starts a repeated one-second
 * timer and a one-time reappear timer, each only when its id is 0. The timers come back through
 * the FORGE_TIMER handlers: the countdown to BoostTick, which ends the boost at 0, the reappear
 * wait to BoostFinishReappear. Timer ids are not saved, so the deserialize handlers start the
 * countdown again from the saved restTime.
 */
#include "boosts/model/DoubleIncomeComponent.h"

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/Numeric.h"
#include "store/model/AdComponent.h"
#include "store/model/AdInterstitialComponents.h"

namespace forge {
namespace {

constexpr int64_t kBoostReappearMs = 15000;

// The tables exist only after ConfigComponentSystem::Load has finished, so no boost value may be
// asked for before that.
const auto& BoostConfig() { return ConfigComponent::Instance()->tables->TbUniversalConfig; }

// Throws when the boost is in no scene as well as when the scene lacks the component, so timers
// need an attached boost.
ScaleTimerComponent* BoostUnscaledTimers(const Entity* boost) {
    Scene* scene = SceneHelper::DomainScene(boost);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    if (!timeScale) throw InvalidOperationException("the scene has no TimeScaleComponent");
    return timeScale->UnscaleTimerComponent;
}

// Without a scene or an AdComponent the answer is false, so the claim then takes nothing from
// dailyTimes.
bool BoostAdsRemoved(const Entity* boost) {
    Scene* scene = SceneHelper::DomainScene(boost);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

// What differs between the twins: the timer id, the timer kinds, the configured values and the events.
struct DoubleIncomeTraits {
    using Boost = DoubleIncomeComponent;
    // Returned by reference, because the templates also write the id and the twins name the field
    // differently.
    static int64_t& Timer(Boost* b) { return b->actionTimerId; }
    static constexpr int32_t kCountDown = TimerInvokeType::DoubleIncomeCountDown;
    static constexpr int32_t kReappear = TimerInvokeType::DoubleIncomeReappear;
    static void Started(Boost* b) { PublishInScene(b, DoubleIncomeActionStartEvent{}); }
    static void Stopped(Boost* b) { PublishInScene(b, DoubleIncomeActionStopEvent{}); }
    static void Reappeared(Boost* b) { PublishInScene(b, DoubleIncomeRepearFinishEvent{}); }
    static void Refreshed(Boost* b) { PublishInScene(b, DoubleIncomeDailyTimesRefreshEvent{}); }
};

struct TransportSpeedUpTraits {
    using Boost = TransportSpeedUpComponent;
    static int64_t& Timer(Boost* b) { return b->countDownTimerId; }
    static constexpr int32_t kCountDown = TimerInvokeType::TransportSpeedUpCountDown;
    static constexpr int32_t kReappear = TimerInvokeType::TransportSpeedUpReappear;
    static void Started(Boost*) {}
    static void Stopped(Boost* b) { PublishInScene(b, TransportSpeedUpFinishEvent{}); }
    static void Reappeared(Boost* b) { PublishInScene(b, TransportSpeedUpRepearFinishEvent{}); }
    static void Refreshed(Boost* b) { PublishInScene(b, TransportSpeedUpDailyTimesRefreshEvent{}); }
};

// Call it only while no countdown is pending: the new id replaces the old one, and a timer whose
// id is lost could no longer be removed. The timer is made first, so a throw for a missing
// TimeScaleComponent comes before the interstitial lock is published.
template <class T>
void BoostStartCountDown(typename T::Boost* self) {
    T::Timer(self) = BoostUnscaledTimers(self)->NewRepeatedTimer(1000, T::kCountDown, self);
    PublishInScene(self, AdInterstitialLockKeyEvent{self->InstanceId(), true});
    T::Started(self);
}

// Leaves restTime as it is, so a boost stopped early still counts as having time left. The lock
// release and the stop event go out even when no countdown was pending.
template <class T>
void BoostStopCountDown(typename T::Boost* self) {
    if (T::Timer(self) != 0) BoostUnscaledTimers(self)->Remove(T::Timer(self));
    // Cleared before the events, so a listener that claims more time finds no countdown pending
    // and starts a new one.
    T::Timer(self) = 0;
    PublishInScene(self, AdInterstitialLockKeyEvent{self->InstanceId(), false});
    T::Stopped(self);
}

// With 2000 left, the first tick leaves 1000 and the second leaves 0 and stops the timer, so 2
// seconds last two ticks.
template <class T>
void BoostTick(typename T::Boost* self) {
    self->restTime -= 1000;
    if (self->restTime <= 0) BoostStopCountDown<T>(self);
}

template <class T>
void BoostStartReappear(typename T::Boost* self) {
    // Due on the clock the timer runs on: it lags the wall clock by every ad shown while its timers were
    // pending, which in a long session is hours, and a due time from the wall clock would keep the button
    // hidden that much longer.
    ScaleTimerComponent* timers = BoostUnscaledTimers(self);
    const int64_t now = SaturateCast<int64_t>(timers->GetDeltaNow());
    // NewOnceTimer takes a moment on that clock and not a delay: with the clock at 100000 the wait
    // ends at 115000.
    self->reappearTimerId = timers->NewOnceTimer(now + kBoostReappearMs, T::kReappear, self);
}

template <class T>
void BoostFinishReappear(typename T::Boost* self) {
    if (self->reappearTimerId != 0) BoostUnscaledTimers(self)->Remove(self->reappearTimerId);
    // Cleared before the event, so HasReappearTimer is already false when listeners hear of it.
    self->reappearTimerId = 0;
    T::Reappeared(self);
}

template <class T>
void BoostAddRestTime(typename T::Boost* self, int32_t addValue) {
    // The product is formed in 32 bits, as the data's units are; then added as a float.
    self->restTime += static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(addValue) * 1000u));
    // A claim during a running countdown only lengthens it, with no second timer or start event.
    // The restTime check keeps a claim of 0 from starting an empty countdown.
    if (T::Timer(self) == 0 && self->restTime > 0) BoostStartCountDown<T>(self);
    // A pending wait is not extended: a second claim 10 seconds into it leaves 5 seconds to go.
    if (self->reappearTimerId == 0) BoostStartReappear<T>(self);
}

// Tells whether the claim may go ahead. With ads still on it is granted and dailyTimes stays as it
// is; with ads bought off the fifth claim since a reset takes dailyTimes from 1 to 0 and the sixth
// is refused.
template <class T>
bool BoostTakeFreeClaim(typename T::Boost* self) {
    if (!BoostAdsRemoved(self)) return true;
    if (self->dailyTimes <= 0) return false;
    self->dailyTimes -= 1;
    return true;
}

// Sets the count and does not add to it, so unused claims do not carry over.
template <class T>
void BoostDailyReset(typename T::Boost* self) {
    self->dailyTimes = T::Boost::DailyMaxTimes;
    T::Refreshed(self);
}

}  // namespace

// --- double income ----------------------------------------------------------------------------------------

float DoubleIncomeComponentSystem::GetMulValue(const DoubleIncomeComponent* self) {
    if (!HasRestTime(self)) return 1.0f;
    return BoostConfig().DoubleIncomeMulValue();
}

int32_t DoubleIncomeComponentSystem::GetRestTimeAddValue(const DoubleIncomeComponent*) {
    return BoostConfig().DoubleIncomeRestTimeAddValue();
}
int32_t DoubleIncomeComponentSystem::GetAdRewardValue(const DoubleIncomeComponent*) {
    return BoostConfig().DoubleIncomeAdRewardValue();
}
int32_t DoubleIncomeComponentSystem::GetClaimGemRewardCost(const DoubleIncomeComponent*) {
    return BoostConfig().UIDoubleIncomeClaimGemRewardCost();
}

void DoubleIncomeComponentSystem::AddRestTime(DoubleIncomeComponent* self, int32_t addValue) {
    BoostAddRestTime<DoubleIncomeTraits>(self, addValue);
}
void DoubleIncomeComponentSystem::AddRestTimeFromSelfValue(DoubleIncomeComponent* self) {
    if (BoostTakeFreeClaim<DoubleIncomeTraits>(self)) AddRestTime(self, GetRestTimeAddValue(self));
}
// Does not go through BoostTakeFreeClaim, so it uses up none of the day's claims.
void DoubleIncomeComponentSystem::CliamAdReward(DoubleIncomeComponent* self) { AddRestTime(self, GetAdRewardValue(self)); }
void DoubleIncomeComponentSystem::StartActionTimer(DoubleIncomeComponent* self) {
    BoostStartCountDown<DoubleIncomeTraits>(self);
}
void DoubleIncomeComponentSystem::Tick(DoubleIncomeComponent* self) { BoostTick<DoubleIncomeTraits>(self); }
void DoubleIncomeComponentSystem::StopActionTimer(DoubleIncomeComponent* self) {
    BoostStopCountDown<DoubleIncomeTraits>(self);
}
void DoubleIncomeComponentSystem::StartReappearTimer(DoubleIncomeComponent* self) {
    BoostStartReappear<DoubleIncomeTraits>(self);
}
void DoubleIncomeComponentSystem::FinishReappearTimer(DoubleIncomeComponent* self) {
    BoostFinishReappear<DoubleIncomeTraits>(self);
}
void DoubleIncomeComponentSystem::DailyReset(DoubleIncomeComponent* self) { BoostDailyReset<DoubleIncomeTraits>(self); }

FORGE_AWAKE_SYSTEM(DoubleIncomeComponentAwakeSystem, DoubleIncomeComponent) {
    DoubleIncomeComponentSystem::DailyReset(self);
}

// A boost saved while it ran resumes with the time it had left; no reappear wait is restored.
FORGE_DESERIALIZE_SYSTEM(DoubleIncomeComponentDeserializeSystem, DoubleIncomeComponent) {
    // actionTimerId is not saved and so is 0 here, as BoostStartCountDown requires. Starting also
    // publishes the interstitial lock again.
    if (DoubleIncomeComponentSystem::HasRestTime(self)) DoubleIncomeComponentSystem::StartActionTimer(self);
}

// The kind here must match kCountDown in the traits, since it links the timer to this handler. A
// boost already disposed when the timer fires is skipped.
FORGE_TIMER(DoubleIncomeCountDownTimer, TimerInvokeType::DoubleIncomeCountDown, DoubleIncomeComponent) {
    if (self && !self->IsDisposed()) DoubleIncomeComponentSystem::Tick(self);
}

FORGE_TIMER(DoubleIncomeReappearTimer, TimerInvokeType::DoubleIncomeReappear, DoubleIncomeComponent) {
    if (self && !self->IsDisposed()) DoubleIncomeComponentSystem::FinishReappearTimer(self);
}

// --- transport speed-up -----------------------------------------------------------------------------------

float TransportSpeedUpComponentSystem::GetTransportSpeedUpMulValue(const TransportSpeedUpComponent* self) {
    if (!HasRestTime(self)) return 1.0f;
    return BoostConfig().TransportSpeedUpMulValue();
}

int32_t TransportSpeedUpComponentSystem::GetRestTimeAddValue(const TransportSpeedUpComponent*) {
    return BoostConfig().TransportSpeedUpRestTimeAddValue();
}
int32_t TransportSpeedUpComponentSystem::GetAdRewardValue(const TransportSpeedUpComponent*) {
    return BoostConfig().TransportSpeedUpAdRewardValue();
}
int32_t TransportSpeedUpComponentSystem::GetClaimGemRewardCost(const TransportSpeedUpComponent*) {
    return BoostConfig().UITransportSpeedUpClaimGemRewardCost();
}

void TransportSpeedUpComponentSystem::AddRestTime(TransportSpeedUpComponent* self, int32_t addValue) {
    BoostAddRestTime<TransportSpeedUpTraits>(self, addValue);
}
// The claim is spent before the time is added; a refused one changes nothing and publishes no
// event.
void TransportSpeedUpComponentSystem::AddRestTimeFromSelfValue(TransportSpeedUpComponent* self) {
    if (BoostTakeFreeClaim<TransportSpeedUpTraits>(self)) AddRestTime(self, GetRestTimeAddValue(self));
}
void TransportSpeedUpComponentSystem::CliamAdReward(TransportSpeedUpComponent* self) {
    AddRestTime(self, GetAdRewardValue(self));
}
// Needs countDownTimerId to be 0, as it is after a load or a stop; AddRestTime checks this itself.
void TransportSpeedUpComponentSystem::StartTimer(TransportSpeedUpComponent* self) {
    BoostStartCountDown<TransportSpeedUpTraits>(self);
}
void TransportSpeedUpComponentSystem::Tick(TransportSpeedUpComponent* self) { BoostTick<TransportSpeedUpTraits>(self); }
void TransportSpeedUpComponentSystem::StopTimer(TransportSpeedUpComponent* self) {
    BoostStopCountDown<TransportSpeedUpTraits>(self);
}
void TransportSpeedUpComponentSystem::StartReappearTimer(TransportSpeedUpComponent* self) {
    BoostStartReappear<TransportSpeedUpTraits>(self);
}
void TransportSpeedUpComponentSystem::FinishReappearTimer(TransportSpeedUpComponent* self) {
    BoostFinishReappear<TransportSpeedUpTraits>(self);
}
void TransportSpeedUpComponentSystem::DailyReset(TransportSpeedUpComponent* self) {
    BoostDailyReset<TransportSpeedUpTraits>(self);
}

FORGE_AWAKE_SYSTEM(TransportSpeedUpComponentAwakeSystem, TransportSpeedUpComponent) {
    TransportSpeedUpComponentSystem::DailyReset(self);
}

// Only the countdown is taken up again; dailyTimes keeps its saved value, so loading does not
// renew the day's claims.
FORGE_DESERIALIZE_SYSTEM(TransportSpeedUpComponentDeserializeSystem, TransportSpeedUpComponent) {
    if (TransportSpeedUpComponentSystem::HasRestTime(self)) TransportSpeedUpComponentSystem::StartTimer(self);
}

FORGE_TIMER(TransportSpeedUpComponentDownTimer, TimerInvokeType::TransportSpeedUpCountDown, TransportSpeedUpComponent) {
    if (self && !self->IsDisposed()) TransportSpeedUpComponentSystem::Tick(self);
}

FORGE_TIMER(TransportSpeedUpReappearTimer, TimerInvokeType::TransportSpeedUpReappear, TransportSpeedUpComponent) {
    if (self && !self->IsDisposed()) TransportSpeedUpComponentSystem::FinishReappearTimer(self);
}

}  // namespace forge
