/*
 * Splits each row of the store into three parts: an entity that holds the row's state, a view
 * component that binds named nodes of the window's node tree, and a system class of static
 * functions that act on the entity. The window entity is split the same way. It reaches some rows
 * through widgets bound at fixed paths and others through lists that hold as many rows as the
 * model calls for. Real-money rows carry a product id and are handled in two halves, the tap and
 * the later grant, so what the second half needs has to outlive the first. Rows paid in diamonds
 * have no product id and handle the purchase in one coroutine.
 */
#pragma once
// The in-game store window: one scrolling pop-up with the currency bar on top and a row per trade of the
// store model (store/model/InGameStoreComponent.h): the two ad removals, the free diamonds for an ad, the
// diamond packs, the time warps and profit boosts paid in diamonds, the hammer-coin packs and the
// auto-forge product, and last the rare props (StorePropRows.h). It is built from the model each time it
// opens and unloaded when the player closes it.
//
// A real-money row's tap shows the purchase wait window and then asks the store (UIIAPWaitSystem::Purchase);
// the grant comes through the store's purchase events, and the row that sold the pack shows the reward
// window when the model announces the grant (DiamondPrePurchaseEvent and its kin).

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/ESCurrency.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "store/model/InGameStoreComponent.h"
#include "store/windows/StorePropRows.h"
#include "store/windows/UIIAPWait.h"
#include "ui/reward/UIReward.h"
#include "ui/view/ViewBinding.h"

namespace forge {

// --- rows --------------------------------------------------------------------------------------------------

class ESDiamonTradeAdItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    // The row's view is awakened with a node, and its paths are relative to that node, so they
    // stay short and know nothing of where the row sits in the window. E_AdButton is bound twice
    // on purpose, once as Button for the tap and once as Image for its look; renaming that node
    // breaks both, and the two bindings below it as well.
    FORGE_ENTITY(ESDiamonTradeAdItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText, "E_Reward")
    FORGE_VIEW_ELEMENT(eng::Button, E_AdButtonButton, "E_AdButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdButtonImage, "E_AdButton")
    FORGE_VIEW_ELEMENT(eng::Image, E_AdImageImage, "E_AdButton/Layout/E_AdImage")
    FORGE_VIEW_ELEMENT(eng::Text, E_AdBtnTextText, "E_AdButton/Layout/E_AdBtnText")
};

// The free diamonds for an ad; reads the model at each use.
class ESDiamonTradeAdItem final : public Entity, public IDestroy {
    // Unlike the pack rows, this one has no data field, so there is no stored record that could go
    // stale between two draws.
    FORGE_ENTITY(ESDiamonTradeAdItem, Entity)
    ESDiamonTradeAdItemViewComponent* View() { return GetComponent<ESDiamonTradeAdItemViewComponent>(); }
};

class ESDiamonTradePurchaseItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    // The original-reward text is bound as a child of the first-time text, so moving or renaming
    // E_FirstTimeReward breaks both bindings.
    FORGE_ENTITY(ESDiamonTradePurchaseItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText, "E_Reward")
    FORGE_VIEW_ELEMENT(eng::Text, E_FirstTimeRewardText, "E_FirstTimeReward")
    FORGE_VIEW_ELEMENT(eng::Text, E_FirstTimeOriginRewardText, "E_FirstTimeReward/E_FirstTimeOriginReward")
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Image")
    FORGE_VIEW_ELEMENT(eng::Button, E_PurchaseItemButtonButton, "E_PurchaseItemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_PurchaseItemBtnTextText, "E_PurchaseItemButton/E_PurchaseItemBtnText")
};

// The row is its own purchase context: it implements IPurchaseContext, so the purchase flow can
// ask the row itself which product was tapped, with no separate request object to keep in step
// with the row.
class ESDiamonTradePurchaseItem final : public Entity, public IPurchaseContext, public IDestroy {
    FORGE_ENTITY(ESDiamonTradePurchaseItem, Entity)
    Ref<DiamondTradePurchaseItem> data;
    // Kept on the row rather than in a local because the tap and PurchaseSuccess are separate
    // calls, and PurchaseSuccess receives nothing but the row.
    Ref<UIRewardInfo> uiRewardInfo;
    // A string, not an image pointer. Of the real-money rows, the two with this field also
    // implement IDestroy, while the auto-forge row has neither; keep the two together when adding
    // a row that holds a sprite.
    std::string spriteHeld;
    // Returned by value, so the caller owns its copy and can keep it after the row is gone.
    std::string PurchaseProductId() override;
    // Looks the component up on each call instead of caching a pointer, and passes on whatever
    // GetComponent returns. The view component must therefore have been added before any code uses
    // the result.
    ESDiamonTradePurchaseItemViewComponent* View() { return GetComponent<ESDiamonTradePurchaseItemViewComponent>(); }
};

class ESHammerCoinTradeItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESHammerCoinTradeItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText, "E_Reward")
    FORGE_VIEW_ELEMENT(eng::Image, E_ImageImage, "E_Image")
    FORGE_VIEW_ELEMENT(eng::Button, E_BuyButtonButton, "E_BuyButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText, "E_BuyButton/E_MoneyText")
};

