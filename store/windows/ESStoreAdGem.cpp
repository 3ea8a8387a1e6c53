/*
 * Runs a main-screen button that plays a rewarded ad and pays one diamond claim for it. The events
 * at the end fetch the button through Of, which makes it when needed, and redraw it through
 * Refresh, the one place that decides whether it shows. A tap goes through OnStoreAdGem to the ad
 * and then to AdGemPaid, which claims, opens the reward window and starts the hide. The steps
 * share hasReappearTimer: StartReappearTimer sets and clears it, and Refresh reads it.
 */
#include "store/windows/ESStoreAdGem.h"

#include "game/model/GameTables.h"
#include "game/ui/UIMain.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimerComponent.h"
#include "store/StorePurchases.h"
#include "store/StoreTrades.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/reward/UIReward.h"

namespace forge {

FORGE_WIDGET_VIEW(ESStoreAdGemViewComponent);

// Moving the token out leaves the field null before Cancel runs, so code that the cancel resumes
// finds no token to cancel again.
FORGE_DESTROY_SYSTEM(ESStoreAdGemDestroySystem, ESStoreAdGem) {
    // The hide ends with the button; its task then finds the button gone.
    if (auto token = std::move(self->cancellationToken)) token->Cancel();
    self->hasReappearTimer = false;
}

namespace {

// Null when the diamond family or its ad item is missing; the callers treat that as nothing to
// claim.
DiamondTradeAdItem* AdGemItem(Entity* any) {
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(any);
    return trade ? trade->diamondTradeAdItem : nullptr;
}

// Runs once the ad has paid. The item is looked up and checked again because time has passed since
// the tap: if the last claim was spent meanwhile, nothing is granted or shown.
CoTask<> AdGemPaid(Ref<ESStoreAdGem> button) {
    if (button->IsDisposed()) co_return;
    DiamondTradeAdItem* item = AdGemItem(button.get());
    if (!item || !DiamondTradeAdItemSystem::CanClaimReward(item)) co_return;
    const store::DocDiamondAd& doc = GameTables().TbDiamondAd.Get(item->configId);
    // The claim comes first: the window shows only what was granted.
    if (!DiamondTradeAdItemSystem::ClaimeReward(item)) co_return;
    ++StorePurchases::RunCounters().mainScreenDiamondClaims;
    Ref<UIRewardInfo> info = button->AddChild<UIRewardInfo>();
    UIRewardInfoSystem::Set(info.get(), doc.RewardBigImageTemplatePath, doc.DescText);
    UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(info.get()), UIRewardInfoItemType::Type2, "", "",
                                std::to_string(doc.RewardValue), 0);
    // The window runs detached, so the hide and the redraw below do not wait for it to finish.
    if (Scene* scene = SceneHelper::DomainScene(button.get())) UIRewardHelper::ShowReward(scene, info).StartDetached();
    // Must come before the redraw: the hide sets hasReappearTimer ahead of its first wait, and
    // Refresh reads that flag to take the button away.
    ESStoreAdGemSystem::StartReappearTimer(button.get()).StartDetached();
    ESStoreAdGemSystem::Refresh(button.get());
}

}  // namespace

// The click listener is added only on the path that creates the button, so repeated calls do not
// register it twice. Without a view or cell nothing is created, and a later event can try again.
ESStoreAdGem* ESStoreAdGemSystem::Of(UIMain* main) {
    if (!main || main->IsDisposed()) return nullptr;
    if (auto* button = main->GetComponent<ESStoreAdGem>()) return button;
    UIMainViewComponent* view = main->View();
    eng::Node* cell = view ? view->ES_StoreAdGemRoot() : nullptr;
    if (!cell) return nullptr;
    ESStoreAdGem* button = main->AddComponent<ESStoreAdGem>();
    button->AddComponent<ESStoreAdGemViewComponent>(cell);
    RegisterUIEvent(button);
    return button;
}

void ESStoreAdGemSystem::RegisterUIEvent(ESStoreAdGem* self) {
    ESStoreAdGemViewComponent* view = self->View();
    if (eng::Button* button = view ? view->E_StoreAdGemBtnButton() : nullptr)
        button->onClick.AddListener(WhileAlive(self, OnStoreAdGem));
}

