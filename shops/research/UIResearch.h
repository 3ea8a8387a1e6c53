#pragma once
// The research window: the current world's offered research (the at most five cheapest items still locked)
// with icon, name, description and price, each bought for its money or diamond price; when the cheapest
// offered item is out of reach in its own currency and the diamond offer is open, a panel below offers that
// item for its fixed diamond price. The main screen's research button opens it; a tap on the backdrop
// closes it.

#include <cstdint>

#include "game/model/WorldComponent.h"
#include "game/ui/ESCurrency.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "shops/model/ResearchComponent.h"
#include "ui/scroll/LoopVerticalScrollView.h"
#include "ui/scroll/ScrollViewHelper.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class UIResearchViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIResearchViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_MaskButton, "E_Mask")
    FORGE_VIEW_ELEMENT(eng::Text, E_TitleText, "E_Bg/E_Title")
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyRedDotImage, "E_Bg/Page/E_MoneyPageButton/E_MoneyRedDot")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyRedDotTextText, "E_Bg/Page/E_MoneyPageButton/E_MoneyRedDot/E_MoneyRedDotText")
    FORGE_VIEW_ELEMENT(LoopVerticalScrollView, E_LoopVerticalScrollView, "E_Bg/Page/E_LoopVerticalScrollView")
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageForAdImage, "E_Bg/E_ImageForAd")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "ES_Currency")
};

// One row: a list cell, or the diamond offer's panel.
class Scroll_Item_ResearchInfo final : public Entity, public IUIScrollItem<Scroll_Item_ResearchInfo>, public IDestroy {
    FORGE_ENTITY(Scroll_Item_ResearchInfo, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_ResearchIconImage, "E_Panel/E_ResearchIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_ResearchNameText, "E_Panel/MiddleArea/E_ResearchName")
    FORGE_VIEW_ELEMENT(eng::Text, E_ResearchDescText, "E_Panel/MiddleArea/E_ResearchDesc")
    FORGE_VIEW_ELEMENT(eng::Button, E_UpgradeButtonButton, "E_Panel/E_UpgradeButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_UpgradeButtonImage, "E_Panel/E_UpgradeButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyIconImage, "E_Panel/E_UpgradeButton/E_MoneyIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_UpgradeTextText, "E_Panel/E_UpgradeButton/E_UpgradeText")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdIconImage, "E_Panel/E_UpgradeButton/E_AdIcon")
    FORGE_VIEW_ELEMENT(eng::Image, E_GemImage, "E_Panel/E_UpgradeButton/E_Gem")
    FORGE_VIEW_ELEMENT(eng::Text, E_GemValueText, "E_Panel/E_UpgradeButton/E_GemValue")
};

class UIResearch final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIResearch, Entity)

    // One row per offered item, while the window shows.
    ScrollItemMap<Scroll_Item_ResearchInfo> scrollItemResearchInfos;
    // The diamond offer's row; it stays while the window is loaded.
    Ref<Scroll_Item_ResearchInfo> itemResearchInfoForAd;
    // The world shown: the current world when the window opened.
    Ref<World> world;
    ResearchPageType currentPageType = ResearchPageType::One;
    // When a purchase here last rebuilt the rows (the frame clock's unscaled seconds), or below 0 before
    // any: for a moment after, a tap buys nothing (see kSettleSeconds).
    double purchasedAt = -1;

    // A purchase moves the next item under the finger (and into the diamond offer): the second tap of a
    // double tap, this soon after, would buy an item its player has not seen.
    static constexpr double kSettleSeconds = 0.15;

    UIResearchViewComponent* View() { return GetComponent<UIResearchViewComponent>(); }
};

class UIResearchSystem {
public:
    static void RegisterUIEvent(UIResearch* self);
    static void ShowWindow(UIResearch* self, Entity* contextData);
    static void OnHideWindow(UIResearch* self);
    // Hides the window and lets the camera pan again.
    static void OnClose(UIResearch* self);
    static ResearchPage* GetCurrentPage(UIResearch* self);
    static void RenderCell(UIResearch* self, int index, eng::Node* cell);
    // Rebuilds the offer, the rows and the diamond offer.
    static void RefreshItems(UIResearch* self);
    static void RefreshRedDot(UIResearch* self);
    static void RefreshResearchAdButton(UIResearch* self, bool flag);
};

class Scroll_Item_ResearchInfoSystem {
public:
    // Fills a list row with the item at `index` of the offer (once its icon has loaded).
    static void RefreshInScrollView(Scroll_Item_ResearchInfo* self, int index);
    static void RefreshCost(Scroll_Item_ResearchInfo* self, Research* research);
    // Fills the diamond offer's row with `research`.
    static void RefreshGem(Scroll_Item_ResearchInfo* self, Research* research);
};

}  // namespace forge
