/*
 * Decides when an interstitial may appear, through events between small components under the
 * scene's AdComponent. The loop's timer or a full counter publishes AdInterstitialShowEvent; its
 * handler marks the gate as prepared and starts Show, which opens the tip, waits and hands over to
 * RealShow. RealShow makes the ad call, and the ad notifications lead back through
 * PacingOnAdNotice to stop or restart the loop. The gate's prepareToShow flag carries a request
 * across these steps and is cleared just before the ad call. Window events keep the gate's list of
 * open windows current.
 */
#include "store/AdInterstitial.h"

#include <algorithm>
#include <limits>

#include "config/ConfigComponent.h"
#include "game/model/GameTimers.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/Numeric.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "ui/camera/TouchComponent.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {

FORGE_WINDOW_VIEW(UIAdInterstitialTipViewComponent, UIAdInterstitialTip);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIAdInterstitialTipEventHandler, UIAdInterstitialTip, "UI_AdInterstitialTip",
                              UIAdInterstitialTipViewComponent, UIAdInterstitialTipSystem, PopUp);

namespace {

AdComponent* PacingAds(Entity* anyInScene) {
    Scene* scene = anyInScene ? SceneHelper::DomainScene(anyInScene) : nullptr;
    return scene ? scene->GetComponent<AdComponent>() : nullptr;
}

AdInterstitialCounterComponent* PacingCounter(Entity* anyInScene) {
    AdComponent* ads = PacingAds(anyInScene);
    return ads ? ads->GetComponent<AdInterstitialCounterComponent>() : nullptr;
}

void PacingPublishShow(Entity* from) {
    Scene* scene = SceneHelper::DomainScene(from);
    if (scene && EventSystem::Instance()) EventSystem::Instance()->Publish(scene, AdInterstitialShowEvent{});
}

// A notification of the ad network: the loop stops (an ad shows) or starts again from its full length.
void PacingOnAdNotice(int64_t gateId, bool shown) {
    auto* gate = FindLive<AdInterstitialUIViewComponent>(gateId);
    auto* loop = gate ? gate->GetParent<AdInterstitialLoopComponent>() : nullptr;
    if (!loop) return;
    if (shown) {
        AdInterstitialUIComponentSystem::StopSpawn(loop);
    } else {
        AdInterstitialUIComponentSystem::ReSpawn(loop);
    }
    // Reward ads count here too: after any of these notices the declined offers are counted from 0
    // again.
    if (auto* counter = PacingCounter(loop)) AdInterstitialCounterComponentSystem::ResetCount(counter);
}

}  // namespace

// --- the ad-removal switch --------------------------------------------------------------------------------

void AdComponentSystem::RemoveAllAds(AdComponent* self) {
    // Set first because CanSpawn reads it: from here on a ReSpawn still stops the loop but cannot
    // start it.
    self->isRemoveAll = true;
    if (auto* loop = self->GetComponent<AdInterstitialLoopComponent>()) AdInterstitialUIComponentSystem::StopSpawn(loop);
    if (Scene* scene = SceneHelper::DomainScene(self); scene && EventSystem::Instance())
        EventSystem::Instance()->Publish(scene, RemoveAdAllEvent{});
}

void AdComponentSystem::EnableAllAds(AdComponent* self) {
    // Has to be cleared before ReSpawn, whose CanSpawn check would otherwise refuse the start.
    self->isRemoveAll = false;
    if (auto* loop = self->GetComponent<AdInterstitialLoopComponent>()) AdInterstitialUIComponentSystem::ReSpawn(loop);
    if (Scene* scene = SceneHelper::DomainScene(self); scene && EventSystem::Instance())
        EventSystem::Instance()->Publish(scene, EnableAdAllEvent{});
}

// --- the loop ---------------------------------------------------------------------------------------------

AdInterstitialLoopComponent* AdInterstitialUIComponentSystem::Of(Entity* anyInScene) {
    AdComponent* ads = PacingAds(anyInScene);
    return ads ? ads->GetComponent<AdInterstitialLoopComponent>() : nullptr;
}

