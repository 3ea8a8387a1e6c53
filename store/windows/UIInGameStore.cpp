#include "store/windows/UIInGameStore.h"

#include <optional>
#include <utility>

#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "game/views/ViewServices.h"
#include "live/model/LiveSaveComponents.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/CsFormat.h"
#include "store/StorePurchases.h"
#include "store/StoreTrades.h"
#include "game/save/PeriodicResetComponent.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/ui/ScrollRect.h"
#include "game/ui/UIMain.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/TextFormat.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/ContentUses.h"
#include "ui/view/UIWidgetHelper.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_USED_ADDRESS(kStoreGreenButton, "T_按钮_绿2");
FORGE_USED_ADDRESS(kStoreGreyButton, "T_按钮_绿2_灰色");
FORGE_USED_ADDRESS(kStoreDiamondRow, "ES_DiamonTradePurchaseItem");
FORGE_USED_ADDRESS(kStoreTimeWrapRow, "ES_TimeWrapPurchaseItem");
FORGE_USED_ADDRESS(kStoreProfitBoostRow, "ES_ProfitBoostPurchaseItem");
FORGE_USED_ADDRESS(kStoreHammerCoinRow, "ES_HammerCoinTradeItem");

FORGE_WINDOW_VIEW(UIInGameStoreViewComponent, UIInGameStore);
FORGE_WIDGET_VIEW(ESDiamonTradeAdItemViewComponent);
FORGE_WIDGET_VIEW(ESRemoveAdForDaysViewComponent);
FORGE_WIDGET_VIEW(ESPermanentlyAdRemoveViewComponent);
FORGE_WIDGET_VIEW(ESDiamonTradePurchaseItemViewComponent);
FORGE_TEMPLATE_VIEW(ESDiamonTradePurchaseItemViewComponent, "ES_DiamonTradePurchaseItem");
FORGE_WIDGET_VIEW(ESHammerCoinTradeItemViewComponent);
FORGE_TEMPLATE_VIEW(ESHammerCoinTradeItemViewComponent, "ES_HammerCoinTradeItem");
FORGE_WIDGET_VIEW(ESAutoForgeSlimeTradeAdItemViewComponent);
FORGE_WIDGET_VIEW(ESTimeWrapPurchaseItemViewComponent);
FORGE_TEMPLATE_VIEW(ESTimeWrapPurchaseItemViewComponent, "ES_TimeWrapPurchaseItem");
FORGE_WIDGET_VIEW(ESProfitBoostPurchaseItemViewComponent);
FORGE_TEMPLATE_VIEW(ESProfitBoostPurchaseItemViewComponent, "ES_ProfitBoostPurchaseItem");

