/*
 * Drives a window that covers a store purchase or a restore while its result is outstanding.
 * Purchase shows the window with the selling entity as context and then starts the buy; ShowWindow
 * records what is awaited and starts a timeout. The store events at the end find the loaded
 * window, filter out answers it is not waiting for, and pass the rest to the result methods, which
 * set the text and end in ShowConfirm. The flags and product id on UIIAPWait carry state between
 * these steps, and OnClose reads them to choose the analytics event.
 */
#include "store/windows/UIIAPWait.h"

#include "platform/services/Services.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/TimerComponent.h"
#include "store/StorePurchases.h"
#include "store/model/AdNames.h"
#include "store/model/IAPWrapper.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_USED_L10N_KEY(kIAPWaitLoading, "加载界面");
FORGE_USED_L10N_KEY(kIAPWaitSuccess, "支付等待界面/购买成功");
FORGE_USED_L10N_KEY(kIAPWaitFail, "支付等待界面/购买失败");
FORGE_USED_L10N_KEY(kIAPWaitPending, "支付等待界面/代购买");
FORGE_USED_L10N_KEY(kIAPWaitRestoreOk, "支付等待界面/恢复购买成功");
FORGE_USED_L10N_KEY(kIAPWaitRestoreFail, "支付等待界面/恢复购买失败");
FORGE_USED_L10N_KEY(kIAPWaitConfirm, "支付等待界面/确认");
FORGE_USED_L10N_KEY(kIAPWaitCloseLabel, "关闭确认");

FORGE_WINDOW_VIEW(UIIAPWaitViewComponent, UIIAPWait);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIIAPWaitEventHandler, UIIAPWait, "UI_IAPWait", UIIAPWaitViewComponent, UIIAPWaitSystem,
                              Other);