// Built on the same pattern as the diamond pack row, but its view has no first-time texts, so
// there is one reward text to fill whatever the player bought before.
class ESHammerCoinTradeItem final : public Entity, public IPurchaseContext, public IDestroy {
    FORGE_ENTITY(ESHammerCoinTradeItem, Entity)
    Ref<HammerCoinTradePurchaseItem> data;
    Ref<UIRewardInfo> uiRewardInfo;
    std::string spriteHeld;
    std::string PurchaseProductId() override;
    ESHammerCoinTradeItemViewComponent* View() { return GetComponent<ESHammerCoinTradeItemViewComponent>(); }
};

class ESAutoForgeSlimeTradeAdItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESAutoForgeSlimeTradeAdItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_BuyButtonButton, "E_BuyButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyTextText, "E_BuyButton/E_MoneyText")
};

// There is one such row, bound at a fixed path in the window's view, so its data is the model's
// trade component itself and not an entry of a list. It binds no image and needs no cleanup
// interface.
class ESAutoForgeSlimeTradeAdItem final : public Entity, public IPurchaseContext {
    FORGE_ENTITY(ESAutoForgeSlimeTradeAdItem, Entity)
    Ref<AutoForgeTradeComponent> data;
    Ref<UIRewardInfo> uiRewardInfo;
    std::string PurchaseProductId() override;
    ESAutoForgeSlimeTradeAdItemViewComponent* View() { return GetComponent<ESAutoForgeSlimeTradeAdItemViewComponent>(); }
};

class ESTimeWrapPurchaseItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESTimeWrapPurchaseItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText, "E_Reward")
    FORGE_VIEW_ELEMENT(eng::Text, E_TimeTextText, "E_TimeText")
    FORGE_VIEW_ELEMENT(eng::Button, E_PurchaseItemButtonButton, "E_PurchaseItemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_PurchaseItemBtnTextText, "E_PurchaseItemButton/E_PurchaseItemBtnText")
};

// Paid in diamonds, so it is no IPurchaseContext, has no product id and keeps no reward info
// between calls; OnPurchaseItem covers the purchase from the tap on.
class ESTimeWrapPurchaseItem final : public Entity {
    FORGE_ENTITY(ESTimeWrapPurchaseItem, Entity)
    Ref<TimeWrapPurchaseItem> data;
    ESTimeWrapPurchaseItemViewComponent* View() { return GetComponent<ESTimeWrapPurchaseItemViewComponent>(); }
};

class ESProfitBoostPurchaseItemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESProfitBoostPurchaseItemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_RewardText, "E_Reward")
    FORGE_VIEW_ELEMENT(eng::Button, E_PurchaseItemButtonButton, "E_PurchaseItemButton")
    FORGE_VIEW_ELEMENT(eng::Text, E_PurchaseItemBtnTextText, "E_PurchaseItemButton/E_PurchaseItemBtnText")
};