FORGE_UI_WINDOW_HANDLER(UIInGameStoreEventHandler, UIInGameStore, "UI_InGameStore")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::PopUp; }
    void OnInitComponent(UIWindow* uiWindow) override {
        UIInGameStore* store = uiWindow->AddComponent<UIInGameStore>();
        store->AddComponent<UIInGameStoreViewComponent>();
        UIInGameStoreSystem::InitWindow(store);
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIInGameStoreSystem::RegisterUIEvent(uiWindow->GetComponent<UIInGameStore>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override {
        UIInGameStoreSystem::ShowWindow(uiWindow->GetComponent<UIInGameStore>()).StartDetached();
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

namespace {

using StoreExt = ViewBehaviourExtension;

void StoreSetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string StoreInt(int64_t v) { return std::to_string(v); }

// A row's picture, held for the row until it goes.
CoTask<std::shared_ptr<eng::Sprite>> StoreRowSprite(Ref<Entity> row, std::string path, std::string* held) {
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(row, row->Id, path);
    if (sprite && !row->IsDisposed() && held) {
        if (!held->empty() && *held != path) ViewServices::ReleaseSprite(row.get(), row->Id, *held);
        *held = path;
    }
    co_return sprite;
}

// The quit takes the scene down, and with it the reward window's wait, before the store's rows: a row whose
// reward wait ended that way does nothing more (the tables are gone by then).
bool StoreRowGone(const Entity* row) {
    if (!row || row->IsDisposed()) return true;
    const Scene* scene = SceneHelper::DomainScene(row);
    return !scene || scene->IsDisposed();
}

// The row's reward window: shown, taken, and its record let go.
CoTask<> StoreShowRowReward(Entity* row, Ref<UIRewardInfo> info) {
    Scene* scene = SceneHelper::DomainScene(row);
    if (!scene || !info) co_return;
    CoTask<> shown = UIRewardHelper::ShowReward(scene, info);
    co_await shown;
}

template <class Doc>
Ref<UIRewardInfo> StoreRewardInfo(Entity* owner, const Doc& doc) {
    Ref<UIRewardInfo> info = owner->AddChild<UIRewardInfo>();
    UIRewardInfoSystem::Set(info.get(), doc.RewardBigImageTemplatePath, doc.DescText);
    return info;
}

void StoreRewardLine(UIRewardInfo* info, UIRewardInfoItemType type, const std::string& text, int32_t fly) {
    UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(info), type, "", "", text, fly);
}

// A bought pack's reward window with its one line (`type`, `text`), held on the row while it shows; once it
// is taken, the row lets go of it. False when the row went meanwhile.
template <class Row, class Doc>
CoTask<bool> StoreShowPackReward(Ref<Row> row, const Doc& doc, UIRewardInfoItemType type, std::string text) {
    row->uiRewardInfo = StoreRewardInfo(row.get(), doc);
    StoreRewardLine(row->uiRewardInfo.get(), type, text, row->data->configId * 5);
    Ref<UIRewardInfo> info = row->uiRewardInfo;
    CoTask<> shown = StoreShowRowReward(row.get(), info);
    co_await shown;
    if (StoreRowGone(row.get())) co_return false;
    row->uiRewardInfo = nullptr;
    co_return true;
}

CoTask<> StoreNothing() { co_return; }

template <class Row, class ViewT>
Row* StoreAddTemplatedRow(UIInGameStore* self, eng::Node* group, const char* address) {
    AddressableContainerComponent* assets = ViewServices::Assets(self);
    eng::Node* node = assets && group ? AddressableContainerComponentSystem::Instantiate(assets, address, group) : nullptr;
    Row* row = self->AddChild<Row>();
    row->template AddComponent<ViewT>(node);
    return row;
}

// One row of the `address` template under `group` for each item of the store family `Family`, in the
// family's order, kept in `rows`.
template <class Family, class ViewT, class Row>
void StoreAddFamilyRows(UIInGameStore* self, eng::Node* group, const char* address, std::vector<Ref<Row>>& rows) {
    auto* family = InGameStoreHelper::FamilyOf<Family>(self);
    if (!family) return;
    for (auto* item : family->childDict) {
        Row* row = StoreAddTemplatedRow<Row, ViewT>(self, group, address);
        row->data = item;
        rows.emplace_back(row);
    }
}

constexpr float kStoreRowGap = 8.0f;

// Stacks the shown rows of the scroll content from the top, group by group, and gives each group (and the
// content) the height of what it holds; a row or a title keeps its own height.
float StoreStackRows(eng::Node& node) {
    const eng::RectData* shape = std::as_const(node).Rect();
    if (!shape) return 0.0f;
    if (node.Name().rfind("ES_", 0) == 0 || node.Name() == "Title") return shape->sizeDelta.y;
    float y = 0.0f;
    for (eng::Node* child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        const float height = StoreStackRows(*child);
        if (eng::RectData* rect = child->Rect()) {
            rect->anchorMin.y = rect->anchorMax.y = 1.0f;
            rect->pivot.y = 1.0f;
            rect->anchoredPosition.y = -y;
        }
        y += height + kStoreRowGap;
    }
    if (y > 0.0f) y -= kStoreRowGap;
    node.Rect()->sizeDelta.y = y;
    return y;
}

template <class Item>
Item* StoreItemAt(const std::vector<Item*>* items, size_t index) {
    return items && index < items->size() ? (*items)[index] : nullptr;
}

// The rare props: the box bound to its cell, the two bundles and the four products of the first table
// positions, each registered and shown once; then the counts of each bundle's two prop cells.
void StoreAddPropRows(UIInGameStore* self, UIInGameStoreViewComponent* view) {
    eng::Node* group = view->EG_RareProps();
    eng::Node* boxNode = nullptr;
    if (group)
        for (eng::Node* child : group->Children())
            if (child->Name() == "ES_RadomPropBox") boxNode = child;
    if (boxNode) {
        ESRadomPropBox* box = self->AddChild<ESRadomPropBox>().get();
        box->AddComponent<ESRadomPropBoxViewComponent>(boxNode);
        self->esRadomPropBox = box;
        ESRadomPropBoxSystem::RegisterUIEvent(box);
        ESRadomPropBoxSystem::ShowWindow(box, InGameStoreHelper::PropBoxByIndex(self, 0));
    }
    auto* bundles = InGameStoreHelper::FamilyOf<StorePropComboBundleComponent>(self);
    ESPropsBag* bags[] = {view->ESPropsBag45(), view->ESPropsBag120()};
    for (size_t i = 0; i < 2; ++i) {
        if (!bags[i]) continue;
        self->esPropsBags.emplace_back(bags[i]);
        ESPropsBagSystem::RegisterUIEvent(bags[i]);
        ESPropsBagSystem::ShowWindow(bags[i], StoreItemAt(bundles ? &bundles->childDict : nullptr, i));
        const auto& rewards = GameTables().TbStorePropComboBundle.Get(static_cast<int32_t>(i) + 1).Rewards;
        ESPropsBagViewComponent* bagView = bags[i]->View();
        ESBoxProps* cells[] = {bagView ? bagView->ESBoxProps1() : nullptr, bagView ? bagView->ESBoxProps2() : nullptr};
        for (size_t c = 0; c < 2; ++c) {
            ESBoxPropsViewComponent* cellView = cells[c] ? cells[c]->View() : nullptr;
            if (cellView && c < rewards.size()) StoreSetText(cellView->E_PropCountText(), StoreInt(rewards[c].Count));
        }
    }
    auto* products = InGameStoreHelper::FamilyOf<StorePropProductComponent>(self);
    ESPropsItem* items[] = {view->ESPropsItem(), view->ESPropsItem1(), view->ESPropsItem2(), view->ESPropsItem3()};
    for (size_t i = 0; i < 4; ++i) {
        if (!items[i]) continue;
        self->esPropsItems.emplace_back(items[i]);
        ESPropsItemSystem::RegisterUIEvent(items[i]);
        ESPropsItemSystem::ShowWindow(items[i], StoreItemAt(products ? &products->childDict : nullptr, i));
    }
}

bool StoreAdsRemoved(Entity* any) {
    Scene* scene = SceneHelper::DomainScene(any);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

}  // namespace

std::string StorePriceText(float price) { return CsFormat("${0}", price); }

std::string ESDiamonTradePurchaseItem::PurchaseProductId() {
    return data ? GameTables().TbDiamondPurchase.Get(data->configId).ProductId : std::string();
}
std::string ESHammerCoinTradeItem::PurchaseProductId() {
    return data ? GameTables().TbHammerCoinPurchase.Get(data->configId).ProductId : std::string();
}
std::string ESAutoForgeSlimeTradeAdItem::PurchaseProductId() {
    return data ? GameTables().TbDailyForgePurchase.Get(data->configId).ProductId : std::string();
}

FORGE_DESTROY_SYSTEM(ESDiamonTradePurchaseItemStoreDestroy, ESDiamonTradePurchaseItem) {
    if (!self->spriteHeld.empty()) ViewServices::ReleaseSprite(self, self->Id, self->spriteHeld);
}
FORGE_DESTROY_SYSTEM(ESHammerCoinTradeItemStoreDestroy, ESHammerCoinTradeItem) {
    if (!self->spriteHeld.empty()) ViewServices::ReleaseSprite(self, self->Id, self->spriteHeld);
}
// The free-diamond row loads its button's face for its own id each time it is drawn; a new row comes with
// every opening of the store, so the row gives both faces back when it goes.
FORGE_DESTROY_SYSTEM(ESDiamonTradeAdItemStoreDestroy, ESDiamonTradeAdItem) {
    ViewServices::ReleaseSprite(self, self->Id, kStoreGreenButton);
    ViewServices::ReleaseSprite(self, self->Id, kStoreGreyButton);
}

// --- the window --------------------------------------------------------------------------------------------

void UIInGameStoreSystem::InitWindow(UIInGameStore* self) {
    UIInGameStoreViewComponent* view = self->View();
    if (!view) return;
    StoreAddFamilyRows<DiamondTradeComponent, ESDiamonTradePurchaseItemViewComponent>(
        self, view->EG_DiamondTradeGroup(), kStoreDiamondRow, self->esDiamonTradePurchaseItemList);
    StoreAddFamilyRows<TimeWrapComponent, ESTimeWrapPurchaseItemViewComponent>(
        self, view->EG_TimeWrapGroup(), kStoreTimeWrapRow, self->esTimeWrapPurchaseItemList);
    StoreAddFamilyRows<ProfitBoostComponent, ESProfitBoostPurchaseItemViewComponent>(
        self, view->EG_ProfitBoostGroup(), kStoreProfitBoostRow, self->esProfitBoostPurchaseItemList);
    StoreAddPropRows(self, view);
    StoreAddFamilyRows<HammerCoinTradeComponent, ESHammerCoinTradeItemViewComponent>(
        self, view->EG_ForgeCoinGroup(), kStoreHammerCoinRow, self->esHammerCoinTradeItemList);
}

void UIInGameStoreSystem::RegisterUIEvent(UIInGameStore* self) {
    UIInGameStoreViewComponent* view = self->View();
    if (!view) return;
    for (auto& row : self->esDiamonTradePurchaseItemList) ESDiamonTradePurchaseItemSystem::RegisterUIEvent(row.get());
    for (auto& row : self->esTimeWrapPurchaseItemList) ESTimeWrapPurchaseItemSystem::RegisterUIEvent(row.get());
    for (auto& row : self->esProfitBoostPurchaseItemList) ESProfitBoostPurchaseItemSystem::RegisterUIEvent(row.get());
    for (auto& row : self->esHammerCoinTradeItemList) ESHammerCoinTradeItemSystem::RegisterUIEvent(row.get());
    if (eng::Button* close = view->E_CloseButtonButton()) close->onClick.AddListener(WhileAlive(self, OnClose));
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
    if (ESDiamonTradeAdItem* free = view->ESDiamonTradeAdItem()) ESDiamonTradeAdItemSystem::RegisterUIEvent(free);
    if (ESAutoForgeSlimeTradeAdItem* autoForge = view->ESAutoForgeSlimeTradeAdItem())
        ESAutoForgeSlimeTradeAdItemSystem::RegisterUIEvent(autoForge);
    if (ESRemoveAdForDays* days = view->ESRemoveAdForDays()) ESRemoveAdForDaysSystem::RegisterUIEvent(days);
    if (ESPermanentlyAdRemove* forever = view->ESPermanentlyAdRemove()) ESPermanentlyAdRemoveSystem::RegisterUIEvent(forever);
}

CoTask<> UIInGameStoreSystem::ShowWindow(UIInGameStore* self) {
    Ref<UIInGameStore> keep = self;
    UIInGameStoreViewComponent* view = self->View();
    if (!view) co_return;
    CameraHelper::SetCanMove(self, false);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
    for (auto& row : self->esDiamonTradePurchaseItemList) ESDiamonTradePurchaseItemSystem::Refresh(row.get()).StartDetached();
    for (auto& row : self->esTimeWrapPurchaseItemList) ESTimeWrapPurchaseItemSystem::ShowWindow(row.get());
    for (auto& row : self->esProfitBoostPurchaseItemList) ESProfitBoostPurchaseItemSystem::ShowWindow(row.get());
    for (auto& row : self->esHammerCoinTradeItemList) ESHammerCoinTradeItemSystem::Refresh(row.get()).StartDetached();
    if (ESPermanentlyAdRemove* forever = view->ESPermanentlyAdRemove()) ESPermanentlyAdRemoveSystem::ShowWindow(forever);
    if (ESRemoveAdForDays* days = view->ESRemoveAdForDays()) ESRemoveAdForDaysSystem::ShowWindow(days);
    if (ESAutoForgeSlimeTradeAdItem* autoForge = view->ESAutoForgeSlimeTradeAdItem())
        ESAutoForgeSlimeTradeAdItemSystem::ShowWindow(autoForge);
    if (ESDiamonTradeAdItem* free = view->ESDiamonTradeAdItem()) {
        CoTask<> drawn = ESDiamonTradeAdItemSystem::Refresh(free);
        co_await drawn;
    }
    if (keep->IsDisposed()) co_return;
    Refresh(keep.get());
}

void UIInGameStoreSystem::Refresh(UIInGameStore* self) {
    UIInGameStoreViewComponent* view = self->View();
    RemoveAllAdsPermanentlyComponent* forever = InGameStoreHelper::RemovePermanently(self);
    if (!view) return;
    StoreExt::SetActiveEx(view->EG_RemoveAds(), !(forever && forever->hasPurchased));
    if (eng::Node* content = view->E_Content()) StoreStackRows(*content);
}

void UIInGameStoreSystem::OnClose(UIInGameStore* self) {
    UIInGameStoreViewComponent* view = self->View();
    if (ESRemoveAdForDays* days = view ? view->ESRemoveAdForDays() : nullptr) ESRemoveAdForDaysSystem::OnHide(days);
    CameraHelper::SetCanMove(self, true);
    Scene* scene = SceneHelper::DomainScene(self);
    if (UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr) UIComponentSystem::CloseWindow<UIInGameStore>(ui);
}

UIInGameStore* UIInGameStoreSystem::Loaded(Scene* scene) {
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    return ui ? UIComponentSystem::GetWindow<UIInGameStore>(ui) : nullptr;
}

void UIInGameStoreSystem::RefreshPropBox(Scene* scene) {
    UIInGameStore* store = Loaded(scene);
    if (ESRadomPropBox* box = store ? store->esRadomPropBox.get() : nullptr; box && !box->IsDisposed())
        ESRadomPropBoxSystem::Refresh(box);
}

// The rare props close the list, so the store opens at its bottom to show them.
constexpr float kStorePropsScroll = 0.0f;

CoTask<> UIInGameStoreSystemHerlper::ToProp(Entity* entity) {
    if (!entity || entity->IsDisposed()) co_return;
    try {
        Scene* scene = SceneHelper::DomainScene(entity);
        UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
        if (!ui) co_return;
        CoTask<> shown = UIComponentSystem::ShowWindow<UIInGameStore>(ui);
        co_await shown;
        UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
        UIInGameStoreViewComponent* view = store ? store->View() : nullptr;
        // The rows are stacked first, so that the list knows its height before it scrolls.
        if (view) UIInGameStoreSystem::Refresh(store);
        eng::Node* list = view ? view->E_ScrollView() : nullptr;
        if (auto* scroll = list ? list->Get<eng::ScrollRect>() : nullptr) scroll->SetVerticalNormalizedPosition(kStorePropsScroll);
    } catch (const std::exception& e) {
        eng::EngineLogError(CsFormat("UIInGameStoreSystemHerlper: {0}", std::string(e.what())));
    }
}

// --- free diamonds for an ad ---------------------------------------------------------------------------------

void ESDiamonTradeAdItemSystem::RegisterUIEvent(ESDiamonTradeAdItem* self) {
    ESDiamonTradeAdItemViewComponent* view = self->View();
    if (eng::Button* button = view ? view->E_AdButtonButton() : nullptr)
        button->onClick.AddListener(WhileAlive(self, OnDiamonTradeAdItem));
}

CoTask<> ESDiamonTradeAdItemSystem::Refresh(ESDiamonTradeAdItem* self) {
    Ref<ESDiamonTradeAdItem> keep = self;
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(self);
    DiamondTradeAdItem* item = trade ? trade->diamondTradeAdItem : nullptr;
    ESDiamonTradeAdItemViewComponent* view = self->View();
    if (!item || !view) co_return;
    StoreExt::SetActive(view->E_AdImageImage(), !StoreAdsRemoved(self));
    const store::DocDiamondAd& doc = GameTables().TbDiamondAd.Get(item->configId);
    StoreSetText(view->E_RewardText(), StoreInt(doc.RewardValue));
    const bool can = DiamondTradeAdItemSystem::CanClaimReward(item);
    std::shared_ptr<eng::Sprite> face =
        co_await ViewServices::LoadSprite(Ref<Entity>(keep.get()), keep->Id, can ? kStoreGreenButton : kStoreGreyButton);
    if (keep->IsDisposed() || !(view = keep->View())) co_return;
    if (face) {
        if (eng::Image* image = view->E_AdButtonImage()) image->sprite = std::move(face);
    }
    trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(keep.get());
    item = trade ? trade->diamondTradeAdItem : nullptr;
    if (item)
        StoreSetText(view->E_AdBtnTextText(), FormatUtil::TwoVarSplash(StoreInt(item->claimedRewardTimes),
                                                                       StoreInt(GameTables().TbDiamondAd.Get(item->configId).MaxTimes)));
}

namespace {

// The claim and its reward window, through the store model: the row (a window's) may be gone by the time an
// ad pays, and the claim is the player's all the same.
CoTask<> StoreFreeDiamondsPaid(Ref<Scene> scene, int64_t rowId) {
    if (scene->IsDisposed()) co_return;
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene.get());
    DiamondTradeAdItem* item = trade ? trade->diamondTradeAdItem : nullptr;
    if (!item || !DiamondTradeAdItemSystem::CanClaimReward(item)) co_return;
    const store::DocDiamondAd& doc = GameTables().TbDiamondAd.Get(item->configId);
    // The reward window's record lives with the row while there is one, else with the scene.
    Ref<ESDiamonTradeAdItem> row = FindLive<ESDiamonTradeAdItem>(rowId);
    Entity* owner = row ? static_cast<Entity*>(row.get()) : scene.get();
    Ref<UIRewardInfo> info = StoreRewardInfo(owner, doc);
    StoreRewardLine(info.get(), UIRewardInfoItemType::Type2, StoreInt(doc.RewardValue), 0);
    // The claim comes first: the window shows only what was granted.
    if (!DiamondTradeAdItemSystem::ClaimeReward(item)) {
        info->Dispose();
        co_return;
    }
    ++StorePurchases::RunCounters().freeDiamondClaims;
    CoTask<> shown = StoreShowRowReward(owner, info);
    co_await shown;
    if (row && !StoreRowGone(row.get())) ESDiamonTradeAdItemSystem::Refresh(row.get()).StartDetached();
}

}  // namespace

void ESDiamonTradeAdItemSystem::OnDiamonTradeAdItem(ESDiamonTradeAdItem* self) {
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(self);
    DiamondTradeAdItem* item = trade ? trade->diamondTradeAdItem : nullptr;
    if (!item || !DiamondTradeAdItemSystem::CanClaimReward(item)) return;
    Scene* scene = SceneHelper::DomainScene(self);
    if (!scene) return;
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(scene), AdType::DiamondTradeAdItemReward,
        [sceneId = scene->InstanceId(), rowId = self->InstanceId()] {
            if (Scene* live = FindLive<Scene>(sceneId))
                StoreFreeDiamondsPaid(Ref<Scene>(live), rowId).StartDetached();
        },
        nullptr, true);
}

// --- diamond packs -------------------------------------------------------------------------------------------

void ESDiamonTradePurchaseItemSystem::RegisterUIEvent(ESDiamonTradePurchaseItem* self) {
    ESDiamonTradePurchaseItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_PurchaseItemButtonButton() : nullptr, self,
                                     [](ESDiamonTradePurchaseItem* row) {
                                         return UIIAPWaitSystem::Purchase(row, row->PurchaseProductId());
                                     });
}

