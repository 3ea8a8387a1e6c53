/*
 * Eases a displayed value toward a target and writes value divided by max to the bar image. With
 * no steps queued, Update does the easing itself. Otherwise it takes the next step from the queue
 * and starts a frame timer, whose handler at the owner calls Run until the step is reached and the
 * timer stops. Both ways share current, target and max, while SetFillAmount changes only the
 * image.
 */
#include "ui/widgets/ESProgress.h"

#include <algorithm>

#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"

namespace forge {
namespace {

// "Reached": the gap taken in single precision, compared in double precision, one-sided.
bool Reached(float aim, float current) { return static_cast<double>(aim - current) <= 0.01; }

// Gives 0 without a live time scale, so the bar stands still.
float GameDeltaTime() {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance.get();
    return timeScale && !timeScale->IsDisposed() ? TimeScaleComponentSystem::GetDeltaTime(timeScale) : 0.0f;
}

}  // namespace

FORGE_WIDGET_VIEW(ESProgressViewComponent);
FORGE_TEMPLATE_VIEW(ESProgressViewComponent, "ES_Progress");

FORGE_UPDATE_SYSTEM(ESProgressUpdateSystem, ESProgress) { ESProgressSystem::Update(self); }

// A bar that goes away stops its frame timer, which would otherwise keep firing for nobody, and lets go of
// its owner (which usually holds the bar in turn).
FORGE_DESTROY_SYSTEM(ESProgressDestroySystem, ESProgress) {
    ESProgressSystem::StopTimer(self);
    self->entity.reset();
}

// The target starts equal to current, so the bar rests until SetTarget or a queued step moves it.
// The fill is a division by max, so max must not be zero; the same holds for SetTarget and for the
// needCount of a queued step.
void ESProgressSystem::Init(ESProgress* self, float current, float max, int32_t timeInvokeType, Entity* entity) {
    self->current = current;
    self->target = current;
    self->max = max;
    ESProgressViewComponent* view = self->View();
    if (eng::Image* bar = view ? view->E_BarImage() : nullptr) bar->SetFillAmount(self->current / self->max);
    self->timeInvokeType = timeInvokeType;
    self->entity = entity;
    self->isUpdate = true;
}

// Moves nothing by itself; the next easing step uses the new values. A queued step overwrites both
// when it starts.
void ESProgressSystem::SetTarget(ESProgress* self, float target, float max) {
    self->target = target;
    self->max = max;
}

void ESProgressSystem::AddProgressInfo(ESProgress* self, const std::vector<ProgressAddInfo>& infos) {
    for (const ProgressAddInfo& info : infos) self->progressAddInfos.push_back(info);
}

void ESProgressSystem::Update(ESProgress* self) {
    if (!self->isUpdate) return;
    if (self->progressAddInfos.empty()) {
        // The test is one-sided, so a target set below the current value does not pull the bar
        // back down.
        if (!Reached(self->target, self->current)) RefreshBar(self);
        return;
    }
    // One step at a time: the next one waits in the queue until the running timer's id is cleared.
    if (self->addTimerId > 0) return;
    ProgressAddInfo next = self->progressAddInfos.front();
    self->progressAddInfos.pop_front();
    self->target = static_cast<float>(next.targetCount);
    self->max = static_cast<float>(next.needCount);
    StartTimer(self);
}

void ESProgressSystem::Run(ESProgress* self, bool& isMax) {
    isMax = false;
    if (Reached(self->target, self->current)) {
        // Only a step that ends at max wraps. For {10, 10} the value restarts at 0 and RefreshBar
        // at once eases it toward the target, still 10: with a frame of 0.02 s at speed 15 the bar
        // shows 3 of 10. A step {4, 10} ends at 4 without wrapping.
        if (Reached(self->max, self->current)) {
            self->current = 0.0f;
            RefreshBar(self);
            isMax = true;
        }
        StopTimer(self);
        return;
    }
    RefreshBar(self);
}

void ESProgressSystem::RefreshBar(ESProgress* self) {
    // Limited to the whole gap: a long frame (up to a third of a second) must not carry the value past its
    // target, and so past a full bar.
    const float factor = std::min(GameDeltaTime() * self->speed, 1.0f);
    self->current = self->current + (self->target - self->current) * factor;
    ESProgressViewComponent* view = self->View();
    if (eng::Image* bar = view ? view->E_BarImage() : nullptr) bar->SetFillAmount(self->current / self->max);
}

// The easing step follows the reset, so with a target above zero the bar may already show a little
// fill.
void ESProgressSystem::ResetCurrent(ESProgress* self) {
    self->current = 0.0f;
    RefreshBar(self);
}

bool ESProgressSystem::IsTarget(ESProgress* self) { return Reached(self->target, self->current); }

bool ESProgressSystem::IsMax(ESProgress* self) { return Reached(self->max, self->current); }

void ESProgressSystem::StartTimer(ESProgress* self) {
    TimerComponent* timers = TimerComponent::Instance();
    if (!timers) return;
    self->addTimerId = timers->NewFrameTimer(self->timeInvokeType, self->entity);
}

void ESProgressSystem::StopTimer(ESProgress* self) {
    if (TimerComponent* timers = TimerComponent::Instance()) {
        timers->Remove(self->addTimerId);
    } else {
        // With no timer component left to remove the timer, the id is cleared here, or Update
        // would hold back the queue for good.
        self->addTimerId = 0;
    }
}

CoTask<> ESProgressSystem::SetFillAmount(ESProgress* self, float v, bool anim) {
    ESProgressViewComponent* view = self->View();
    eng::Image* bar = view ? view->E_BarImage() : nullptr;
    if (!bar) co_return;
    // Ends a tween still running from an earlier call, which would otherwise go on writing its own
    // fill over this one.
    eng::Tweens().Kill(eng::TweenTargetOf(*bar));
    // From a fill of 0.3, a value of 0.8 tweens when anim is set, while 0.2 jumps.
    if (!(anim && v > bar->FillAmount())) {
        bar->SetFillAmount(v);
        co_return;
    }
    eng::TweenFillAmount(*bar, v, 0.5f).SetEase(eng::Ease::Linear);
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance.get();
    // Without the unscaled timer the call returns early, but the tween already started plays on.
    if (!timeScale || timeScale->IsDisposed() || !timeScale->UnscaleTimerComponent) co_return;
    Ref<ScaleTimerComponent> unscaled = timeScale->UnscaleTimerComponent;
    // Matches the tween's 0.5 s. Nothing of the bar is touched after the wait, so it may be
    // disposed meanwhile.
    co_await unscaled->WaitAsync(500);
}

void ESProgressSystem::SetActive(ESProgress* self, bool active) {
    if (ESProgressViewComponent* view = self->View()) ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), active);
}

}  // namespace forge
