#pragma once
// The war grids on screen: the bar of five cells (ESBattleGrids), each cell (ESWarGrid) showing one
// BattleGrid, the weapon card inside a cell (ESGrid) and the "+1" that rises from a cell each time delivered
// weapons complete a soldier (ESWeaponAddCount). The battlefield shows only the cells that hold a weapon,
// with their soldier count and fill bar; the weapon warehouse shows every cell that can be bought, with the
// unlock buttons, and lets the player tap the cards.
//
//     ESBattleGridsSystem::RegisterUIEvent(bar);               // once, from the window's register step
//     ESBattleGridsSystem::ShowWindow(bar, gridComponent);     // cell i shows the i-th grid
//     ESBattleGridsHelper::RefreshInWareHouse(bar);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"
#include "ui/widgets/CommonButtons.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/widgets/ESProgress.h"

namespace forge {

class Scene;

// The weapon card: the frame, the soldier, the weapon and its soldiers' attack; an empty card shows the
// "not equipped" back instead.
class ESGridViewComponent final : public Entity,
                                  public ViewBinding,
                                  public IAwake<eng::Node*>,
                                  public IDestroy {
    FORGE_ENTITY(ESGridViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BgButton, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")
    FORGE_VIEW_ELEMENT(eng::Image, E_NotEquipBgImage, "E_NotEquipBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_SlimeSoldierImage, "E_Bg/E_SlimeSoldier")
    FORGE_VIEW_ELEMENT(eng::Image, E_BoostBgImage, "E_Bg/E_BoostBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_BoostText, "E_Bg/E_BoostBg/E_Boost")
    FORGE_VIEW_ELEMENT(eng::Image, E_WeaponImage, "E_Bg/E_BoostBg/E_Weapon")
};

class ESGrid final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESGrid, Entity)

    // The sprites loaded under the card's id; empty while none is.
    std::string spritePath;
    std::string unitIconPath;
    std::string framePath;

    ESGridViewComponent* View() { return GetComponent<ESGridViewComponent>(); }
};

class ESGridSystem {
public:
    static void RegisterUIEvent(ESGrid*) {}
    // Shows the entry's weapon, or the empty card for none.
    static void Refresh(ESGrid* self, WareHouseGrid* wareHouseGrid);
    // Loads the weapon, soldier and frame sprites one after the other. The sprites of a weapon shown before
    // that the new one does not use are released first.
    static CoTask<> Load(Ref<ESGrid> self, Ref<WareHouseGrid> wareHouseGrid);
    static void Unload(ESGrid* self);
    static void SetBattlePowerActive(ESGrid* self, bool active);
    static void HideWindow(ESGrid* self) { Unload(self); }
};

// The "+1" over a cell, taken from the scene's widget cache.
class ESWeaponAddCountViewComponent final : public Entity,
                                            public ViewBinding,
                                            public IAwake<eng::Node*>,
                                            public IDestroy {
    FORGE_ENTITY(ESWeaponAddCountViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_CountText, "E_Count")
};

class ESWeaponAddCount final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESWeaponAddCount, Entity)

    ESWeaponAddCountViewComponent* View() { return GetComponent<ESWeaponAddCountViewComponent>(); }
};

class ESWeaponAddCountSystem {
public:
    static void RegisterUIEvent(ESWeaponAddCount*) {}
    static void ShowWindow(ESWeaponAddCount*, Entity*) {}
    // "+count" punches, rises and fades; completes after 1.5 s of game time or when the token is cancelled.
    static CoTask<> Show(Ref<ESWeaponAddCount> self, int32_t count,
                         std::shared_ptr<CoCancellationToken> token);
};

class ESWarGridViewComponent final : public Entity,
                                     public ViewBinding,
                                     public IAwake<eng::Node*>,
                                     public IDestroy {
    FORGE_ENTITY(ESWarGridViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_LockRectTransform, "EG_Lock")
    FORGE_VIEW_WIDGET(ESAdButton, ESAdButtonViewComponent, ES_AdButtonBattleField,
                      "EG_Lock/ES_AdButtonBattleField")
    FORGE_VIEW_ELEMENT(eng::Button, E_GetBtnButton, "EG_Lock/E_GetBtn")
    FORGE_VIEW_ELEMENT(eng::Image, E_GetBtnImage, "EG_Lock/E_GetBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_GetTextText, "EG_Lock/E_GetBtn/E_GetText")
    FORGE_VIEW_WIDGET(ESMoneyButton2, ESMoneyButton2ViewComponent, ES_MoneyButton2BattleField,
                      "EG_Lock/ES_MoneyButton2BattleField")
    FORGE_VIEW_WIDGET(ESMoneyGrayButton2, ESMoneyGrayButton2ViewComponent, ES_MoneyGrayButton2BattleField,
                      "EG_Lock/ES_MoneyGrayButton2BattleField")
    FORGE_VIEW_ELEMENT(eng::Node, EG_UnlockRectTransform, "EG_Unlock")
    FORGE_VIEW_WIDGET(ESGrid, ESGridViewComponent, ES_Grid, "EG_Unlock/ES_Grid")
    FORGE_VIEW_ELEMENT(eng::Image, E_QuantityBgImage, "EG_Unlock/E_QuantityBg")
    FORGE_VIEW_ELEMENT(eng::Text, E_QuantityText, "EG_Unlock/E_QuantityBg/E_Quantity")
    FORGE_VIEW_WIDGET(ESProgress, ESProgressViewComponent, ES_Progress, "EG_Unlock/ES_Progress")
    FORGE_VIEW_WIDGET(ESGuideFinger, ESGuideFingerViewComponent, ES_GuideFinger, "ES_GuideFinger")
};

class ESWarGrid final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESWarGrid, Entity)

    // The grid shown; none while unbound.
    Ref<BattleGrid> data;

    ESWarGridViewComponent* View() { return GetComponent<ESWarGridViewComponent>(); }
};