// A missing scene, feature component or ad component counts as no. StartSpawn asks this before it
// creates the timer, so callers may try a start at any time.
bool AdInterstitialUIComponentSystem::CanSpawn(AdInterstitialLoopComponent* self) {
    if (self->spawnTimerId > 0 || !self->spawnLockKeyList.empty()) return false;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* flags = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
    auto* ads = self->GetParent<AdComponent>();
    return flags && flags->isInterstitialLoopUnlock && ads && !ads->isRemoveAll;
}

// Does nothing while a countdown runs; a restart from the full length takes ReSpawn. timeDelta is
// not reset here, so a step raised by the idle speed-up carries over into the next countdown until
// a touch.
void AdInterstitialUIComponentSystem::StartSpawn(AdInterstitialLoopComponent* self) {
    if (!CanSpawn(self)) return;
    ConfigComponent* config = ConfigComponent::Instance();
    // Without config tables the length is 0 and the first tick, a second later, already asks for
    // the ad. A length of 120 gives 120000: 120 ticks at a step of 1000, 40 at a step of 3000.
    const int32_t seconds = config && config->tables ? config->tables->TbUniversalConfig.AdInterstitialLoopSpawnDuration() : 0;
    // A 32-bit product in the data's units; wrapped on purpose rather than overflowing.
    self->spawnRestTime = static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u);
    self->spawnTimerId = UnscaledTimers(self)->NewRepeatedTimer(1000, TimerInvokeType::AdInterstitialLoopSpawn, self);
}

// The rest time is left as it is, but nothing resumes from it, since StartSpawn fills it anew. The
// id must return to 0 because CanSpawn and HasTimer take it as the sign of a running countdown.
void AdInterstitialUIComponentSystem::StopSpawn(AdInterstitialLoopComponent* self) {
    if (self->spawnTimerId != 0) UnscaledTimers(self)->Remove(self->spawnTimerId);
    self->spawnTimerId = 0;
}

void AdInterstitialUIComponentSystem::ReSpawn(AdInterstitialLoopComponent* self) {
    StopSpawn(self);
    StartSpawn(self);
}

// The same key can be held more than once, and each hold needs its own release: after adding 7
// twice and removing it once, one entry is left and the loop stays stopped.
void AdInterstitialUIComponentSystem::AddSpawnLockKey(AdInterstitialLoopComponent* self, int64_t key) {
    self->spawnLockKeyList.push_back(key);
    StopSpawn(self);
}

// Takes out one entry at most. An unknown key removes nothing, yet with an empty list the two
// starts below still run; each leaves a timer that is already running alone.
void AdInterstitialUIComponentSystem::RemoveSpawnLockKey(AdInterstitialLoopComponent* self, int64_t key) {
    auto it = std::find(self->spawnLockKeyList.begin(), self->spawnLockKeyList.end(), key);
    if (it != self->spawnLockKeyList.end()) self->spawnLockKeyList.erase(it);
    if (!self->spawnLockKeyList.empty()) return;
    StartSpawn(self);
    if (auto* idle = self->GetComponent<AdInterstitialLoopIdleSpeedUpComponent>())
        AdInterstitialLoopIdleSpeedUpComponentSystem::Start(idle);
}

FORGE_EVENT(AdInterstitialLockKeyEventApply, SceneType::Client, AdInterstitialLockKeyEvent) {
    auto* ads = scene->GetComponent<AdComponent>();
    if (!ads) co_return;
    auto* loop = ads->GetComponent<AdInterstitialLoopComponent>();
    if (!loop) {
        // A hold creates the loop so that its key is on record before a countdown could start; a
        // release without a loop has nothing to undo.
        if (!a.hold) co_return;
        loop = ads->AddComponent<AdInterstitialLoopComponent>();
    }
    if (a.hold) {
        AdInterstitialUIComponentSystem::AddSpawnLockKey(loop, a.key);
    } else {
        AdInterstitialUIComponentSystem::RemoveSpawnLockKey(loop, a.key);
    }
    co_return;
}

