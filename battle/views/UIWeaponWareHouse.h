#pragma once
// The weapon warehouse window, the loadout screen of battle mode: the war-grid bar in its warehouse form
// above, and a scrolling list below with one row per warehouse entry (its weapon, its soldiers' attack and
// a mark while it sits in a grid). A row, or a cell that holds a weapon, opens the weapon info window, where
// the weapon goes into a grid or comes out. Its event handlers keep it current, hidden too, once it exists.

#include <string>

#include "battle/model/BattleFieldComponent.h"
#include "battle/views/ESBattleGrids.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/scroll/GirdScrollView.h"
#include "ui/scroll/ScrollViewHelper.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"
#include "ui/widgets/ESGuideFinger.h"

namespace forge {

class UIWeaponWareHouseViewComponent final : public Entity,
                                             public ViewBinding,
                                             public IAwake<>,
                                             public IDestroy {
    FORGE_ENTITY(UIWeaponWareHouseViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESBackBtn, ESBackBtnViewComponent, ES_WareHouse_BackBtn, "ES_WareHouse_BackBtn")
    FORGE_VIEW_WIDGET(ESBattleGrids, ESBattleGridsViewComponent, ES_BattleGrids, "ES_BattleGrids")
    FORGE_VIEW_ELEMENT(GirdScrollView, E_GridScrollView, "E_SlimeWeaponsWarehouseBg2/E_GridScrollView")
    FORGE_VIEW_ELEMENT(eng::Image, E_GridScrollViewImage, "E_SlimeWeaponsWarehouseBg2/E_GridScrollView")
    FORGE_VIEW_ELEMENT(eng::Text, E_TotalAttackPowerText, "Bg/E_TotalAttackPower")
    FORGE_VIEW_ELEMENT(eng::Image, E_WeaponImage, "Bg/E_Weapon")
    FORGE_VIEW_ELEMENT(eng::Image, E_SlimeImage, "Bg/E_Slime")
    FORGE_VIEW_ELEMENT(eng::Image, E_TitleBgImage, "Bg/E_TitleBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_AttackPowerBgImage, "Bg/E_AttackPowerBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_SlimeWeaponsWarehouseBgImage, "E_SlimeWeaponsWarehouseBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_SlimeWeaponsWarehouseBg2Image, "E_SlimeWeaponsWarehouseBg2")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "Bg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Text, E_TotalAttackPowerTitleText, "Bg/E_TotalAttackPowerTitle")
    FORGE_VIEW_ELEMENT(eng::Text, E_SlimeWeaponsWarehouseTitleText, "E_SlimeWeaponsWarehouseTitle")
};

// One row of the list, bound to the cell that shows it now.
class Scroll_ItemBattleWareHouse final : public Entity,
                                         public IUIScrollItem<Scroll_ItemBattleWareHouse>,
                                         public IDestroy {
    FORGE_ENTITY(Scroll_ItemBattleWareHouse, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BgButton, "E_Panel/E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Panel/E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_WeaponImage, "E_Panel/E_Bg/E_Weapon")
    FORGE_VIEW_ELEMENT(eng::Image, E_BoostBgImage, "E_Panel/E_Bg/E_BoostBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_BoostTextText, "E_Panel/E_Bg/E_BoostBg/E_BoostText")
    FORGE_VIEW_ELEMENT(eng::Image, E_SelectedBgImage, "E_Panel/E_Bg/E_SelectedBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_SelecteImgImage, "E_Panel/E_Bg/E_SelectedBg/E_SelecteImg")
    FORGE_VIEW_ELEMENT(eng::Text, E_SelectedTextText, "E_Panel/E_Bg/E_SelectedBg/E_SelecteImg/E_SelectedText")
    FORGE_VIEW_ELEMENT(eng::Node, EG_LockRectTransform, "E_Panel/EG_Lock")
    FORGE_VIEW_ELEMENT(eng::Image, E_LockedBgImage, "E_Panel/EG_Lock/E_LockedBg")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "E_Panel/ES_GuideFinger")

    // The sprites loaded under the row's id, released when it goes.
    std::string iconPath;
    std::string framePath;
};

class UIWeaponWareHouse final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIWeaponWareHouse, Entity)

    // The rows by index, rebuilt at every list refresh; absent while hidden.
    ScrollItemMap<Scroll_ItemBattleWareHouse> scrollItemDict;
    // The battle field's warehouse, bound at the show.
    Ref<BattleWareHouseComponent> data;

    UIWeaponWareHouseViewComponent* View() { return GetComponent<UIWeaponWareHouseViewComponent>(); }
};

class UIWeaponWareHouseSystem {
public:
    static void RegisterUIEvent(UIWeaponWareHouse* self);
    static void ShowWindow(UIWeaponWareHouse* self, Entity* contextData);
    static void OnHideWindow(UIWeaponWareHouse* self);
    static void OnClose(UIWeaponWareHouse* self);
    // A cell that holds a weapon opens the weapon info window on its grid.
    static void OnGrid(UIWeaponWareHouse* self, BattleGrid* grid);
    static void RenderCell(UIWeaponWareHouse* self, int index, eng::Node* cellObject);
    static void RefreshGrids(UIWeaponWareHouse* self);
    static void RefreshGrid(UIWeaponWareHouse* self, int32_t gridConfigId);
    static void RefreshBattlePower(UIWeaponWareHouse* self);
    static void RefreshScrollItems(UIWeaponWareHouse* self);
    // Points at row 0 while the first selection is due; never hides a finger.
    static void RefreshSelectGuide(UIWeaponWareHouse* self);
    static void RefreshUnlockGuideFinger(UIWeaponWareHouse* self);
};

class Scroll_ItemBattleWareHouseSystem {
public:
    // Shows the entry at `index` of the list; tappable once both sprites have loaded.
    static CoTask<> Refresh(Ref<Scroll_ItemBattleWareHouse> self, int index,
                            std::vector<Ref<WareHouseGrid>> entryList);
};

}  // namespace forge