CoTask<> ESDiamonTradePurchaseItemSystem::Refresh(ESDiamonTradePurchaseItem* self) {
    Ref<ESDiamonTradePurchaseItem> keep = self;
    ESDiamonTradePurchaseItemViewComponent* view = self->View();
    if (!view || !self->data) co_return;
    const bool first = self->data->isFirsetPurchase;
    StoreExt::SetActive(view->E_FirstTimeRewardText(), first);
    StoreExt::SetActive(view->E_RewardText(), !first);
    const store::DocDiamondPurchase& doc = GameTables().TbDiamondPurchase.Get(self->data->configId);
    std::shared_ptr<eng::Sprite> picture = co_await StoreRowSprite(Ref<Entity>(keep.get()), doc.ImagePath, &keep->spriteHeld);
    if (keep->IsDisposed() || !picture || !keep->data || !(view = keep->View())) co_return;
    if (eng::Image* image = view->E_ImageImage()) image->sprite = std::move(picture);
    StoreSetText(view->E_PurchaseItemBtnTextText(), StorePriceText(doc.Price));
    StoreSetText(view->E_FirstTimeRewardText(), StoreInt(DiamondTradePurchaseItemSystem::GetFirstTimeRewardValue(keep->data.get())));
    const std::string plain = StoreInt(DiamondTradePurchaseItemSystem::GetOriginRewardValue(keep->data.get()));
    StoreSetText(view->E_FirstTimeOriginRewardText(), plain);
    StoreSetText(view->E_RewardText(), plain);
}