void AdInterstitialUIComponentSystem::Tick(AdInterstitialLoopComponent* self) {
    // Takes off timeDelta, not a fixed second, although the timer fires once a second; this is how
    // the idle speed-up shortens the wait.
    self->spawnRestTime -= self->timeDelta;
    if (self->spawnRestTime > 0) return;
    // Stopped before the request is published, so that a restart brought about by the event is not
    // undone here.
    StopSpawn(self);
    self->spawnRestTime = 0;
    PacingPublishShow(self);
}

FORGE_TIMER(AdInterstitialLoopSpawnTimer, TimerInvokeType::AdInterstitialLoopSpawn, AdInterstitialLoopComponent) {
    if (self) AdInterstitialUIComponentSystem::Tick(self);
}

// --- the idle speed-up ------------------------------------------------------------------------------------

void AdInterstitialLoopIdleSpeedUpComponentSystem::Start(AdInterstitialLoopIdleSpeedUpComponent* self) {
    // A running wait keeps its remaining time. OnAction therefore calls Stop before Start to get a
    // full one.
    if (self->timerId != 0) return;
    self->restTime = AdInterstitialLoopIdleSpeedUpComponent::time;
    self->timerId = UnscaledTimers(self)->NewRepeatedTimer(1000, TimerInvokeType::AdInterstitialLoopSpeedUp, self);
}

void AdInterstitialLoopIdleSpeedUpComponentSystem::Stop(AdInterstitialLoopIdleSpeedUpComponent* self) {
    if (self->timerId != 0) UnscaledTimers(self)->Remove(self->timerId);
    self->timerId = 0;
}

void AdInterstitialLoopIdleSpeedUpComponentSystem::OnAction(AdInterstitialLoopIdleSpeedUpComponent* self) {
    if (auto* loop = self->GetParent<AdInterstitialLoopComponent>()) AdInterstitialUIComponentSystem::ResetTimeDelta(loop);
    Stop(self);
    Start(self);
}

void AdInterstitialLoopIdleSpeedUpComponentSystem::Tick(AdInterstitialLoopIdleSpeedUpComponent* self) {
    self->restTime -= 1000;
    if (self->restTime > 0) return;
    Stop(self);
    self->restTime = 0;
    auto* loop = self->GetParent<AdInterstitialLoopComponent>();
    // Without a running countdown the step stays as it is, and the idle wait has ended all the
    // same.
    if (!loop || !AdInterstitialUIComponentSystem::HasTimer(loop)) return;
    ConfigComponent* config = ConfigComponent::Instance();
    const int64_t factor = config && config->tables ? config->tables->TbAD.IntersitialSpeedUpMulValue() : 1;
    // Compounds with every expiry; held at the largest step rather than overflowing.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    // With a factor of 3 a step of 1000 becomes 3000. A touch sets it back to 1000 before the next
    // idle wait, but the release of the last lock key starts a wait without that, and its expiry
    // then gives 9000. The limit is tested by division because the product itself could overflow.
    loop->timeDelta = factor > 0 && loop->timeDelta > kMost / factor ? kMost : loop->timeDelta * factor;
}

FORGE_TIMER(AdInterstitialLoopSpeedUpTimer, TimerInvokeType::AdInterstitialLoopSpeedUp,
            AdInterstitialLoopIdleSpeedUpComponent) {
    if (self) AdInterstitialLoopIdleSpeedUpComponentSystem::Tick(self);
}

FORGE_EVENT(TouchFingerDownEventInterstitialIdle, SceneType::Client, TouchFingerDownEvent) {
    AdInterstitialLoopComponent* loop = AdInterstitialUIComponentSystem::Of(scene);
    if (auto* idle = loop ? loop->GetComponent<AdInterstitialLoopIdleSpeedUpComponent>() : nullptr)
        AdInterstitialLoopIdleSpeedUpComponentSystem::OnAction(idle);
    co_return;
}

