#pragma once
// The screen of a running battle stage, over the battle scene: the stage's name, the bar of war grids with
// their soldier counts and fill progress, the owned props, the time left of running timed effects, the
// currency bar, and the buttons of the battle: set out (held: the soldiers of the grids march out one after
// the other), the weapon warehouse (bag), the store, back to the main screen and back to the map. It also
// carries the first steps of the battle's introduction: a tip while the first soldiers are awaited, a tip
// to select a weapon, and fingers on the set-out and bag buttons.
//
// The stage views open it after the stage banner. It is hidden, never closed, so once shown it stays
// loaded and the event handlers keep its widgets current while it is hidden. It writes two saved flags of
// the introduction: BattleFieldComponent::isFirstSetOut and BattleWareHouseComponent::isOpenComplete.

#include <cstdint>
#include <memory>

#include "battle/ui/ESPropTimeInfoGroup.h"
#include "battle/ui/ESPropsGroup.h"
#include "battle/views/ESBattleGrids.h"
#include "game/ui/ESCurrency.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "ui/helper/UIButton.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class UIBattlefieldViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIBattlefieldViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESBackBtn, ESBackBtnViewComponent, ES_Battlefield_BackToMainBtn,
                      "ES_Battlefield_BackToMainBtn")
    FORGE_VIEW_WIDGET(ESBackBtn, ESBackBtnViewComponent, ES_Battlefield_BackToMap, "ES_Battlefield_BackToMap")
    FORGE_VIEW_ELEMENT(eng::Button, E_Battlefield_SetOutBtnButton, "E_Battlefield_SetOutBtn")
    FORGE_VIEW_ELEMENT(UIButton, E_Battlefield_SetOutBtnUIButton, "E_Battlefield_SetOutBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_Battlefield_SetOutBtnImage, "E_Battlefield_SetOutBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_SetOutText, "E_Battlefield_SetOutBtn/E_SetOut")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFingerSetOut,
                      "E_Battlefield_SetOutBtn/E_SetOut/ES_GuideFingerSetOut")
    FORGE_VIEW_ELEMENT(eng::Button, E_Battlefield_BagBtnButton, "E_Battlefield_BagBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_Battlefield_BagBtnImage, "E_Battlefield_BagBtn")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFingerBag,
                      "E_Battlefield_BagBtn/ES_GuideFingerBag")
    FORGE_VIEW_ELEMENT(eng::Button, E_StoreButtonButton, "E_StoreButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_StoreButtonImage, "E_StoreButton")
    FORGE_VIEW_ELEMENT(eng::Button, E_Battlefield_ChestBtnButton, "E_Battlefield_ChestBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_Battlefield_ChestBtnImage, "E_Battlefield_ChestBtn")
    FORGE_VIEW_ELEMENT(eng::Button, E_Battlefield_TicketBtnButton, "E_Battlefield_TicketBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_Battlefield_TicketBtnImage, "E_Battlefield_TicketBtn")
    FORGE_VIEW_WIDGET(ESBattleGrids, ESBattleGridsViewComponent, ES_BattleGrids, "ES_BattleGrids")
    FORGE_VIEW_WIDGET(ESPropsGroup, ESPropsGroupViewComponent, ES_PropsGroup, "ES_PropsGroup")
    FORGE_VIEW_WIDGET(ESPropTimeInfoGroup, ESPropTimeInfoGroupViewComponent, ES_PropTimeInfoGroup,
                      "ES_PropTimeInfoGroup")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ES_Currency, "ES_Currency")
    FORGE_VIEW_ELEMENT(eng::Text, E_StageNameText, "E_StageName")
    FORGE_VIEW_ELEMENT(eng::Node, EG_WaitingForSlimeTipRect, "EG_WaitingForSlimeTip")
    FORGE_VIEW_ELEMENT(eng::Text, E_WaitingForSlimeTipText, "EG_WaitingForSlimeTip/E_WaitingForSlimeTip")
    FORGE_VIEW_ELEMENT(eng::Node, EG_SelectItemGuideRect, "EG_SelectItemGuide")
    FORGE_VIEW_ELEMENT(eng::Text, E_SelectItemGuideDescText, "EG_SelectItemGuide/E_SelectItemGuideDesc")
};

class UIBattlefield final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIBattlefield, Entity)

    // The token of the set-out begun by the latest press of the set-out button; none before the first.
    std::shared_ptr<CoCancellationToken> setOutToken;

    UIBattlefieldViewComponent* View() { return GetComponent<UIBattlefieldViewComponent>(); }
};

class UIBattlefieldSystem {
public:
    static void RegisterUIEvent(UIBattlefield* self);
    // Rebuilds every part of the window from the model.
    static void ShowWindow(UIBattlefield* self);

    static void RefreshGrids(UIBattlefield* self);
    // The one war grid of that row; also called when its gate has just opened.
    static void RefreshGrid(UIBattlefield* self, int32_t configId);
    // The bag button; also called when the warehouse's gate has just opened.
    static void RefreshWareHouse(UIBattlefield* self);
    static void RefreshSetout(UIBattlefield* self);
    static void RefreshWaitTip(UIBattlefield* self);
    static void RefreshSelectItemTip(UIBattlefield* self);
    static void RefreshStore(UIBattlefield* self);
    static void RefreshStageName(UIBattlefield* self);
    static void RefreshStatusEffect(UIBattlefield* self);

    static void OnBackToMain(UIBattlefield* self);
    static void OnBackToMap(UIBattlefield* self);
    // The set-out button pressed: a new set-out with a token of its own. A set-out still running from an
    // earlier press (a second finger, or a release that never came) is stopped first, so one release always
    // stops the march.
    static void OnSetOut(UIBattlefield* self);
    // The set-out button released, or hidden while pressed.
    static void StopSetOut(UIBattlefield* self);
    static void OnWareHouse(UIBattlefield* self);
    static void OnStore(UIBattlefield* self);
};

}  // namespace forge