CoTask<> ESDiamonTradePurchaseItemSystem::PurchaseSuccess(ESDiamonTradePurchaseItem* self) {
    Ref<ESDiamonTradePurchaseItem> keep = self;
    if (!self->data) co_return;
    const store::DocDiamondPurchase& doc = GameTables().TbDiamondPurchase.Get(self->data->configId);
    CoTask<bool> shown =
        StoreShowPackReward(keep, doc, UIRewardInfoItemType::Type2,
                            StoreInt(DiamondTradePurchaseItemSystem::GetRewardValue(self->data.get())));
    if (co_await shown) Refresh(keep.get()).StartDetached();
}

// --- hammer-coin packs ---------------------------------------------------------------------------------------

void ESHammerCoinTradeItemSystem::RegisterUIEvent(ESHammerCoinTradeItem* self) {
    ESHammerCoinTradeItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(
        view ? view->E_BuyButtonButton() : nullptr, self,
        [](ESHammerCoinTradeItem* row) { return UIIAPWaitSystem::Purchase(row, row->PurchaseProductId()); });
}

CoTask<> ESHammerCoinTradeItemSystem::Refresh(ESHammerCoinTradeItem* self) {
    Ref<ESHammerCoinTradeItem> keep = self;
    if (!self->View() || !self->data) co_return;
    const store::DocHammerCoinPurchase& doc = GameTables().TbHammerCoinPurchase.Get(self->data->configId);
    std::shared_ptr<eng::Sprite> picture = co_await StoreRowSprite(Ref<Entity>(keep.get()), doc.ImagePath, &keep->spriteHeld);
    ESHammerCoinTradeItemViewComponent* view = keep->IsDisposed() ? nullptr : keep->View();
    if (!view || !picture || !keep->data) co_return;
    if (eng::Image* image = view->E_ImageImage()) image->sprite = std::move(picture);
    StoreSetText(view->E_MoneyTextText(), StorePriceText(doc.Price));
    StoreSetText(view->E_RewardText(), StoreInt(doc.RewardValue));
}