// --- the declined-offer counter ---------------------------------------------------------------------------

void AdInterstitialCounterComponentSystem::AddCount(AdInterstitialCounterComponent* self) {
    // With a maxCount of 3 the third call reaches 3, CheckIsMax publishes the request and the
    // count is back at 0, so IsMax is already false when this returns.
    if (self->currentCount < self->maxCount) ++self->currentCount;
    CheckIsMax(self);
}

// Not a plain query: at the maximum it publishes a show request and empties the counter. IsMax
// looks without changing anything.
bool AdInterstitialCounterComponentSystem::CheckIsMax(AdInterstitialCounterComponent* self) {
    if (self->currentCount < self->maxCount) return false;
    PacingPublishShow(self);
    self->currentCount = 0;
    return true;
}

// --- the gate ---------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(AdInterstitialUIViewComponentAwakeSystem, AdInterstitialUIViewComponent) {
    AdInterstitialUIViewComponentSystem::Awake(self);
}
FORGE_DESTROY_SYSTEM(AdInterstitialUIViewComponentDestroySystem, AdInterstitialUIViewComponent) {
    AdInterstitialUIViewComponentSystem::Destroy(self);
}

void AdInterstitialUIViewComponentSystem::Awake(AdInterstitialUIViewComponent* self) {
    // The callbacks hold the instance id and not the pointer, so a notification that comes after
    // the gate is gone finds no live gate and is dropped.
    const int64_t id = self->InstanceId();
    const auto stop = [id] { PacingOnAdNotice(id, true); };
    const auto again = [id] { PacingOnAdNotice(id, false); };
    // Failed loads and failed shows restart the loop just as a close does, because the countdown
    // stopped itself when it ran out. The returned ids are kept for Destroy to unsubscribe.
    self->subscriptions = {
        ADSdkWrapper::OnRewardShownEvent(stop),          ADSdkWrapper::OnInterstitialShownEvent(stop),
        ADSdkWrapper::OnRewardCloseEvent(again),         ADSdkWrapper::OnRewardLoadFailEvent(again),
        ADSdkWrapper::OnRewardFailedToShowEvent(again),  ADSdkWrapper::OnInterstitialCloseEvent(again),
        ADSdkWrapper::OnInterstitialLoadFailEvent(again), ADSdkWrapper::OnInterstitialFailedToShowEvent(again),
    };
}

void AdInterstitialUIViewComponentSystem::Destroy(AdInterstitialUIViewComponent* self) {
    for (const int s : self->subscriptions) ADSdkWrapper::Unsubscribe(s);
    self->subscriptions.clear();
    // Ends the wait of a Show that is still counting; it then finds the gate disposed and returns.
    if (self->counteringCancellationToken) self->counteringCancellationToken->Cancel();
}

AdInterstitialUIViewComponent* AdInterstitialUIViewComponentSystem::Of(Entity* anyInScene) {
    AdInterstitialLoopComponent* loop = AdInterstitialUIComponentSystem::Of(anyInScene);
    return loop ? loop->GetComponent<AdInterstitialUIViewComponent>() : nullptr;
}

// The tip's own name is in filterUIList; otherwise it would count as an open window and block the
// RealShow that follows it. Any window outside that list cancels the wait in Show, which hides the
// tip, while prepareToShow stays set for later.
void AdInterstitialUIViewComponentSystem::AddOpenedUI(AdInterstitialUIViewComponent* self, const std::string& window) {
    if (self->filterUIList.contains(window)) return;
    self->openedOtherUIList.insert(window);
    if (self->counteringCancellationToken) self->counteringCancellationToken->Cancel();
}

void AdInterstitialUIViewComponentSystem::RemoveOpenedUI(AdInterstitialUIViewComponent* self, const std::string& window) {
    self->openedOtherUIList.erase(window);
}