class ESWarGridSystem {
public:
    // The unlock buttons: advertisement, free, money.
    static void RegisterUIEvent(ESWarGrid* self);
    // A tap on the card calls `action` with the cell's grid and hides the cell's finger.
    static void RegisterGridUIEvent(ESWarGrid* self, std::function<void(BattleGrid*)> action);
    // A BattleGrid context is bound; then the bar starts at its progress and the cell is drawn.
    static void ShowWindow(ESWarGrid* self, Entity* contextData);
    static void InitProgress(ESWarGrid* self);
    static void Refresh(ESWarGrid* self);
    static void RefreshUnlockGuideFinger(ESWarGrid* self);
    static void OnAdUnlock(ESWarGrid* self);
    static void OnUnlock(ESWarGrid* self);
    static void OnMoneyUnlock(ESWarGrid* self);
    static void SetCountActive(ESWarGrid* self, bool active);
    static void SetBattlePowerActive(ESWarGrid* self, bool active);
    static void AddProgressInfo(ESWarGrid* self, const std::vector<ProgressAddInfo>& addInfos);
    static void HideWindow(ESWarGrid* self);
};

class ESBattleGridsViewComponent final : public Entity,
                                         public ViewBinding,
                                         public IAwake<eng::Node*>,
                                         public IDestroy {
    FORGE_ENTITY(ESBattleGridsViewComponent, Entity)
    FORGE_VIEW_WIDGET(ESWarGrid, ESWarGridViewComponent, ESWareHouseWarGrid1, "ES_WareHouse_WarGrid1")
    FORGE_VIEW_WIDGET(ESWarGrid, ESWarGridViewComponent, ESWareHouseWarGrid2, "ES_WareHouse_WarGrid2")
    FORGE_VIEW_WIDGET(ESWarGrid, ESWarGridViewComponent, ESWareHouseWarGrid3, "ES_WareHouse_WarGrid3")
    FORGE_VIEW_WIDGET(ESWarGrid, ESWarGridViewComponent, ESWareHouseWarGrid4, "ES_WareHouse_WarGrid4")
    FORGE_VIEW_WIDGET(ESWarGrid, ESWarGridViewComponent, ESWareHouseWarGrid5, "ES_WareHouse_WarGrid5")
};

class ESBattleGrids final : public Entity, public IAwake<> {
    FORGE_ENTITY(ESBattleGrids, Entity)

    // The five cells in layout order, filled by the first registration.
    std::vector<Ref<ESWarGrid>> esWarGridList;
    // Grid id -> the cell showing that grid, rebuilt by every show.
    CsDictionary<int32_t, Ref<ESWarGrid>> esWarGridDict;

    ESBattleGridsViewComponent* View() { return GetComponent<ESBattleGridsViewComponent>(); }
};

class ESBattleGridsSystem {
public:
    static void RegisterUIEvent(ESBattleGrids* self);
    // With the BattleGridComponent as context, cell i shows the i-th grid; grids past the cells get none.
    static void ShowWindow(ESBattleGrids* self, Entity* contextData);
    static ESWarGrid* Get(ESBattleGrids* self, int32_t configId);
    // The first bound cell whose grid holds a weapon.
    static ESWarGrid* GetNotEmpty(ESBattleGrids* self);
    static void HideWindow(ESBattleGrids* self);
};

class ESBattleGridsHelper {
public:
    // The battlefield's form: a cell whose grid holds no weapon is hidden; the others show their attack,
    // their count and their fill bar.
    static void RefreshInBattleField(ESBattleGrids* self);
    static void RefreshInBattleField(ESBattleGrids* self, int32_t configId);
    // The warehouse's form: attack shown, count and fill bar hidden.
    static void RefreshInWareHouse(ESBattleGrids* self);
    static void RefreshInWareHouse(ESBattleGrids* self, int32_t configId);
    // A "+1" over the cell, back to the cache when it has played; a popup the cache cannot make is logged.
    static CoTask<> ShowAddTip(Scene* scene, Ref<ESWarGrid> cell);
};

}  // namespace forge
