#pragma once
// The daily forging pass's purchase window: the pass's price and a purchase button. The pass reward row of
// the daily forging window opens it when the player taps a premium reward before owning the pass. Closing
// only hides it. Once the store has granted the pass (DailyForgeBattlePassPurchaseEvent), it shows the
// reward window and hides itself, whether it was still visible or already hidden.

#include <string>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "store/windows/UIIAPWait.h"
#include "ui/reward/UIReward.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class DailyForgeBattlePassTradeComponent;

class UIPurchaseBPViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIPurchaseBPViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_LightImage, "Panel/Bg/E_Light")
    FORGE_VIEW_ELEMENT(eng::Image, E_BigImageImage, "Panel/Bg/E_BigImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Panel/Bg/TitleBg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Text, E_DescText, "Panel/Bg/E_Desc")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "Panel/Bg/E_CloseButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_PurchaseButtonButton, "Panel/Bg/E_PurchaseButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_TextText, "Panel/Bg/E_PurchaseButton/E_Text")
};

class UIPurchaseBP final : public Entity, public IAwake<>, public IPurchaseContext {
    FORGE_ENTITY(UIPurchaseBP, Entity)
    // The scene's pass trade, bound on every show.
    Ref<DailyForgeBattlePassTradeComponent> data;
    // The reward window's record while the success display shows it.
    Ref<UIRewardInfo> uiRewardInfo;
    std::string PurchaseProductId() override;
    UIPurchaseBPViewComponent* View() { return GetComponent<UIPurchaseBPViewComponent>(); }
};

class UIPurchaseBPSystem {
public:
    static void RegisterUIEvent(UIPurchaseBP* self);
    static void ShowWindow(UIPurchaseBP* self, Entity* contextData);
    static void Refresh(UIPurchaseBP* self);
    static CoTask<> OnPurchase(UIPurchaseBP* self);
    // Hides the window; it stays loaded.
    static void OnClose(UIPurchaseBP* self);
    // The pass was granted: the reward window, then the window hides.
    static CoTask<> PurchaseSuccess(UIPurchaseBP* self);
    static CoTask<> ShowReward(UIPurchaseBP* self);
    // The window while it is loaded (visible or hidden); none otherwise.
    static UIPurchaseBP* Loaded(Scene* scene);
};

}  // namespace forge