// A request refused because of an open window is not lost: prepareToShow stays set, and the hide
// event of the last such window calls RealShow directly, without a tip. isCountering keeps a
// further request from opening a second tip meanwhile.
CoTask<> AdInterstitialUIViewComponentSystem::Show(AdInterstitialUIViewComponent* self) {
    Ref<AdInterstitialUIViewComponent> keep = self;
    AdComponent* ads = PacingAds(self);
    if (!ads || ads->isRemoveAll || !self->openedOtherUIList.empty() || !self->prepareToShow || self->isCountering)
        co_return;
    self->isCountering = true;
    UIComponent* ui = UIComponentSystem::Of(self);
    if (ui) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIAdInterstitialTip>(ui);
        co_await shown;
    }
    // The gate can be destroyed during either await, so it is checked after both and reached
    // through keep.
    if (keep->IsDisposed()) co_return;
    // Also held locally, so that the test after the wait looks at the token of this very wait.
    auto token = std::make_shared<CoCancellationToken>();
    keep->counteringCancellationToken = token;
    CoTask<> wait = UnscaledTimers(keep.get())->WaitAsync(static_cast<int64_t>(keep->uiTipDuration) * 1000, token);
    co_await wait;
    if (keep->IsDisposed()) co_return;
    if (token->IsDispose()) {
        if (UIComponent* again = UIComponentSystem::Of(keep.get())) UIComponentSystem::HideWindow<UIAdInterstitialTip>(again);
    } else {
        // The tip is not hidden on this path; its own CountDown does that.
        RealShow(keep.get());
    }
    keep->isCountering = false;
}

// Reached from the end of Show's wait and from the hide event of a window, the tip included, so
// closing the tip early brings the ad at once. Whichever comes first clears prepareToShow, and the
// other then returns at the first line.
void AdInterstitialUIViewComponentSystem::RealShow(AdInterstitialUIViewComponent* self) {
    if (!self->openedOtherUIList.empty() || !self->prepareToShow) return;
    self->prepareToShow = false;
    AdComponent* ads = PacingAds(self);
    const bool taken = AdViewComponentSystem::ShowInterstitial(ads ? ads->GetComponent<AdViewComponent>() : nullptr);
    // Refused or skipped without a notification: nothing else would start the countdown again.
    if (!taken) {
        if (auto* loop = self->GetParent<AdInterstitialLoopComponent>()) AdInterstitialUIComponentSystem::ReSpawn(loop);
    }
}

FORGE_EVENT(AdInterstitialShowEventGate, SceneType::Client, AdInterstitialShowEvent) {
    AdInterstitialUIViewComponent* gate = AdInterstitialUIViewComponentSystem::Of(scene);
    if (!gate) co_return;
    // Has to be set before Show, which returns at once without it.
    gate->prepareToShow = true;
    AdInterstitialUIViewComponentSystem::Show(gate).StartDetached();
}

namespace {

// The pointer reaches into the window's own id, so it is for use within the handler only. Null
// means there is no window or it has no id.
const std::string* PacingWindowName(const Ref<UIWindow>& window) {
    return window && window->WindowId ? &window->WindowId->shortName : nullptr;
}

}  // namespace

FORGE_EVENT(ShowWindowEventInterstitialGate, SceneType::Client, ShowWindowEvent) {
    AdInterstitialUIViewComponent* gate = AdInterstitialUIViewComponentSystem::Of(scene);
    if (const std::string* name = PacingWindowName(a.data); gate && name)
        AdInterstitialUIViewComponentSystem::AddOpenedUI(gate, *name);
    co_return;
}

