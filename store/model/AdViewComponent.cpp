/*
 * Stops game time while a full-screen ad is up and answers the game's requests to show one. Awake
 * subscribes to the shown and close notifications, which pause and restart the scene's time scale;
 * Update pumps the ad network each frame and restarts time itself when a close stays away too
 * long. The field pausedAtMs links these paths: it holds the time of the pause, or 0 when no ad is
 * holding the game.
 */
#include "store/model/AdViewComponent.h"

#include <memory>

#include "platform/engine/time/DeviceClock.h"
#include "platform/services/Services.h"
#include "publisher/rate/QZRateMgr.h"
#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeScaleComponent.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdComponent.h"

namespace forge {
namespace {

// Null when the view has no scene or the scene has no live time scale; callers then skip the pause
// or restart but still keep pausedAtMs up to date.
TimeScaleComponent* AdViewTimeScale(AdViewComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    return timeScale && !timeScale->IsDisposed() ? timeScale : nullptr;
}

void AdViewPublish(Scene* scene, auto record) {
    if (scene && EventSystem::Instance()) EventSystem::Instance()->Publish(scene, std::move(record));
}

void AdViewPause(int64_t viewId) {
    auto* self = FindLive<AdViewComponent>(viewId);
    if (!self) return;
    if (TimeScaleComponent* t = AdViewTimeScale(self)) TimeScaleComponentSystem::Pause(t);
    self->pausedAtMs = eng::DeviceClock().UtcNowMs();
    // 0 means "not paused", so a clock reading of exactly 0 is stored as 1 to keep the watchdog
    // armed.
    if (self->pausedAtMs == 0) self->pausedAtMs = 1;
}

// Also runs for a close that arrives after the watchdog has already restarted time.
void AdViewRestart(int64_t viewId) {
    auto* self = FindLive<AdViewComponent>(viewId);
    if (!self) return;
    self->pausedAtMs = 0;
    if (TimeScaleComponent* t = AdViewTimeScale(self)) TimeScaleComponentSystem::Restart(t);
}

}  // namespace

FORGE_AWAKE_SYSTEM(AdViewComponentAwakeSystem, AdViewComponent) { AdViewComponentSystem::Awake(self); }
FORGE_UPDATE_SYSTEM(AdViewComponentUpdateSystem, AdViewComponent) { AdViewComponentSystem::Update(self); }
FORGE_DESTROY_SYSTEM(AdViewComponentDestroySystem, AdViewComponent) { AdViewComponentSystem::Destroy(self); }

AdViewComponent* AdViewComponentSystem::Of(Scene* scene) {
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads ? ads->GetComponent<AdViewComponent>() : nullptr;
}

void AdViewComponentSystem::Awake(AdViewComponent* self) {
    // The callbacks capture the id and not the pointer, so one that fires after the view is gone
    // finds nothing and returns.
    const int64_t id = self->InstanceId();
    self->subscriptions = {
        ADSdkWrapper::OnRewardShownEvent([id] { AdViewPause(id); }),
        ADSdkWrapper::OnRewardCloseEvent([id] { AdViewRestart(id); }),
        ADSdkWrapper::OnInterstitialShownEvent([id] { AdViewPause(id); }),
        ADSdkWrapper::OnInterstitialCloseEvent([id] { AdViewRestart(id); }),
    };
}

void AdViewComponentSystem::Destroy(AdViewComponent* self) {
    for (const int s : self->subscriptions) ADSdkWrapper::Unsubscribe(s);
    self->subscriptions.clear();
}

void AdViewComponentSystem::Update(AdViewComponent* self) {
    // What the pump delivers may dispose the view: kept alive, it says so itself, without a lookup by id
    // at every frame.
    const Ref<AdViewComponent> keep(self);
    // Pumped before the check, so a close delivered in this frame clears pausedAtMs and the
    // watchdog stays quiet.
    ADSdkWrapper::Pump();
    if (self->IsDisposed() || self->pausedAtMs == 0) return;
    const int64_t id = self->InstanceId();
    const int64_t waited = eng::DeviceClock().UtcNowMs() - self->pausedAtMs;
    // Measured on the device clock, as game time is paused. With a longest ad of 60000 ms and a
    // margin of 5000 ms, 65000 still waits and 65001 restarts.
    if (waited <= eng::Ads().LongestAdMs() + kWatchdogMarginMs) return;
    ++self->watchdogRestarts;
    Log::Warning("an ad was shown " + std::to_string(waited) + " ms ago and never reported closed; game time runs again");
    AdViewRestart(id);
}

// The result is true on every path, so only the success callback tells that the reward was
// granted. When no ad is ready neither callback runs, and AdNotReadyEvent is the only answer.
bool AdViewComponentSystem::ShowRewarded(AdViewComponent* self, const std::string& placement, std::function<void()> success,
                                         std::function<void()> fail, bool grantAtOnceWhenRemoved) {
    auto* ads = self ? self->GetParent<AdComponent>() : nullptr;
    Scene* scene = self ? SceneHelper::DomainScene(self) : nullptr;
    if (ads && ads->isRemoveAll && grantAtOnceWhenRemoved) {
        if (success) success();
        AdViewPublish(scene, QuestAdWatchedEvent{});
        return true;
    }
    if (!ADSdkWrapper::IsRewardADReady()) {
        AdViewPublish(scene, AdNotReadyEvent{});
        return true;
    }
    // The reward is granted once, whatever the network does with the callback.
    auto done = std::make_shared<bool>(false);
    // The scene may be gone when the ad ends, so it is looked up again by id, and the event is
    // dropped if it is no longer live.
    const int64_t sceneId = scene ? scene->InstanceId() : 0;
    ADSdkWrapper::ShowRewardAD(
        placement,
        [done, success = std::move(success), sceneId] {
            // Copies of the callback share this flag, and it is set before success runs, so a
            // repeated call from inside success grants nothing either.
            if (*done) return;
            *done = true;
            if (success) success();
            AdViewPublish(FindLive<Scene>(sceneId), QuestAdWatchedEvent{});
        },
        std::move(fail));
    return true;
}

void AdViewComponentSystem::ShowRate(AdViewComponent*) {
    kit::QZRateMgr::ShowRate();
}

// False means no ad was shown: ads are bought off, none is loaded, or the kit skipped it.
bool AdViewComponentSystem::ShowInterstitial(AdViewComponent* self) {
    auto* ads = self ? self->GetParent<AdComponent>() : nullptr;
    if (ads && ads->isRemoveAll) return false;
    if (!ADSdkWrapper::IsInterstitialADReady()) return false;
    return ADSdkWrapper::ShowInterstitialAD();
}

}  // namespace forge