CoTask<> ESHammerCoinTradeItemSystem::PurchaseSuccess(ESHammerCoinTradeItem* self) {
    Ref<ESHammerCoinTradeItem> keep = self;
    if (!self->data) co_return;
    const store::DocHammerCoinPurchase& doc = GameTables().TbHammerCoinPurchase.Get(self->data->configId);
    CoTask<bool> shown =
        StoreShowPackReward(keep, doc, UIRewardInfoItemType::Type4,
                            StoreInt(HammerCoinTradePurchaseItemSystem::GetRewardValue(self->data.get())));
    if (co_await shown) Refresh(keep.get()).StartDetached();
}

// --- the auto-forge product ----------------------------------------------------------------------------------

void ESAutoForgeSlimeTradeAdItemSystem::RegisterUIEvent(ESAutoForgeSlimeTradeAdItem* self) {
    ESAutoForgeSlimeTradeAdItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_BuyButtonButton() : nullptr, self,
                                     [](ESAutoForgeSlimeTradeAdItem* row) {
                                         return UIIAPWaitSystem::Purchase(row, row->PurchaseProductId());
                                     });
}

void ESAutoForgeSlimeTradeAdItemSystem::ShowWindow(ESAutoForgeSlimeTradeAdItem* self) {
    self->data = InGameStoreHelper::FamilyOf<AutoForgeTradeComponent>(self);
    Refresh(self);
}

