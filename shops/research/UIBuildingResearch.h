#pragma once
// The upgrade windows of the village's three buildings, one design: a row per research type showing the
// type's current node (shops/model/BuildingResearch.h) with its icon, name and description, and a live buy
// button with its diamond cost when it can be bought, a grey one when it cannot, or the maxed mark once the
// type's line is complete. A purchase redraws every row from the tree. Each building's panel opens its
// window from its upgrade button (OpenBuildingResearchWindow); a tap on the backdrop closes it.
//
// BuildingResearchWindow<Window> holds the design once; the classes below name it for each building.

#include <cstdint>

#include "game/ui/ESCurrency.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "shops/model/BuildingResearch.h"
#include "ui/scroll/LoopVerticalScrollView.h"
#include "ui/scroll/ScrollViewHelper.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class Scene;

// The elements of a window and of a row, the same in all three.
#define FORGE_BUILDING_RESEARCH_WINDOW_ELEMENTS_                         \
    FORGE_VIEW_ELEMENT(eng::Button, E_MaskButton, "E_Mask")              \
    FORGE_VIEW_ELEMENT(eng::Image, E_BgImage, "E_Bg")                    \
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "E_Bg/E_Title")           \
    FORGE_VIEW_ELEMENT(LoopVerticalScrollView, E_LoopVerticalScrollView, \
                       "E_Bg/Page/E_LoopVerticalScrollView")             \
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "ES_Currency")

#define FORGE_BUILDING_RESEARCH_ROW_ELEMENTS_                                                       \
    FORGE_VIEW_ELEMENT(eng::Image, E_PanelImage, "E_Panel")                                         \
    FORGE_VIEW_ELEMENT(eng::Image, E_IconImage, "E_Panel/E_Icon")                                   \
    FORGE_VIEW_ELEMENT(eng::Text, E_ResearchNameText, "E_Panel/MiddleArea/E_ResearchName")          \
    FORGE_VIEW_ELEMENT(eng::Text, E_ResearchDescText, "E_Panel/MiddleArea/E_ResearchDesc")          \
    FORGE_VIEW_ELEMENT(eng::Button, E_UpgradeButtonButton, "E_Panel/E_UpgradeButton")               \
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "E_Panel/E_UpgradeButton/E_GemValue")             \
    FORGE_VIEW_ELEMENT(eng::Image, E_UpgradeGrayButtonImage, "E_Panel/E_UpgradeGrayButton")         \
    FORGE_VIEW_ELEMENT(eng::Text, E_GemGrayValueText, "E_Panel/E_UpgradeGrayButton/E_GemGrayValue") \
    FORGE_VIEW_ELEMENT(eng::Text, E_MaxTextText, "E_Panel/E_MaxText")

// --- the weapon shop -------------------------------------------------------------------------------------

class UIWeaponShopResearchViewComponent final : public Entity,
                                                public ViewBinding,
                                                public IAwake<>,
                                                public IDestroy {
    FORGE_ENTITY(UIWeaponShopResearchViewComponent, Entity)
    FORGE_BUILDING_RESEARCH_WINDOW_ELEMENTS_
};

class Scroll_Item_WeaponShopResearchInfo final : public Entity,
                                                 public IUIScrollItem<Scroll_Item_WeaponShopResearchInfo>,
                                                 public IDestroy {
    FORGE_ENTITY(Scroll_Item_WeaponShopResearchInfo, Entity)
    FORGE_BUILDING_RESEARCH_ROW_ELEMENTS_
};

class UIWeaponShopResearch final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIWeaponShopResearch, Entity)
    // Row index → row, while the window shows.
    ScrollItemMap<Scroll_Item_WeaponShopResearchInfo> scrollItems;
    UIWeaponShopResearchViewComponent* View() { return GetComponent<UIWeaponShopResearchViewComponent>(); }
};

// --- the tavern ------------------------------------------------------------------------------------------

class UITavernResearchViewComponent final : public Entity,
                                            public ViewBinding,
                                            public IAwake<>,
                                            public IDestroy {
    FORGE_ENTITY(UITavernResearchViewComponent, Entity)
    FORGE_BUILDING_RESEARCH_WINDOW_ELEMENTS_
};

class Scroll_Item_TavernResearchInfo final : public Entity,
                                             public IUIScrollItem<Scroll_Item_TavernResearchInfo>,
                                             public IDestroy {
    FORGE_ENTITY(Scroll_Item_TavernResearchInfo, Entity)
    FORGE_BUILDING_RESEARCH_ROW_ELEMENTS_
};

class UITavernResearch final : public Entity, public IAwake<> {
    FORGE_ENTITY(UITavernResearch, Entity)
    ScrollItemMap<Scroll_Item_TavernResearchInfo> scrollItems;
    UITavernResearchViewComponent* View() { return GetComponent<UITavernResearchViewComponent>(); }
};

// --- the repair shop -------------------------------------------------------------------------------------

class UIRepairShopResearchViewComponent final : public Entity,
                                                public ViewBinding,
                                                public IAwake<>,
                                                public IDestroy {
    FORGE_ENTITY(UIRepairShopResearchViewComponent, Entity)
    FORGE_BUILDING_RESEARCH_WINDOW_ELEMENTS_
};

class Scroll_Item_RepairShopResearchInfo final : public Entity,
                                                 public IUIScrollItem<Scroll_Item_RepairShopResearchInfo>,
                                                 public IDestroy {
    FORGE_ENTITY(Scroll_Item_RepairShopResearchInfo, Entity)
    FORGE_BUILDING_RESEARCH_ROW_ELEMENTS_
};

class UIRepairShopResearch final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIRepairShopResearch, Entity)
    ScrollItemMap<Scroll_Item_RepairShopResearchInfo> scrollItemRepairShopResearchInfos;
    UIRepairShopResearchViewComponent* View() { return GetComponent<UIRepairShopResearchViewComponent>(); }
};

#undef FORGE_BUILDING_RESEARCH_WINDOW_ELEMENTS_
#undef FORGE_BUILDING_RESEARCH_ROW_ELEMENTS_

// The window's logic, the same for the three windows (defined for them in UIBuildingResearch.cpp).
template <class Window>
class BuildingResearchWindow {
public:
    static void RegisterUIEvent(Window* self);
    // Stops the camera's touch panning, shows the currency bar and draws the rows.
    static void ShowWindow(Window* self);
    // Disposes every row and gives the list's cells back.
    static void OnHideWindow(Window* self);
    // Hides the window and lets the camera pan again.
    static void OnClose(Window* self);
    // One row per current node of the tree, in the tree's order.
    static void RefreshItems(Window* self);
    static void RenderCell(Window* self, int index, eng::Node* cell);
};

using UIWeaponShopResearchSystem = BuildingResearchWindow<UIWeaponShopResearch>;
using UITavernResearchSystem = BuildingResearchWindow<UITavernResearch>;
using UIRepairShopResearchSystem = BuildingResearchWindow<UIRepairShopResearch>;

// Opens a building's upgrade window on the scene's window manager, without waiting for it (the panels'
// upgrade buttons).
template <class Window>
void OpenBuildingResearchWindow(Entity* from);

}  // namespace forge
