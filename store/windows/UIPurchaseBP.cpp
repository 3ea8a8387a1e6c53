/*
 * Ties the window's buttons and price text to the daily forging pass of the window's scene.
 * Showing the window binds `data`, which the price, the product id and the purchase then read. The
 * buy button's coroutine ends with the purchase itself; the reward display starts separately from
 * the purchase event, which runs PurchaseSuccess, then ShowReward, then OnClose. The window may be
 * disposed during a wait, so code that touches it afterwards goes through a Ref and asks
 * IsDisposed first.
 */
#include "store/windows/UIPurchaseBP.h"

#include "live/model/DailyForgeComponent.h"
#include "live/model/DailyForgeEvents.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/StorePurchases.h"
#include "ui/helper/TextFormat.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIPurchaseBPViewComponent, UIPurchaseBP);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIPurchaseBPEventHandler, UIPurchaseBP, "UI_PurchaseBP", UIPurchaseBPViewComponent,
                              UIPurchaseBPSystem, Normal);

namespace {

// Null when any link is absent: the scene, its forging component or the pass trade on that
// component. Callers test the result.
DailyForgeBattlePassTradeComponent* PassTradeOf(Entity* any) {
    Scene* scene = SceneHelper::DomainScene(any);
    auto* forge = scene ? scene->GetComponent<DailyForgingComponent>() : nullptr;
    return forge ? forge->GetComponent<DailyForgeBattlePassTradeComponent>() : nullptr;
}

}  // namespace

std::string UIPurchaseBP::PurchaseProductId() {
    // An unbound or disposed pass gives an empty id instead of reading its config.
    return data && !data->IsDisposed() ? DailyForgingModel::DocData(data.get()).ProductId : std::string();
}

void UIPurchaseBPSystem::RegisterUIEvent(UIPurchaseBP* self) {
    UIPurchaseBPViewComponent* view = self->View();
    if (!view) return;
    if (eng::Button* close = view->E_CloseButtonButton()) close->onClick.AddListener(WhileAlive(self, OnClose));
    if (eng::Button* buy = view->E_PurchaseButtonButton()) {
        // The listener captures the id, not the pointer, and looks the window up at each click; a
        // click that finds no live window does nothing.
        const int64_t id = self->InstanceId();
        UIWidgetHelper::AddListenerAsync(buy, [id]() -> CoTask<> {
            if (UIPurchaseBP* live = FindLive<UIPurchaseBP>(id)) {
                CoTask<> bought = OnPurchase(live);
                co_await bought;
            }
        });
    }
}

void UIPurchaseBPSystem::ShowWindow(UIPurchaseBP* self, Entity*) {
    // Must come before Refresh, which reads the price through `data`. With no pass found, the
    // price text stays as it was.
    self->data = PassTradeOf(self);
    ++StorePurchases::RunCounters().passWindowShows;
    Refresh(self);
}

void UIPurchaseBPSystem::Refresh(UIPurchaseBP* self) {
    UIPurchaseBPViewComponent* view = self->View();
    eng::Text* price = view ? view->E_TextText() : nullptr;
    if (price && self->data) price->SetText(TextFormat::GetCurrency(DailyForgingModel::DocData(self->data.get()).Price));
}

CoTask<> UIPurchaseBPSystem::OnPurchase(UIPurchaseBP* self) {
    if (!self->data) co_return;
    CoTask<> bought = UIIAPWaitSystem::Purchase(self, self->PurchaseProductId());
    co_await bought;
}

void UIPurchaseBPSystem::OnClose(UIPurchaseBP* self) {
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIPurchaseBP>(ui);
}

CoTask<> UIPurchaseBPSystem::PurchaseSuccess(UIPurchaseBP* self) {
    Ref<UIPurchaseBP> keep = self;
    // The event can reach a loaded window whose `data` is unset, so the pass is looked up here
    // too. If there is still none, no reward is shown and the window is not hidden.
    if (!self->data) self->data = PassTradeOf(self);
    if (!self->data) co_return;
    const store::DocDailyForgePurchase& doc = DailyForgingModel::DocData(self->data.get());
    // Stored on the window because ShowReward takes the record from there.
    self->uiRewardInfo = self->AddChild<UIRewardInfo>();
    UIRewardInfoSystem::Set(self->uiRewardInfo.get(), doc.RewardBigImageTemplatePath, doc.DescText);
    // The pass's own line, with the pass's picture.
    UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(self->uiRewardInfo.get()),
                                UIRewardInfoItemType::Type6, "", "", std::to_string(doc.RewardValue),
                                self->data->configId * 5);
    CoTask<> shown = ShowReward(self);
    co_await shown;
    if (!keep->IsDisposed()) OnClose(keep.get());
}

CoTask<> UIPurchaseBPSystem::ShowReward(UIPurchaseBP* self) {
    Ref<UIPurchaseBP> keep = self;
    Ref<UIRewardInfo> info = self->uiRewardInfo;
    Scene* scene = SceneHelper::DomainScene(self);
    // Ending early here still lets PurchaseSuccess go on to hide the window.
    if (!info || !scene) co_return;
    CoTask<> shown = UIRewardHelper::ShowReward(scene, info);
    co_await shown;
    if (!keep->IsDisposed()) keep->uiRewardInfo = nullptr;
}

UIPurchaseBP* UIPurchaseBPSystem::Loaded(Scene* scene) {
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIPurchaseBP>(ui) : nullptr;
}

FORGE_EVENT(DailyForgeBattlePassPurchaseEventUIShow, SceneType::Client, DailyForgeBattlePassPurchaseEvent) {
    // Detached, so the event's handler finishes without waiting for the reward display. With no
    // window loaded, the event shows nothing here.
    if (UIPurchaseBP* window = UIPurchaseBPSystem::Loaded(scene)) UIPurchaseBPSystem::PurchaseSuccess(window).StartDetached();
    co_return;
}

}  // namespace forge