void ESAutoForgeSlimeTradeAdItemSystem::Refresh(ESAutoForgeSlimeTradeAdItem* self) {
    ESAutoForgeSlimeTradeAdItemViewComponent* view = self->View();
    eng::Node* root = view ? view->uiTransform.Get() : nullptr;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* daily = scene ? scene->GetComponent<DailyForgingComponent>() : nullptr;
    auto* feature = daily ? daily->GetComponent<FeatureComponent>() : nullptr;
    const bool open = feature && feature->unlock;
    if (!self->data || self->data->hasPurchase || !open) {
        StoreExt::SetActiveEx(root, false);
        return;
    }
    StoreExt::SetActiveEx(root, true);
    StoreSetText(view->E_MoneyTextText(), StorePriceText(GameTables().TbDailyForgePurchase.Get(self->data->configId).Price));
}

CoTask<> ESAutoForgeSlimeTradeAdItemSystem::PurchaseSuccess(ESAutoForgeSlimeTradeAdItem* self) {
    Ref<ESAutoForgeSlimeTradeAdItem> keep = self;
    if (!self->data) co_return;
    const store::DocDailyForgePurchase& doc = GameTables().TbDailyForgePurchase.Get(self->data->configId);
    CoTask<bool> shown =
        StoreShowPackReward(keep, doc, UIRewardInfoItemType::Type5, StoreInt(doc.RewardValue));
    if (!co_await shown) co_return;
    Refresh(keep.get());
    // Bought for good, the row is gone from the list: the rows below it move up.
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(SceneHelper::DomainScene(keep.get())))
        UIInGameStoreSystem::Refresh(store);
}

// --- time warps and profit boosts, paid in diamonds ------------------------------------------------------------

void ESTimeWrapPurchaseItemSystem::RegisterUIEvent(ESTimeWrapPurchaseItem* self) {
    ESTimeWrapPurchaseItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_PurchaseItemButtonButton() : nullptr, self,
                                     OnPurchaseItem);
}

void ESTimeWrapPurchaseItemSystem::ShowWindow(ESTimeWrapPurchaseItem* self) {
    ESTimeWrapPurchaseItemViewComponent* view = self->View();
    if (!view || !self->data) return;
    const store::DocTimeWrap& doc = GameTables().TbTimeWrap.Get(self->data->configId);
    StoreSetText(view->E_RewardText(), NumberUnitConversion::ToUnit(TimeWrapPurchaseItemSystem::GetRewardValue(self->data.get()), 1000));
    StoreSetText(view->E_TimeTextText(), TimeFormat::OneUnitFormat(doc.RewardValue).value_or(""));
    StoreSetText(view->E_PurchaseItemBtnTextText(), TextFieldHelper::GetGemFormat(StoreInt(doc.Price)));
}

CoTask<> ESTimeWrapPurchaseItemSystem::OnPurchaseItem(ESTimeWrapPurchaseItem* self) {
    Ref<ESTimeWrapPurchaseItem> keep = self;
    if (!self->data || !TimeWrapPurchaseItemSystem::CanPurchase(self->data.get())) co_return;
    const store::DocTimeWrap& doc = GameTables().TbTimeWrap.Get(self->data->configId);
    Ref<UIRewardInfo> info = StoreRewardInfo(self, doc);
    StoreRewardLine(info.get(), UIRewardInfoItemType::Type3,
                    NumberUnitConversion::ToUnit(TimeWrapPurchaseItemSystem::GetRewardValue(self->data.get()), 1000),
                    self->data->configId * 10);
    if (!TimeWrapPurchaseItemSystem::Purchase(self->data.get())) {
        info->Dispose();
        co_return;
    }
    ++StorePurchases::RunCounters().timeWarpsBought;
    CoTask<> shown = StoreShowRowReward(self, info);
    co_await shown;
}