namespace {

// In milliseconds, so 10000 is ten seconds, although the flag set when it runs out is called
// isTenMinutesShowClose.
constexpr int64_t kIAPWaitTimeoutMs = 10000;

// Accepts a null entity and returns null when there is no scene or no UIComponent on it, so
// callers need only one check.
UIComponent* IAPWaitWindows(Entity* any) {
    Scene* scene = any ? SceneHelper::DomainScene(any) : nullptr;
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

void IAPWaitButtonShown(UIIAPWait* self, bool shown) {
    if (UIIAPWaitViewComponent* view = self->View())
        ViewBehaviourExtension::SetActive(view->E_CloseButtonButton(), shown);
}

void IAPWaitStatus(UIIAPWait* self, const char* key) {
    if (UIIAPWaitViewComponent* view = self->View()) TextFieldHelper::SetTextL10N(view->E_DescText(), key);
}

// The loaded wait window, shown or hidden; none when it was never loaded.
UIIAPWait* LoadedIAPWait(Scene* scene) {
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIIAPWait>(ui) : nullptr;
}

// An answer about another product than the one waited for belongs to an earlier purchase.
bool IAPWaitAwaits(UIIAPWait* self, const std::string& productId) {
    // A restore has no product of its own, and purchaseItemId may still hold the id of an earlier
    // purchase, so isRestore is tested first.
    return !self->isRestore && self->purchaseItemId == productId;
}

}  // namespace

void UIIAPWaitSystem::RegisterUIEvent(UIIAPWait* self) {
    if (UIIAPWaitViewComponent* view = self->View(); view && view->E_CloseButtonButton())
        view->E_CloseButtonButton()->onClick.AddListener(WhileAlive(self, OnClose));
}

// The context type selects the mode: a seller gives a product id, a restore context only sets
// isRestore. With any other context, both fields keep their previous values. The outcome flags are
// reset on each show because the same window object can be shown again after being hidden.
void UIIAPWaitSystem::ShowWindow(UIIAPWait* self, Entity* context) {
    if (auto* sold = dynamic_cast<IPurchaseContext*>(context)) {
        self->purchaseItemId = sold->PurchaseProductId();
        self->isRestore = false;
    } else if (dynamic_cast<IAPRestoreContext*>(context)) {
        self->isRestore = true;
    }
    self->isTenMinutesShowClose = false;
    self->isSuccess = false;
    CameraHelper::SetCanMove(self, false);
    IAPWaitStatus(self, kIAPWaitLoading);
    IAPWaitButtonShown(self, false);
    // Detached so that showing the window does not wait for the timeout.
    DelayClose(self).StartDetached();
}

CoTask<> UIIAPWaitSystem::DelayClose(UIIAPWait* self) {
    Ref<UIIAPWait> keep = self;
    // Ends the timer of an earlier show, which could otherwise reveal the close button too soon in
    // this one.
    if (self->cancellationToken) self->cancellationToken->Cancel();
    // The local copy lets this run check its own token after the wait, even if a later show has
    // put a new one in the field.
    auto token = std::make_shared<CoCancellationToken>();
    self->cancellationToken = token;
    TimerComponent* timers = TimerComponent::Instance();
    if (!timers) co_return;
    co_await timers->WaitAsync(kIAPWaitTimeoutMs, token);
    if (token->IsDispose() || keep->IsDisposed()) co_return;
    keep->isTenMinutesShowClose = true;
    if (UIIAPWaitViewComponent* view = keep->View()) TextFieldHelper::SetTextL10N(view->E_CloseTextText(), kIAPWaitCloseLabel);
    IAPWaitButtonShown(keep.get(), true);
}

void UIIAPWaitSystem::ShowConfirm(UIIAPWait* self) {
    // The timer has to stop once an answer is in; if it ran out later, it would replace the
    // confirm label with the close label and mark the window as timed out.
    if (self->cancellationToken) self->cancellationToken->Cancel();
    if (UIIAPWaitViewComponent* view = self->View()) TextFieldHelper::SetTextL10N(view->E_CloseTextText(), kIAPWaitConfirm);
    IAPWaitButtonShown(self, true);
}

void UIIAPWaitSystem::OnPurchaseSuccess(UIIAPWait* self) {
    // An answer can arrive after the timeout has set this flag. Clearing it makes OnClose report a
    // confirmed result: a success at twelve seconds gives PurchaseSuccessConfirm.
    self->isTenMinutesShowClose = false;
    self->isSuccess = true;
    IAPWaitStatus(self, kIAPWaitSuccess);
    ShowConfirm(self);
}

void UIIAPWaitSystem::OnPurchaseFail(UIIAPWait* self) {
    self->isTenMinutesShowClose = false;
    self->isSuccess = false;
    IAPWaitStatus(self, kIAPWaitFail);
    ShowConfirm(self);
}

void UIIAPWaitSystem::OnPurchasePending(UIIAPWait* self) {
    IAPWaitStatus(self, kIAPWaitPending);
    ShowConfirm(self);
}

// Leaves isTenMinutesShowClose alone, since OnClose reads it only for purchases.
void UIIAPWaitSystem::OnPurchaseRestoreResult(UIIAPWait* self, bool result) {
    self->isSuccess = result;
    IAPWaitStatus(self, result ? kIAPWaitRestoreOk : kIAPWaitRestoreFail);
    ShowConfirm(self);
}

void UIIAPWaitSystem::OnClose(UIIAPWait* self) {
    if (!self->isRestore) {
        // Two flags pick one of four events. For example, a timeout with no answer leaves
        // isSuccess false and isTenMinutesShowClose true, which gives ClickTenMinutesClose.
        const char* event = self->isSuccess ? (self->isTenMinutesShowClose ? CustomEventType::SuccessClickTenMinutesClose
                                                                           : CustomEventType::PurchaseSuccessConfirm)
                                            : (self->isTenMinutesShowClose ? CustomEventType::ClickTenMinutesClose
                                                                           : CustomEventType::PurchaseFailConfirm);
        eng::Analytics().TrackCustomTextEvent(event, {self->purchaseItemId});
    }
    // Undoes the camera lock made in ShowWindow.
    CameraHelper::SetCanMove(self, true);
    if (UIComponent* ui = IAPWaitWindows(self)) UIComponentSystem::HideWindow<UIIAPWait>(ui);
}

// The product id is taken by value because the coroutine still needs it after the wait for the
// window.
CoTask<> UIIAPWaitSystem::Purchase(Entity* context, std::string productId) {
    Ref<Entity> keep = context;
    if (UIComponent* ui = IAPWaitWindows(context)) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIIAPWait>(ui, context);
        co_await shown;
    }
    // Runs even when no UIComponent was found, so the purchase does not depend on the window being
    // shown.
    StorePurchases::Buy(productId);
}

FORGE_EVENT(IAPPurchaseSuccessEventIAPWait, SceneType::Client, IAPPurchaseSuccessEvent) {
    if (UIIAPWait* wait = LoadedIAPWait(scene); wait && IAPWaitAwaits(wait, a.id)) UIIAPWaitSystem::OnPurchaseSuccess(wait);
    co_return;
}

FORGE_EVENT(IAPPurchaseFailEventIAPWait, SceneType::Client, IAPPurchaseFailEvent) {
    if (UIIAPWait* wait = LoadedIAPWait(scene); wait && IAPWaitAwaits(wait, a.id)) UIIAPWaitSystem::OnPurchaseFail(wait);
    co_return;
}

FORGE_EVENT(IAPPurchasePendingEventIAPWait, SceneType::Client, IAPPurchasePendingEvent) {
    if (UIIAPWait* wait = LoadedIAPWait(scene); wait && IAPWaitAwaits(wait, a.id)) UIIAPWaitSystem::OnPurchasePending(wait);
    co_return;
}

FORGE_EVENT(IAPPurchaseRestoreResultEventIAPWait, SceneType::Client, IAPPurchaseRestoreResultEvent) {
    // Restore results carry no product id to compare, so the window's mode alone decides whether
    // it takes them.
    if (UIIAPWait* wait = LoadedIAPWait(scene); wait && wait->isRestore) UIIAPWaitSystem::OnPurchaseRestoreResult(wait, a.result);
    co_return;
}

}  // namespace forge
