#pragma once
// The purchase wait window: on screen from the tap on a purchase button (or on the settings window's
// restore button) until the player confirms the outcome. It shows a loading text, then the store's answer
// with a confirm button, or, when ten seconds of real time pass without an answer, a close button. Closing
// reports which of these the player closed.
//
// A purchase button shows the window before it asks the store (UIIAPWaitSystem::Purchase), so an answer
// that comes at once finds the window ready. An answer about another product than the one the window waits
// for (a late answer to an earlier purchase) is not shown.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

// What a purchase button sells: the context the wait window is shown with.
class IPurchaseContext {
public:
    virtual std::string PurchaseProductId() = 0;

protected:
    ~IPurchaseContext() = default;
};

// The context of a restore (the settings window's button).
class IAPRestoreContext final : public Entity {
    FORGE_ENTITY(IAPRestoreContext, Entity)
};

class UIIAPWaitViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIIAPWaitViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "E_Desc")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "E_CloseButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_CloseTextText, "E_CloseButton/E_CloseText")
};

class UIIAPWait final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIIAPWait, Entity)

    std::shared_ptr<CoCancellationToken> cancellationToken;
    bool isSuccess = false;
    bool isRestore = false;
    bool isTenMinutesShowClose = false;
    std::string purchaseItemId;

    UIIAPWaitViewComponent* View() { return GetComponent<UIIAPWaitViewComponent>(); }
};

class UIIAPWaitSystem {
public:
    static void RegisterUIEvent(UIIAPWait* self);
    static void ShowWindow(UIIAPWait* self, Entity* context);
    static CoTask<> DelayClose(UIIAPWait* self);
    static void ShowConfirm(UIIAPWait* self);
    static void OnPurchaseSuccess(UIIAPWait* self);
    static void OnPurchaseFail(UIIAPWait* self);
    static void OnPurchasePending(UIIAPWait* self);
    static void OnPurchaseRestoreResult(UIIAPWait* self, bool result);
    static void OnClose(UIIAPWait* self);

    // A purchase button's three steps: the wait window with `context` (awaited), the analytics event, the
    // purchase. `context` is the row or window that sells the product.
    static CoTask<> Purchase(Entity* context, std::string productId);
};

}  // namespace forge