void ESProfitBoostPurchaseItemSystem::RegisterUIEvent(ESProfitBoostPurchaseItem* self) {
    ESProfitBoostPurchaseItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_PurchaseItemButtonButton() : nullptr, self,
                                     OnPurchaseItem);
}

void ESProfitBoostPurchaseItemSystem::ShowWindow(ESProfitBoostPurchaseItem* self) {
    ESProfitBoostPurchaseItemViewComponent* view = self->View();
    if (!view || !self->data) return;
    const store::DocProfitBoost& doc = GameTables().TbProfitBoost.Get(self->data->configId);
    StoreSetText(view->E_PurchaseItemBtnTextText(), StoreInt(doc.Price));
    StoreSetText(view->E_RewardText(), TimeFormat::OneUnitFormat(doc.RewardValue).value_or(""));
}

CoTask<> ESProfitBoostPurchaseItemSystem::OnPurchaseItem(ESProfitBoostPurchaseItem* self) {
    Ref<ESProfitBoostPurchaseItem> keep = self;
    if (!self->data || !ProfitBoostPurchaseItemSystem::CanPurchase(self->data.get())) co_return;
    const store::DocProfitBoost& doc = GameTables().TbProfitBoost.Get(self->data->configId);
    Ref<UIRewardInfo> info = StoreRewardInfo(self, doc);
    if (!ProfitBoostPurchaseItemSystem::Purchase(self->data.get())) {
        info->Dispose();
        co_return;
    }
    ++StorePurchases::RunCounters().profitBoostsBought;
    CoTask<> shown = StoreShowRowReward(self, info);
    co_await shown;
}

// --- ad removal ---------------------------------------------------------------------------------------------

std::string ESRemoveAdForDays::PurchaseProductId() { return GameTables().TbRemoveAd.Get(1).ProductId; }
std::string ESPermanentlyAdRemove::PurchaseProductId() { return GameTables().TbRemoveAd.Get(2).ProductId; }

FORGE_UPDATE_SYSTEM(ESRemoveAdForDaysUpdateSystem, ESRemoveAdForDays) {
    if (self->isShow) ESRemoveAdForDaysSystem::Refresh(self);
}

void ESRemoveAdForDaysSystem::RegisterUIEvent(ESRemoveAdForDays* self) {
    ESRemoveAdForDaysViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(
        view ? view->E_RemoveAdForDayButtonButton() : nullptr, self, [](ESRemoveAdForDays* row) -> CoTask<> {
            RemoveAllAdsForDaysComponent* days = InGameStoreHelper::RemoveForDays(row);
            if (!days || !RemoveAllAdsForDaysComponentSystem::CanPurchase(days)) return StoreNothing();
            return UIIAPWaitSystem::Purchase(row, row->PurchaseProductId());
        });
}

void ESRemoveAdForDaysSystem::ShowWindow(ESRemoveAdForDays* self) {
    self->isShow = true;
    Refresh(self);
}

void ESRemoveAdForDaysSystem::Refresh(ESRemoveAdForDays* self) {
    ESRemoveAdForDaysViewComponent* view = self->View();
    RemoveAllAdsForDaysComponent* days = InGameStoreHelper::RemoveForDays(self);
    if (!view || !days) return;
    const bool running = RemoveAllAdsForDaysComponentSystem::HasActionTime(days);
    StoreExt::SetActiveEx(view->EG_RemoveAdCountDown(), running);
    if (running) StoreSetText(view->E_RemoveAdCountDownTextText(), TimeFormat::DayHourMinuteUnitFormatThree(days->actionRestTime / 1000));
}

void ESPermanentlyAdRemoveSystem::RegisterUIEvent(ESPermanentlyAdRemove* self) {
    ESPermanentlyAdRemoveViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(
        view ? view->E_PermanentlyRemoveButtonButton() : nullptr, self,
        [](ESPermanentlyAdRemove* row) -> CoTask<> {
            RemoveAllAdsPermanentlyComponent* forever = InGameStoreHelper::RemovePermanently(row);
            if (!forever || !RemoveAllAdsPermanentlyComponentSystem::CanPurchase(forever))
                return StoreNothing();
            return UIIAPWaitSystem::Purchase(row, row->PurchaseProductId());
        });
}

void ESPermanentlyAdRemoveSystem::ShowWindow(ESPermanentlyAdRemove* self) {
    ESPermanentlyAdRemoveViewComponent* view = self->View();
    RemoveAllAdsPermanentlyComponent* forever = InGameStoreHelper::RemovePermanently(self);
    if (view && forever)
        StoreSetText(view->E_PermanentlyRemoveReward1TextText(),
                     StoreInt(RemoveAllAdsPermanentlyComponentSystem::GetRewardOneAmount(forever)));
}

// --- opening, refreshing, success displays ---------------------------------------------------------------------