// The button is off unless every check passes, so a missing scene, component or item hides it. For
// example, with claims left but 10 of the 30 seconds gone, hasReappearTimer is still true and the
// button stays hidden.
void ESStoreAdGemSystem::Refresh(ESStoreAdGem* self) {
    ESStoreAdGemViewComponent* view = self->IsDisposed() ? nullptr : self->View();
    if (!view) return;
    // The cell itself stays on: the button inside it is what shows.
    ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), true);
    Scene* scene = SceneHelper::DomainScene(self);
    UnlockFeatureComponent* flags = UnlockFeatureComponentSystem::Flags(scene);
    bool on = false;
    if (flags && flags->isUIMainStoreAdGemUnlock) {
        auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
        if (ads && ads->isRemoveAll) {
            // With ads removed a running hide has no purpose, so it is cancelled; `on` keeps its
            // false.
            StopReappearTimer(self);
        } else {
            DiamondTradeAdItem* item = AdGemItem(self);
            on = item && DiamondTradeAdItemSystem::CanClaimReward(item) && !self->hasReappearTimer;
        }
    }
    ViewBehaviourExtension::SetActive(view->E_StoreAdGemBtnButton(), on);
}

// Checks for a claim before the ad starts, so a tap with nothing left plays no ad. The callback
// keeps the instance id and not the pointer, since the button may be gone when the ad ends.
void ESStoreAdGemSystem::OnStoreAdGem(ESStoreAdGem* self) {
    DiamondTradeAdItem* item = AdGemItem(self);
    if (!item || !DiamondTradeAdItemSystem::CanClaimReward(item)) return;
    const int64_t id = self->InstanceId();
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::DiamondTradeAdItemReward,
        [id] {
            if (ESStoreAdGem* live = FindLive<ESStoreAdGem>(id)) AdGemPaid(Ref<ESStoreAdGem>(live)).StartDetached();
        },
        nullptr, true);
}

// A call while a hide is running returns at once, so the running 30 seconds are neither restarted
// nor extended.
CoTask<> ESStoreAdGemSystem::StartReappearTimer(ESStoreAdGem* self) {
    if (self->hasReappearTimer) co_return;
    Ref<ESStoreAdGem> keep = self;
    self->hasReappearTimer = true;
    std::shared_ptr<CoCancellationToken> token = std::make_shared<CoCancellationToken>();
    self->cancellationToken = token;
    // Without a timer service the wait is skipped and the hide ends at once, so the button cannot
    // stay hidden for good.
    if (TimerComponent* timers = TimerComponent::Instance()) {
        CoTask<> waited = timers->WaitAsync(kReappearMs, token);
        co_await waited;
    }
    if (keep->IsDisposed()) co_return;
    // The flag drops before the redraw; in the other order Refresh would still see a hide and keep
    // the button off.
    keep->hasReappearTimer = false;
    Refresh(keep.get());
}

// Leaves hasReappearTimer alone: the waiting coroutine clears it when it resumes.
void ESStoreAdGemSystem::StopReappearTimer(ESStoreAdGem* self) {
    if (self->cancellationToken && !self->cancellationToken->IsDispose()) {
        // The local copy keeps the token alive through Cancel even if code resumed by it replaces
        // the field.
        std::shared_ptr<CoCancellationToken> token = self->cancellationToken;
        token->Cancel();
    }
}

FORGE_EVENT(UIMainStoreRefreshEventStoreAdGemRefresh, SceneType::Client, UIMainStoreRefreshEvent) {
    if (ESStoreAdGem* button = ESStoreAdGemSystem::Of(a.main)) ESStoreAdGemSystem::Refresh(button);
    co_return;
}

// The ad events pass no state on: Refresh reads isRemoveAll itself, so both events can share the
// same body.
FORGE_EVENT(RemoveAdAllEventStoreAdGemRefresh, SceneType::Client, RemoveAdAllEvent) {
    if (ESStoreAdGem* button = ESStoreAdGemSystem::Of(UIMainSystem::Of(scene))) ESStoreAdGemSystem::Refresh(button);
    co_return;
}

FORGE_EVENT(EnableAdAllEventStoreAdGemRefresh, SceneType::Client, EnableAdAllEvent) {
    if (ESStoreAdGem* button = ESStoreAdGemSystem::Of(UIMainSystem::Of(scene))) ESStoreAdGemSystem::Refresh(button);
    co_return;
}

}  // namespace forge
