#pragma once
// The weapon info window: one kind of the battle warehouse with the soldier it makes (name, hit points, how
// many a war grid holds) and its card, and the only place where the kind goes into a war grid or comes out.
// The weapon warehouse opens it from a row (context: the WareHouseGrid) or from a filled cell (context: the
// BattleGrid).

#include "battle/model/BattleFieldComponent.h"
#include "battle/views/ESBattleGrids.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class UIWeaponInfoViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIWeaponInfoViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Text, E_NameTextText, "E_Bg/E_TitleBg/E_NameText")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseBtnButton, "E_Bg/E_CloseBtn")
    FORGE_VIEW_ELEMENT(eng::Button, E_EquipBtnButton, "E_Bg/E_EquipBtn")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFingerEquip,
                      "E_Bg/E_EquipBtn/ES_GuideFingerEquip")
    FORGE_VIEW_ELEMENT(eng::Button, E_EquipGrayBtnButton, "E_Bg/E_EquipGrayBtn")
    FORGE_VIEW_ELEMENT(eng::Button, E_UnequipBtnButton, "E_Bg/E_UnequipBtn")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFingerUnequip,
                      "E_Bg/E_UnequipBtn/ES_GuideFingerUnequip")
    FORGE_VIEW_ELEMENT(eng::Text, E_SlimeTextText, "E_Bg/E_SlimeInfo/E_SlimeText")
    FORGE_VIEW_ELEMENT(eng::Text, E_HPCountText, "E_Bg/E_SlimeInfo/E_HPBg/E_HPCount")
    FORGE_VIEW_ELEMENT(eng::Text, E_CAPCountText, "E_Bg/E_SlimeInfo/E_CAPBg/E_CAPCount")
    FORGE_VIEW_WIDGET(ESGrid, ESGridViewComponent, ES_Grid, "E_Bg/ES_Grid")
};

class UIWeaponInfo final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIWeaponInfo, Entity)

    // The war grid the window was opened from, or none; the kind shown. Both go when the window hides.
    Ref<BattleGrid> data1;
    Ref<WareHouseGrid> data2;

    UIWeaponInfoViewComponent* View() { return GetComponent<UIWeaponInfoViewComponent>(); }
};

class UIWeaponInfoSystem {
public:
    // Equip, unequip and close.
    static void RegisterUIEvent(UIWeaponInfo* self);
    // A BattleGrid context shows the kind it holds; a WareHouseGrid context shows that kind.
    static void ShowWindow(UIWeaponInfo* self, Entity* contextData);
    static void HideWindow(UIWeaponInfo* self);
    // Exactly one of equip, grey equip and unequip shows; then the soldier's figures and the card.
    static void Refresh(UIWeaponInfo* self);
    static void RefreshSelectGuide(UIWeaponInfo* self);
    static void RefreshUnSelectGuide(UIWeaponInfo* self);
    // Into the first free war grid, then the window closes.
    static void OnEquip(UIWeaponInfo* self);
    // Out of its war grid, then the window closes.
    static void OnUnequip(UIWeaponInfo* self);
    static void OnHide(UIWeaponInfo* self);
};

}  // namespace forge