FORGE_EVENT(OpenInGameStoreEventShowStore, SceneType::Client, OpenInGameStoreEvent) {
    if (UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr) {
        if (!UIComponentSystem::IsWindowInVisible<UIInGameStore>(ui)) UIComponentSystem::ShowWindow<UIInGameStore>(ui).StartDetached();
    }
    co_return;
}

FORGE_EVENT(DiamondPrePurchaseEventUIShow, SceneType::Client, DiamondPrePurchaseEvent) {
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(scene)) {
        for (auto& row : store->esDiamonTradePurchaseItemList) {
            if (row && row->data && row->data->configId == a.configId) {
                ESDiamonTradePurchaseItemSystem::PurchaseSuccess(row.get()).StartDetached();
                break;
            }
        }
    }
    co_return;
}

FORGE_EVENT(HammerCoinPrePurchaseEventUIShow, SceneType::Client, HammerCoinPrePurchaseEvent) {
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(scene)) {
        for (auto& row : store->esHammerCoinTradeItemList) {
            if (row && row->data && row->data->configId == a.configId) {
                ESHammerCoinTradeItemSystem::PurchaseSuccess(row.get()).StartDetached();
                break;
            }
        }
    }
    co_return;
}

FORGE_EVENT(AutoForgePurchaseEventUIShow, SceneType::Client, AutoForgePurchaseEvent) {
    UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
    ESAutoForgeSlimeTradeAdItem* row = store && store->View() ? store->View()->ESAutoForgeSlimeTradeAdItem() : nullptr;
    if (row && row->data && row->data->configId == a.configId) ESAutoForgeSlimeTradeAdItemSystem::PurchaseSuccess(row).StartDetached();
    co_return;
}

namespace {

template <void (*Fn)(ESCurrency*)>
void StoreBarRefresh(Scene* scene) {
    UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
    if (ESCurrency* bar = store && store->View() ? store->View()->ESCurrency() : nullptr) Fn(bar);
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventUIInGameStoreRefresh, SceneType::Client, MoneyRefreshEvent) {
    StoreBarRefresh<&ESCurrencySystem::RefreshMoney>(scene);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIInGameStoreRefresh, SceneType::Client, DiamondRefreshEvent) {
    StoreBarRefresh<&ESCurrencySystem::RefreshDiamond>(scene);
    co_return;
}

FORGE_EVENT(HammerCoinRefreshEventUIInGameStoreRefresh, SceneType::Client, HammerCoinRefreshEvent) {
    if (auto* wallet = scene ? scene->GetComponent<PlayerInfoComponent>() : nullptr)
        UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(UnlockFeatureComponentSystem::Flags(scene), wallet->hammerCoin);
    StoreBarRefresh<&ESCurrencySystem::RefreshHammerCoin>(scene);
    co_return;
}

FORGE_EVENT(DiamondTradeAdItemDailyTimesRefreshEventUIStoreRefresh, SceneType::Client, DiamondTradeAdItemDailyTimesRefreshEvent) {
    UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
    if (ESDiamonTradeAdItem* row = store && store->View() ? store->View()->ESDiamonTradeAdItem() : nullptr)
        ESDiamonTradeAdItemSystem::Refresh(row).StartDetached();
    co_return;
}

FORGE_EVENT(RemoveAllAdsPermanentlyPurchaseEventUIShow, SceneType::Client, RemoveAllAdsPermanentlyPurchaseEvent) {
    if (RemoveAllAdsPermanentlyComponent* forever = InGameStoreHelper::RemovePermanently(scene))
        UIRewardHelper::PermanentlyAdRemovePurchaseSuccess(scene, GameTables().TbRemoveAd.Get(2),
                                                           RemoveAllAdsPermanentlyComponentSystem::GetRewardOneAmount(forever));
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(scene)) UIInGameStoreSystem::Refresh(store);
    co_return;
}

FORGE_EVENT(RemoveAdAllEventUIStoreRefresh, SceneType::Client, RemoveAdAllEvent) {
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(scene)) UIInGameStoreSystem::Refresh(store);
    UIInGameStoreSystem::RefreshPropBox(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventUIStoreRefresh, SceneType::Client, EnableAdAllEvent) {
    if (UIInGameStore* store = UIInGameStoreSystem::Loaded(scene)) UIInGameStoreSystem::Refresh(store);
    UIInGameStoreSystem::RefreshPropBox(scene);
    co_return;
}

FORGE_EVENT(StorePropBoxCdFinishEventUIRefresh, SceneType::Client, StorePropBoxCdFinishEvent) {
    UIInGameStoreSystem::RefreshPropBox(scene);
    co_return;
}

// After the box's openings were reset (the model's own handler runs first: its class name sorts first).
FORGE_EVENT(DailyMidnightResetEventUIStorePropBoxRefresh, SceneType::Client, DailyMidnightResetEvent) {
    UIInGameStoreSystem::RefreshPropBox(scene);
    co_return;
}

FORGE_EVENT(RemoveAllAdsForDaysPurchaseEventUIShow, SceneType::Client, RemoveAllAdsForDaysPurchaseEvent) {
    UIRewardHelper::RemoveAdForDaysPurchaseSuccess(scene, GameTables().TbRemoveAd.Get(1));
    UIInGameStore* store = UIInGameStoreSystem::Loaded(scene);
    if (ESRemoveAdForDays* days = store && store->View() ? store->View()->ESRemoveAdForDays() : nullptr)
        ESRemoveAdForDaysSystem::Refresh(days);
    co_return;
}

}  // namespace forge