FORGE_EVENT(HideWindowEventInterstitialGate, SceneType::Client, HideWindowEvent) {
    const std::string* name = PacingWindowName(a.data);
    if (name && *name == "UIAdInterstitialTip") {
        UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
        UIAdInterstitialTip* tip = ui ? UIComponentSystem::GetWindow<UIAdInterstitialTip>(ui) : nullptr;
        // Ends the tip's CountDown when the tip is hidden before its time, so that the old wait
        // does not later hide a new showing.
        if (tip && tip->token) tip->token->Cancel();
    }
    AdInterstitialUIViewComponent* gate = AdInterstitialUIViewComponentSystem::Of(scene);
    if (!gate || !name) co_return;
    // The name goes first because RealShow refuses while one is left. With two windows open, the
    // first hide changes nothing and the second lets a pending ad through.
    AdInterstitialUIViewComponentSystem::RemoveOpenedUI(gate, *name);
    AdInterstitialUIViewComponentSystem::RealShow(gate);
}

FORGE_EVENT(CloseWindowEventInterstitialGate, SceneType::Client, CloseWindowEvent) {
    AdInterstitialUIViewComponent* gate = AdInterstitialUIViewComponentSystem::Of(scene);
    if (const std::string* name = PacingWindowName(a.data); gate && name)
        AdInterstitialUIViewComponentSystem::RemoveOpenedUI(gate, *name);
    co_return;
}

// --- the tip ----------------------------------------------------------------------------------------------

void UIAdInterstitialTipSystem::ShowWindow(UIAdInterstitialTip* self, Entity*) { CountDown(self).StartDetached(); }

CoTask<> UIAdInterstitialTipSystem::CountDown(UIAdInterstitialTip* self) {
    Ref<UIAdInterstitialTip> keep = self;
    AdInterstitialUIViewComponent* gate = AdInterstitialUIViewComponentSystem::Of(self);
    // The same field sets the wait in Show, so the tip and the ad call keep the same length; 5
    // stands in when there is no gate.
    const int32_t seconds = gate ? gate->uiTipDuration : 5;
    auto token = std::make_shared<CoCancellationToken>();
    keep->token = token;
    // The bar drains and the seconds run down to 0 smoothly over the whole tip, beside the wait that ends it.
    if (UIAdInterstitialTipViewComponent* view = keep->View()) {
        if (eng::Image* bar = view->E_ProgressImage()) {
            // A tween left from an earlier showing would go on writing to the same bar.
            eng::Tweens().Kill(eng::TweenTargetOf(*bar));
            bar->SetFillAmount(1.0f);
            eng::TweenFillAmount(*bar, 0.0f, static_cast<float>(seconds))
                .SetEase(eng::Ease::Linear)
                .SetUnscaledTime(true);
        }
        if (eng::Text* text = view->E_ProgressText()) {
            eng::Tweens().Kill(eng::TweenTargetOf(*text));
            // Shared because the tween reads and writes it after this block has ended.
            auto left = std::make_shared<float>(static_cast<float>(seconds));
            const auto show = [left](eng::Text& t, float value) {
                *left = value;
                // Halves go to the even number, so 4.5 and 3.5 both show as 4.
                t.SetText(std::to_string(SaturateCast<int32_t>(RoundHalfToEven(value))));
            };
            // Puts the full number up at once, ahead of the tween's first step.
            show(*text, *left);
            eng::TweenObjectValue(
                *text, eng::TweenTargetOf(*text), [left](eng::Text&) { return *left; }, show, 0.0f,
                static_cast<float>(seconds))
                .SetEase(eng::Ease::Linear)
                .SetUnscaledTime(true);
        }
    }
    // Unscaled like both tweens, so bar, number and wait stay together when game time is slowed or
    // halted.
    CoTask<> wait = UnscaledTimers(keep.get())->WaitAsync(static_cast<int64_t>(seconds) * 1000, token);
    co_await wait;
    // A cancelled token means the tip is already hidden, so it is not hidden again.
    if (keep->IsDisposed() || token->IsDispose()) co_return;
    if (UIComponent* ui = UIComponentSystem::Of(keep.get())) UIComponentSystem::HideWindow<UIAdInterstitialTip>(ui);
}

}  // namespace forge
