/*
 * Spaces out the boost offers with a one-shot cool-down timer and a count of forging-table
 * level-ups, and holds the store calls, which do nothing yet. Each level-up event enters
 * CheckCanUIOpen, which counts only while canOpenUI is set; the level-up that fills the count
 * draws an offer, publishes the request and starts the cool-down again. Nothing is counted until
 * StartTimer has run once and its timer has fired.
 */
#include "store/StoreStartUp.h"

#include "boosts/model/BoostOfferEvents.h"
#include "config/ConfigComponent.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/GameTimers.h"
#include "game/model/WorldComponent.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/ATimer.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {

void InterstitialUIViewComponentSystem::CheckStartTimer(InterstitialUIViewComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* flags = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
    if (flags && flags->isInterstitialUIUnlock) StartTimer(self);
}

void InterstitialUIViewComponentSystem::StartTimer(InterstitialUIViewComponent* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    // Without loaded tables the cool-down is 0 seconds, so the timer is due at once.
    const int64_t seconds = config && config->tables ? config->tables->TbUniversalConfig.InterstitialUIDuration() : 0;
    ScaleTimerComponent* timers = UnscaledTimers(self);
    // Due on the clock the timer runs on, so that pauses for ads lengthen the cool-down by what they took.
    const auto now = static_cast<int64_t>(timers->GetDeltaNow());
    // The old timer goes first; left running, it could set canOpenUI before the new cool-down is
    // over.
    if (self->timerId != 0) timers->Remove(self->timerId);
    self->timerId = timers->NewOnceTimer(now + seconds * 1000, TimerInvokeType::InterstitialUICountDown, self);
    self->canOpenUI = false;
}

FORGE_TIMER(InterstitialUICountDownTimer, TimerInvokeType::InterstitialUICountDown, InterstitialUIViewComponent) {
    if (self) self->canOpenUI = true;
}

CoTask<> InterstitialUIViewComponentSystem::CheckCanUIOpen(InterstitialUIViewComponent* self) {
    Ref<InterstitialUIViewComponent> keep = self;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* flags = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
    if (!flags || !flags->isInterstitialUIUnlock || !self->canOpenUI) co_return;
    // Level-ups during the cool-down returned above and are not counted. A count of 3 becomes 4
    // and returns; 4 becomes 5 and goes on to the draw.
    if (++self->currentUpgradeCount < kLevelUpsPerOffer) co_return;
    // Reset before the await, so level-ups that arrive while the offer opens begin the next count.
    self->currentUpgradeCount = 0;
    CoTask<> chosen = ChooseUIToOpen(self);
    co_await chosen;
    // The component may have been disposed during the await; `keep` is what makes asking possible.
    if (keep->IsDisposed()) co_return;
    CheckStartTimer(keep.get());
}

CoTask<> InterstitialUIViewComponentSystem::ChooseUIToOpen(InterstitialUIViewComponent* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene || !EventSystem::Instance()) co_return;
    const auto drawn = static_cast<BoostOfferWindow>(RandomGenerator::RandomNumber(0, 4));
    auto* worlds = scene->GetComponent<WorldComponent>();
    OpenBoostOfferEvent request{drawn, worlds ? Ref<Entity>(worlds->currentWorld.get()) : Ref<Entity>()};
    CoTask<> opened = EventSystem::Instance()->PublishAsync(scene, request);
    co_await opened;
}

FORGE_EVENT(ForgingTableLevelUpgradeEventOfferPacing, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    auto* pacing = scene ? scene->GetComponent<InterstitialUIViewComponent>() : nullptr;
    if (!pacing) co_return;
    CoTask<> checked = InterstitialUIViewComponentSystem::CheckCanUIOpen(pacing);
    co_await checked;
}

void IAPWrapper::Init(Scene*) {}

void IAPWrapper::Purchase(const std::string&) {}

}  // namespace forge
