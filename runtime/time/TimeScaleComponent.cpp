/*
 * Holds the game's pause flag and time scale, and drives the two timer services. Awake creates
 * both services as children, and each update runs the scaled one, then the unscaled one. Pausing
 * only sets a flag, which the services read in their own passes. Restarting clears it and
 * publishes a refresh event, whose handler passes the scale to the tween manager.
 */
#include "runtime/time/TimeScaleComponent.h"

#include "platform/engine/time/FrameTime.h"
#include "platform/engine/tween/Tween.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/util/Numeric.h"

namespace forge {
namespace {

float FrameDelta() {
    TimeInfo* info = TimeInfo::Instance();
    return info ? info->deltaTime : eng::Time().deltaTime;
}

}  // namespace

Ref<TimeScaleComponent> TimeScaleComponent::Instance;

void TimeScaleComponentSystem::Pause(TimeScaleComponent* self) {
    self->isTimePause = true;
}

void TimeScaleComponentSystem::Restart(TimeScaleComponent* self) {
    // Must be cleared first, because RefreshTimeScale returns at once while the flag is set.
    self->isTimePause = false;
    RefreshTimeScale(self);
}

void TimeScaleComponentSystem::RefreshTimeScale(TimeScaleComponent* self) {
    if (self->isTimePause) return;
    self->timeScaleMultiValue = 1;
    self->timeScaleValue = 1;
    // Without an EventSystem the scale is still reset, but nothing is published.
    if (EventSystem* events = EventSystem::Instance()) {
        events->Publish(SceneHelper::DomainScene(self), TimeScaleRefreshEvent{});
    }
}

// Does not look at isTimePause, so the frame delta is still returned during a pause.
float TimeScaleComponentSystem::GetDeltaTime(TimeScaleComponent* self) {
    return FrameDelta() * self->timeScaleValue;
}

int64_t TimeScaleComponentSystem::GetDeltaTimeMSLong(TimeScaleComponent* self) {
    // The fraction is lost on each call: a delta of 1/60 s gives 16, so sixty such frames add up
    // to 960 ms, not 1000.
    float ms = FrameDelta() * self->timeScaleValue * 1000.0f;
    return SaturateCast<int64_t>(ms);
}

float TimeScaleComponentSystem::GetUnscaleDeltaTime(TimeScaleComponent*) {
    return FrameDelta();
}

float TimeScaleComponentSystem::GetFixedDeltaTime(TimeScaleComponent* self) {
    return eng::Time().fixedDeltaTime * self->timeScaleValue;
}

float TimeScaleComponentSystem::CalculateTimeScaleMultiValue(TimeScaleComponent*) {
    return 1;
}

FORGE_AWAKE_SYSTEM(TimeScaleComponentAwakeSystem, TimeScaleComponent) {
    TimeScaleComponent::Instance = self;
    self->isTimePause = false;
    self->ScaleTimerComponent = self->AddChild<ScaleTimerComponent>();
    self->UnscaleTimerComponent = self->AddChild<ScaleTimerComponent>();
    // Set before the first pass, since the flag selects the delta that Update adds.
    self->UnscaleTimerComponent->useUnscaleTime = true;
    self->timeScaleMultiValue = 1;
    self->timeScaleValue = 1;
}

// The scaled service's timers of a frame all run before the unscaled service's.
FORGE_UPDATE_SYSTEM(TimeScaleComponentUpdateSystem, TimeScaleComponent) {
    // Held for the passes: a handler may dispose the scene and with it the services.
    Ref<ScaleTimerComponent> scaled = self->ScaleTimerComponent;
    Ref<ScaleTimerComponent> unscaled = self->UnscaleTimerComponent;
    if (scaled) scaled->Update();
    // Checks the pause flag afresh, so a scaled timer's handler that pauses the game also holds
    // back this pass in the same frame.
    if (unscaled) unscaled->Update();
}

// Hands the game's time scale to the tween manager.
FORGE_EVENT(TimeScaleRefreshEventRefreshView, SceneType::Client, TimeScaleRefreshEvent) {
    auto* timeScale = scene->GetComponent<TimeScaleComponent>();
    if (!timeScale) throw InvalidOperationException("no TimeScaleComponent on " + scene->ViewName());
    eng::Tweens().SetTimeScale(timeScale->timeScaleValue);
    co_return;
}

}  // namespace forge