// Same shape as the time warp row, without a time text in its view.
class ESProfitBoostPurchaseItem final : public Entity {
    FORGE_ENTITY(ESProfitBoostPurchaseItem, Entity)
    Ref<ProfitBoostPurchaseItem> data;
    ESProfitBoostPurchaseItemViewComponent* View() { return GetComponent<ESProfitBoostPurchaseItemViewComponent>(); }
};

class ESRemoveAdForDaysViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    // Paths must match node names letter for letter, including the space and brackets in "Image
    // (1)". The countdown text lies under the countdown node, while the button lies under Bg,
    // outside that branch, so the two can be shown or hidden independently.
    FORGE_ENTITY(ESRemoveAdForDaysViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, EG_RemoveAdCountDown, "EG_RemoveAdCountDown")
    FORGE_VIEW_ELEMENT(eng::Text, E_RemoveAdCountDownTextText, "EG_RemoveAdCountDown/Image (1)/E_RemoveAdCountDownText")
    FORGE_VIEW_ELEMENT(eng::Button, E_RemoveAdForDayButtonButton, "Bg/E_RemoveAdForDayButton")
};

// Ads removed for a number of days; the countdown of a running removal redraws every frame while shown.
class ESRemoveAdForDays final : public Entity, public IPurchaseContext, public IUpdate {
    // The one entity here that implements IUpdate. Its flag starts false, so a freshly created row
    // counts as not shown.
    FORGE_ENTITY(ESRemoveAdForDays, Entity)
    bool isShow = false;
    // The row stores no product record, unlike the pack rows, so the id cannot be read from a data
    // field and has to come from outside the row.
    std::string PurchaseProductId() override;
    ESRemoveAdForDaysViewComponent* View() { return GetComponent<ESRemoveAdForDaysViewComponent>(); }
};

class ESPermanentlyAdRemoveViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESPermanentlyAdRemoveViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Text, E_PermanentlyRemoveReward1TextText,
                       "Image (3)/PermanentlyRemoveReward1/E_PermanentlyRemoveReward1Text")
    FORGE_VIEW_ELEMENT(eng::Button, E_PermanentlyRemoveButtonButton, "E_PermanentlyRemoveButton")
};

// Holds no state of its own: no flag, no data and no per-frame update, since a permanent removal
// has no countdown to redraw.
class ESPermanentlyAdRemove final : public Entity, public IPurchaseContext {
    FORGE_ENTITY(ESPermanentlyAdRemove, Entity)
    std::string PurchaseProductId() override;
    ESPermanentlyAdRemoveViewComponent* View() { return GetComponent<ESPermanentlyAdRemoveViewComponent>(); }
};

// Neither ad-removal system declares a PurchaseSuccess, and neither row has a reward info field,
// in contrast to the diamond, hammer-coin and auto-forge rows.
class ESRemoveAdForDaysSystem {
public:
    static void RegisterUIEvent(ESRemoveAdForDays* self);
    static void ShowWindow(ESRemoveAdForDays* self);
    // Clears the flag and nothing else: the nodes, the button handler and the entity stay as they
    // are, so the row can be shown again without being rebuilt. The pointer is used directly and
    // must not be null.
    static void OnHide(ESRemoveAdForDays* self) { self->isShow = false; }
    static void Refresh(ESRemoveAdForDays* self);
};

class ESPermanentlyAdRemoveSystem {
public:
    static void RegisterUIEvent(ESPermanentlyAdRemove* self);
    static void ShowWindow(ESPermanentlyAdRemove* self);
};

// --- the window --------------------------------------------------------------------------------------------

class UIInGameStoreViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
    // This view is awakened without a node and its paths start at the window's top level, so each
    // row path spells out the scroll view and content. The two bags share one type and the four
    // prop items another; only the path tells them apart. The ad row and the auto-forge row are
    // fixed children inside the diamond and forge-coin groups, so code that emptied such a group
    // to rebuild its rows would remove them too.
    FORGE_ENTITY(UIInGameStoreViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Node, E_ScrollView, "E_ScrollView")
    FORGE_VIEW_ELEMENT(eng::Node, E_Content, "E_ScrollView/Viewport/Content")
    FORGE_VIEW_ELEMENT(eng::Node, EG_RemoveAds, "E_ScrollView/Viewport/Content/EG_RemoveAds")
    FORGE_VIEW_WIDGET(ESRemoveAdForDays, ESRemoveAdForDaysViewComponent, ESRemoveAdForDays,
                      "E_ScrollView/Viewport/Content/EG_RemoveAds/ES_RemoveAdForDays")
    FORGE_VIEW_WIDGET(ESPermanentlyAdRemove, ESPermanentlyAdRemoveViewComponent, ESPermanentlyAdRemove,
                      "E_ScrollView/Viewport/Content/EG_RemoveAds/ES_PermanentlyAdRemove")
    FORGE_VIEW_ELEMENT(eng::Node, EG_RareProps, "E_ScrollView/Viewport/Content/EG_RareProps")
    FORGE_VIEW_WIDGET(ESPropsBag, ESPropsBagViewComponent, ESPropsBag45, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsBag45")
    FORGE_VIEW_WIDGET(ESPropsBag, ESPropsBagViewComponent, ESPropsBag120, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsBag120")
    FORGE_VIEW_WIDGET(ESPropsItem, ESPropsItemViewComponent, ESPropsItem, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsItem")
    FORGE_VIEW_WIDGET(ESPropsItem, ESPropsItemViewComponent, ESPropsItem1, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsItem1")
    FORGE_VIEW_WIDGET(ESPropsItem, ESPropsItemViewComponent, ESPropsItem2, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsItem2")
    FORGE_VIEW_WIDGET(ESPropsItem, ESPropsItemViewComponent, ESPropsItem3, "E_ScrollView/Viewport/Content/EG_RareProps/ES_PropsItem3")
    FORGE_VIEW_ELEMENT(eng::Node, EG_DiamondTradeGroup, "E_ScrollView/Viewport/Content/DiamondTrade/EG_DiamondTradeGroup")
    FORGE_VIEW_WIDGET(ESDiamonTradeAdItem, ESDiamonTradeAdItemViewComponent, ESDiamonTradeAdItem,
                      "E_ScrollView/Viewport/Content/DiamondTrade/EG_DiamondTradeGroup/ES_DiamonTradeAdItem")
    FORGE_VIEW_ELEMENT(eng::Node, EG_TimeWrapGroup, "E_ScrollView/Viewport/Content/TimeWrap/EG_TimeWrapGroup")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ProfitBoostGroup, "E_ScrollView/Viewport/Content/ProfitBoost/EG_ProfitBoostGroup")
    FORGE_VIEW_ELEMENT(eng::Node, EG_ForgeCoinGroup, "E_ScrollView/Viewport/Content/ForgeCoin/EG_ForgeCoinGroup")
    FORGE_VIEW_WIDGET(ESAutoForgeSlimeTradeAdItem, ESAutoForgeSlimeTradeAdItemViewComponent, ESAutoForgeSlimeTradeAdItem,
                      "E_ScrollView/Viewport/Content/ForgeCoin/EG_ForgeCoinGroup/ES_AutoForgeSlimeTradeAdItem")
    FORGE_VIEW_ELEMENT(eng::Button, E_CloseButtonButton, "E_CloseButton")
    FORGE_VIEW_WIDGET(ESCurrency, ESCurrencyViewComponent, ESCurrency, "ES_Currency")
};

class UIInGameStore final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIInGameStore, Entity)
    Ref<ESRadomPropBox> esRadomPropBox;
    // The view also binds two bags and four prop items by name, so these rows can be reached both
    // ways; a change to the set of bound widgets has to be matched where these lists are filled.
    std::vector<Ref<ESPropsBag>> esPropsBags;
    std::vector<Ref<ESPropsItem>> esPropsItems;
    // The rows of this list and the next three have no named widget in the view, so the lists are
    // how the window finds them again after InitWindow, for instance to redraw them.
    std::vector<Ref<ESDiamonTradePurchaseItem>> esDiamonTradePurchaseItemList;
    std::vector<Ref<ESTimeWrapPurchaseItem>> esTimeWrapPurchaseItemList;
    std::vector<Ref<ESProfitBoostPurchaseItem>> esProfitBoostPurchaseItemList;
    std::vector<Ref<ESHammerCoinTradeItem>> esHammerCoinTradeItemList;
    UIInGameStoreViewComponent* View() { return GetComponent<UIInGameStoreViewComponent>(); }
};

class UIInGameStoreSystem {
public:
    // Builds the rows from the store model, once per loading of the window.
    static void InitWindow(UIInGameStore* self);
    static void RegisterUIEvent(UIInGameStore* self);
    // A coroutine, unlike InitWindow and Refresh, so it can suspend before the window is fully
    // drawn; a caller that needs the finished window has to await it.
    static CoTask<> ShowWindow(UIInGameStore* self);
    // The ad-removal group shows until ads are bought off for good.
    static void Refresh(UIInGameStore* self);
    // The close button: the window is hidden and unloaded with its rows.
    static void OnClose(UIInGameStore* self);
    // The store window while it is loaded; none otherwise.
    static UIInGameStore* Loaded(Scene* scene);
    // Redraws the free prop box row while the window is loaded.
    static void RefreshPropBox(Scene* scene);
};

class UIInGameStoreSystemHerlper {
public:
    // Opens the store and scrolls it to its props (started without waiting); nothing for a missing or
    // disposed entity.
    static CoTask<> ToProp(Entity* entity);
};

class ESDiamonTradeAdItemSystem {
public:
    static void RegisterUIEvent(ESDiamonTradeAdItem* self);
    static CoTask<> Refresh(ESDiamonTradeAdItem* self);
    // Returns void, so the caller has nothing to await and cannot learn from this call whether the
    // ad was watched through.
    static void OnDiamonTradeAdItem(ESDiamonTradeAdItem* self);
};

class ESDiamonTradePurchaseItemSystem {
public:
    static void RegisterUIEvent(ESDiamonTradePurchaseItem* self);
    // Takes a raw pointer, which does not keep the row alive. Closing the window unloads its rows,
    // and that can happen while this coroutine is suspended, so code after an await must not take
    // the row for granted.
    static CoTask<> Refresh(ESDiamonTradePurchaseItem* self);
    // Gets only the row, so the pack and the reward to show have to be found through the row's
    // fields or the model.
    static CoTask<> PurchaseSuccess(ESDiamonTradePurchaseItem* self);
};

class ESHammerCoinTradeItemSystem {
public:
    static void RegisterUIEvent(ESHammerCoinTradeItem* self);
    // A coroutine like the diamond pack's Refresh; both rows have an image to fill besides their
    // texts.
    static CoTask<> Refresh(ESHammerCoinTradeItem* self);
    static CoTask<> PurchaseSuccess(ESHammerCoinTradeItem* self);
};

class ESAutoForgeSlimeTradeAdItemSystem {
public:
    static void RegisterUIEvent(ESAutoForgeSlimeTradeAdItem* self);
    static void ShowWindow(ESAutoForgeSlimeTradeAdItem* self);
    // A plain function, where the diamond and hammer-coin rows use a coroutine: this row's view
    // has just a button and a price text, with no image.
    static void Refresh(ESAutoForgeSlimeTradeAdItem* self);
    static CoTask<> PurchaseSuccess(ESAutoForgeSlimeTradeAdItem* self);
};

class ESTimeWrapPurchaseItemSystem {
public:
    static void RegisterUIEvent(ESTimeWrapPurchaseItem* self);
    static void ShowWindow(ESTimeWrapPurchaseItem* self);
    // Being a coroutine, it can still be suspended when the player taps again, so a second tap may
    // arrive before the first has finished.
    static CoTask<> OnPurchaseItem(ESTimeWrapPurchaseItem* self);
};

class ESProfitBoostPurchaseItemSystem {
public:
    static void RegisterUIEvent(ESProfitBoostPurchaseItem* self);
    static void ShowWindow(ESProfitBoostPurchaseItem* self);
    // Follows the same single-step pattern as the time warp row: with no store event to wait for,
    // there is no separate success function.
    static CoTask<> OnPurchaseItem(ESProfitBoostPurchaseItem* self);
};

// The store's price text: "$" and the price in at most seven significant digits.
std::string StorePriceText(float price);

}  // namespace forge
