/*
 * Runs timers on a private clock that moves only by the frame deltas added in Update. Arming a
 * timer or a wait reads that clock first and hands the value to the shared TimerCore, which keeps
 * the timers. Update adds the delta, compares the clock with the earliest due time, then has the
 * core collect and fire what is due. While no due time is pending, each clock read anchors it to
 * the frame time again.
 */
#include "runtime/time/ScaleTimerComponent.h"

#include <utility>

#include "platform/engine/time/FrameTime.h"
#include "runtime/entity/Markers.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerCore.h"
#include "runtime/util/Numeric.h"

namespace forge {

ScaleTimerComponent::ScaleTimerComponent() : core_(std::make_shared<TimerCore>()) {}

ScaleTimerComponent::~ScaleTimerComponent() {
    core_->Clear();
}

// This read has side effects: with nothing pending it replaces the anchor and drops the summed
// deltas. With an anchor of 5000 and 0.25 s summed, a pending timer sees 5250.
double ScaleTimerComponent::GetDeltaNow() {
    double value = 0;
    if (!core_->TimeId.empty()) {
        value = awakeTime + addDeltaTime * 1000.0;
    } else {
        awakeTime = static_cast<double>(TimeHelper::ClientFrameTime());
        addDeltaTime = 0;
        value = awakeTime;
    }
    deltaTimeNow = value;
    return value;
}

int64_t ScaleTimerComponent::GetNow() const {
    return TimeHelper::ClientFrameTime();
}

int64_t ScaleTimerComponent::Start() {
    return SaturateCast<int64_t>(GetDeltaNow());
}

int64_t ScaleTimerComponent::NewOnceTimer(int64_t tillTime, int32_t type, Ref<forge::Object> args) {
    // Read before the timer is added, so that the first timer of an empty service starts from a
    // fresh anchor.
    double now = GetDeltaNow();
    return core_->NewOnce(SaturateCast<int64_t>(now), now > static_cast<double>(tillTime), tillTime, type,
                          std::move(args));
}

int64_t ScaleTimerComponent::NewRepeatedTimer(int64_t time, int32_t type, Ref<forge::Object> args) {
    return TimerCore::CheckRepeatedPeriod(time) ? NewRepeatedTimerInner(time, type, std::move(args)) : 0;
}

int64_t ScaleTimerComponent::NewRepeatedTimerInner(int64_t time, int32_t type, Ref<forge::Object> args) {
    return core_->New(TimerClass::RepeatedTimer, Start(), time, type, std::move(args));
}

bool ScaleTimerComponent::Remove(int64_t& id) {
    return core_->RemoveAndClear(id);
}

bool ScaleTimerComponent::Remove(const int64_t& id) {
    return core_->Remove(id);
}

CoTask<> ScaleTimerComponent::WaitAsync(int64_t time, std::shared_ptr<CoCancellationToken> token) {
    return core_->Wait(Start(), time, std::move(token));
}

// A service without a scene, or whose scene has no TimeScaleComponent, counts as running.
bool ScaleTimerComponent::IsPaused() {
    Scene* scene = SceneHelper::DomainScene(this);
    if (!scene) return false;
    // The owner is, while it is attached to the scene as its TimeScaleComponent, the one the scene holds
    // under that class: asked every frame by both services, it answers without the look-up.
    Entity* owner = Parent();
    if (owner && owner->Parent() == scene && &owner->ExactType() == &TimeScaleComponent::StaticType() &&
        (static_cast<uint8_t>(owner->Status()) & static_cast<uint8_t>(EntityStatus::IsComponent)) != 0 &&
        !scene->ExactType().HasMarkers(kGetComponentMarker)) {
        // The exact type was compared above, which is what makes this static_cast valid.
        return static_cast<TimeScaleComponent*>(owner)->isTimePause;
    }
    auto* timeScale = scene->GetComponent<TimeScaleComponent>();
    return timeScale && timeScale->isTimePause;
}

void ScaleTimerComponent::Update() {
    // Both only read: the cheaper one first.
    if (core_->TimeId.empty()) return;
    // Leaving before the delta is added is what makes the clock stand still during a pause.
    if (IsPaused()) return;
    float delta = 0;
    if (useUnscaleTime) {
        delta = eng::Time().unscaledDeltaTime;
    } else if (TimeInfo* info = TimeInfo::Instance()) {
        delta = info->deltaTime;
    }
    addDeltaTime += delta;
    // A due time is pending here, so this reads the running clock and does not re-anchor it.
    double now = GetDeltaNow();
    if (now < static_cast<double>(core_->minTime)) return;
    core_->Collect(now);
    // Fire gets the clock as a function because the value can change during the pass: if no due
    // time is left when it is called, Start re-anchors to the frame time.
    core_->Fire([this] { return Start(); });
}

void ScaleTimerComponent::Clear() {
    core_->Clear();
}

// Disposing a service drops its timers: no handler runs and pending waits never resume.
FORGE_DESTROY_SYSTEM(ScaleTimerComponentDestroySystem, ScaleTimerComponent) {
    self->Clear();
}

}  // namespace forge
