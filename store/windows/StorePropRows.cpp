/*
 * Draws the store's prop rows and passes their taps on. Each ShowWindow keeps the model object it
 * is given and redraws from its config record; a null argument redraws the object already held.
 * Pictures load in coroutines that may outlast their row, so the code after each load first checks
 * that the row is still there. Purchases go to UIIAPWaitSystem with the row's product id, while
 * the free box is opened through PropBoxOpen, either after an ad or directly when ads are removed.
 */
#include "store/windows/StorePropRows.h"

#include <utility>

#include "game/model/GameTables.h"
#include "game/model/TimeFormat.h"
#include "game/views/ViewServices.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/TimeHelper.h"
#include "store/StorePurchases.h"
#include "store/StoreTrades.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/helper/TextFormat.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/UIWidgetHelper.h"

namespace forge {

FORGE_WIDGET_VIEW(ESBoxPropsViewComponent);
FORGE_WIDGET_VIEW(ESPropsBagViewComponent);
FORGE_WIDGET_VIEW(ESPropsItemViewComponent);
FORGE_WIDGET_VIEW(ESRadomPropBoxViewComponent);

namespace {

// Accepts a null text, so a layout element that is not there costs only its label.
void PropRowText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// A picture for the row, held until the row goes (or the next picture replaces it); none when it failed
// or the row went while it loaded.
CoTask<std::shared_ptr<eng::Sprite>> PropRowSprite(Ref<Entity> row, std::string path, std::string* held) {
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(row, row->Id, path);
    // This check has to come before `held` is used, because `held` points at a field of the row
    // itself.
    if (!sprite || row->IsDisposed()) co_return nullptr;
    // The old picture is released only after the new one has loaded, so a failed load leaves the
    // row with the picture it had. An equal path means the picture is still in use, so it is not
    // released.
    if (!held->empty() && *held != path) ViewServices::ReleaseSprite(row.get(), row->Id, *held);
    *held = path;
    co_return sprite;
}

// An empty path means no picture was ever held. A template because the row types share the
// spriteHeld field by name and not through a base class.
template <class Row>
void PropRowReleaseSprite(Row* self) {
    if (!self->spriteHeld.empty()) ViewServices::ReleaseSprite(self, self->Id, self->spriteHeld);
}

// Without a scene or an ad component, ads count as not removed, so the box row offers its ad
// buttons and not the free ones.
bool PropRowAdsRemoved(Entity* any) {
    Scene* scene = SceneHelper::DomainScene(any);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

}  // namespace

FORGE_DESTROY_SYSTEM(ESBoxPropsStoreDestroy, ESBoxProps) {
    PropRowReleaseSprite(self);
    self->hasData = false;
}
FORGE_DESTROY_SYSTEM(ESPropsBagStoreDestroy, ESPropsBag) { PropRowReleaseSprite(self); }
FORGE_DESTROY_SYSTEM(ESPropsItemStoreDestroy, ESPropsItem) { PropRowReleaseSprite(self); }

// Empty while no bundle is set; OnPurchaseItem returns before asking in that case.
std::string ESPropsBag::PurchaseProductId() {
    return data ? GameTables().TbStorePropComboBundle.Get(data->configId).ProductId : std::string();
}
std::string ESPropsItem::PurchaseProductId() {
    return data ? GameTables().TbStorePropProduct.Get(data->configId).ProductId : std::string();
}

// --- prize cell ----------------------------------------------------------------------------------------------

namespace {

// The null sprite covers both a failed load and a cell that has gone, so the view is only asked
// for on a live cell.
CoTask<> PropCellPicture(Ref<ESBoxProps> cell, std::string path) {
    std::shared_ptr<eng::Sprite> sprite = co_await PropRowSprite(Ref<Entity>(cell.get()), path, &cell->spriteHeld);
    ESBoxPropsViewComponent* view = sprite ? cell->View() : nullptr;
    if (eng::Image* image = view ? view->E_PropImgImage() : nullptr) image->sprite = std::move(sprite);
}

}  // namespace

// Copies the prize into the cell. The picture loads on its own, so the count and the chance do not
// depend on it.
void ESBoxPropsSystem::Refresh(ESBoxProps* self, const DocRewardProbability& data) {
    if (!self) return;
    self->data = data;
    self->hasData = true;
    PropCellPicture(Ref<ESBoxProps>(self), data.Reward.Image).StartDetached();
    if (ESBoxPropsViewComponent* view = self->View()) {
        PropRowText(view->E_PropCountText(), std::to_string(data.Reward.Count));
        PropRowText(view->E_PropChanceText(), TextFormat::GetPercentage(static_cast<float>(data.Probability)));
    }
}

// --- bundle --------------------------------------------------------------------------------------------------

void ESPropsBagSystem::RegisterUIEvent(ESPropsBag* self) {
    ESPropsBagViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_PropsBagButtonButton() : nullptr, self, OnPurchaseItem);
}

namespace {

// Takes the record by value so that it stays valid through the wait. The price is written after
// the picture: if the load fails, both keep what they showed before.
CoTask<> PropBagPicture(Ref<ESPropsBag> bag, store::DocStorePropComboBundle doc) {
    std::shared_ptr<eng::Sprite> sprite = co_await PropRowSprite(Ref<Entity>(bag.get()), doc.Image, &bag->spriteHeld);
    ESPropsBagViewComponent* view = sprite ? bag->View() : nullptr;
    if (!view) co_return;
    if (eng::Image* image = view->E_PropsBagImgImage()) image->sprite = std::move(sprite);
    PropRowText(view->E_PriceTextText(), TextFormat::GetCurrency(doc.Price));
}

}  // namespace

// With no bundle given and none held, nothing is drawn. The discount is written at once, and the
// price follows when PropBagPicture has its sprite.
void ESPropsBagSystem::ShowWindow(ESPropsBag* self, StorePropComboBundle* bundle) {
    if (bundle) self->data = bundle;
    ESPropsBagViewComponent* view = self->View();
    if (!self->data || !view) return;
    const store::DocStorePropComboBundle& doc = GameTables().TbStorePropComboBundle.Get(self->data->configId);
    PropRowText(view->E_DiscountNumText(), TextFormat::GetPercentage(static_cast<float>(doc.Discount)));
    PropBagPicture(Ref<ESPropsBag>(self), doc).StartDetached();
}

// Only hands the product id to the purchase flow and waits for it to end; nothing is granted or
// redrawn here.
CoTask<> ESPropsBagSystem::OnPurchaseItem(ESPropsBag* self) {
    if (!self->data) co_return;
    CoTask<> bought = UIIAPWaitSystem::Purchase(self, self->PurchaseProductId());
    co_await bought;
}

// --- product -------------------------------------------------------------------------------------------------

void ESPropsItemSystem::RegisterUIEvent(ESPropsItem* self) {
    ESPropsItemViewComponent* view = self->View();
    UIWidgetHelper::AddListenerAsync(view ? view->E_BuyButtonButton() : nullptr, self, OnPurchaseItem);
}

// Keeps the product already held when given null, as the bundle row does. The redraw is detached,
// so the caller does not wait for the picture.
void ESPropsItemSystem::ShowWindow(ESPropsItem* self, StorePropProduct* product) {
    if (product) self->data = product;
    if (self->data) Refresh(self).StartDetached();
}

// Works in two stages: the count is written at once, then the picture, price and discount together
// after the load.
CoTask<> ESPropsItemSystem::Refresh(ESPropsItem* self) {
    Ref<ESPropsItem> keep = self;
    ESPropsItemViewComponent* view = self->View();
    if (!view || !self->data) co_return;
    // A copy and not a reference, because the price and the discount are read from it after the
    // wait.
    const store::DocStorePropProduct doc = GameTables().TbStorePropProduct.Get(self->data->configId);
    // The row has room for one count, so only the first reward is shown; a product without rewards
    // leaves the text as it was.
    if (!doc.Rewards.empty()) PropRowText(view->E_CountTextText(), std::to_string(doc.Rewards.front().Count));
    std::shared_ptr<eng::Sprite> sprite = co_await PropRowSprite(Ref<Entity>(keep.get()), doc.Image, &keep->spriteHeld);
    // The view is fetched again because the pointer taken before the wait may belong to a row that
    // has since gone.
    view = sprite ? keep->View() : nullptr;
    if (!view) co_return;
    eng::Image* image = view->E_ImageImage();
    if (!image) co_return;
    image->sprite = std::move(sprite);
    PropRowText(view->E_BuyTextText(), TextFormat::GetCurrency(doc.Price));
    // A discount of 0 hides the badge and 20 shows it. The number sits inside the badge in the
    // layout, so writing it in both cases does no harm.
    ViewBehaviourExtension::SetActiveEx(view->E_DiscountBg(), doc.Discount > 0);
    PropRowText(view->E_DiscountNumText(), TextFormat::GetPercentage(static_cast<float>(doc.Discount)));
}

CoTask<> ESPropsItemSystem::OnPurchaseItem(ESPropsItem* self) {
    if (!self->data) co_return;
    CoTask<> bought = UIIAPWaitSystem::Purchase(self, self->PurchaseProductId());
    co_await bought;
}

// --- the free prop box ---------------------------------------------------------------------------------------

FORGE_UPDATE_SYSTEM(ESRadomPropBoxUpdateSystem, ESRadomPropBox) { ESRadomPropBoxSystem::UpdateTime(self); }

// Only the ad button and the get button receive listeners here; the two gray buttons and the wait
// button are for show.
void ESRadomPropBoxSystem::RegisterUIEvent(ESRadomPropBox* self) {
    ESRadomPropBoxViewComponent* view = self->View();
    if (!view) return;
    ESAdButtonSystem::AddListener(view->ES_AdButtonProp(), WhileAlive(self, OnAd));
    ESGetButtonStoreSystem::AddListener(view->ES_GetButtonStore(), WhileAlive(self, OnGet));
}

void ESRadomPropBoxSystem::ShowWindow(ESRadomPropBox* self, StorePropBox* box) {
    if (box) self->data = box;
    if (!self->data) return;
    // The cells are built on the first show that has a box. Without this flag each further show
    // would add another set of cell entities over the same layout cells.
    if (!self->hasLoaded) {
        LoadChildren(self);
        self->hasLoaded = true;
    }
    self->isShow = true;
    Refresh(self);
}

void ESRadomPropBoxSystem::LoadChildren(ESRadomPropBox* self) {
    StorePropBox* first = InGameStoreHelper::PropBoxByIndex(self, 0);
    if (!first) return;
    const auto count = static_cast<int32_t>(GameTables().TbStorePropBox.Get(first->configId).Rewards.size());
    for (int32_t index = 0; index < count; ++index) LoadChild(self, index);
    // A cell that no prize fills would show as a blank square over the row's buttons.
    ESRadomPropBoxViewComponent* view = self->View();
    // With 6 prizes and 8 layout cells, cells 0 to 5 are switched on and cells 6 and 7 off.
    if (eng::Node* group = view ? view->EG_RadomBoxProps() : nullptr) {
        const auto& cells = group->Children();
        for (size_t index = 0; index < cells.size(); ++index)
            cells[index]->SetActive(static_cast<int32_t>(index) < count);
    }
}

// Binds one prize to the layout cell with the same index. Running out of either is tolerated: with
// 6 cells and 8 prizes, indexes 6 and 7 return without making anything. The row's data must be set
// beforehand, as ShowWindow does before it calls LoadChildren.
void ESRadomPropBoxSystem::LoadChild(ESRadomPropBox* self, int32_t index) {
    ESRadomPropBoxViewComponent* view = self->View();
    eng::Node* group = view ? view->EG_RadomBoxProps() : nullptr;
    const auto& rewards = GameTables().TbStorePropBox.Get(self->data->configId).Rewards;
    if (!group || index >= static_cast<int32_t>(group->Children().size()) || index >= static_cast<int32_t>(rewards.size()))
        return;
    Ref<ESBoxProps> cell = self->AddChild<ESBoxProps>();
    // The view has to be attached before the Refresh below, which writes the count and the chance
    // through it.
    cell->AddComponent<ESBoxPropsViewComponent>(group->Children()[static_cast<size_t>(index)]);
    ESBoxPropsSystem::Refresh(cell.get(), rewards[static_cast<size_t>(index)]);
    self->esBoxPropsList.push_back(cell);
}

// At most one of the four buttons is on. During a cool-down all four are off and RefreshTimer
// shows the wait button in their place. Otherwise `removed` picks the get pair over the ad pair,
// and `canGet` picks the live button over the gray one. For example, with ads not removed, no
// opening left and no cool-down, only the gray ad button shows.
void ESRadomPropBoxSystem::Refresh(ESRadomPropBox* self) {
    ESRadomPropBoxViewComponent* view = self->IsDisposed() ? nullptr : self->View();
    StorePropBox* box = self->data.get();
    if (!view || !box || box->IsDisposed()) return;
    // Pairs the box's count with the record's DailyCount. The text goes to all four buttons,
    // hidden ones included, so it does not depend on which one shows.
    const std::string count =
        TextFormat::GetSplash(std::to_string(box->count), std::to_string(GameTables().TbStorePropBox.Get(box->configId).DailyCount));
    const bool removed = PropRowAdsRemoved(self);
    const bool canGet = StorePropBoxSystem::CanGet(box);
    const bool cooling = StorePropBoxSystem::HasCdTimer(box);
    ESAdButtonSystem::SetActive(view->ES_AdButtonProp(), !removed && canGet && !cooling);
    ESAdButtonSystem::SetText(view->ES_AdButtonProp(), count);
    ESADGrayButtonStoreSystem::SetActive(view->ES_AdGrayButtonProp(), !removed && !canGet && !cooling);
    ESADGrayButtonStoreSystem::SetText(view->ES_AdGrayButtonProp(), count);
    ESGetButtonStoreSystem::SetActive(view->ES_GetButtonStore(), removed && canGet && !cooling);
    ESGetButtonStoreSystem::SetCountText(view->ES_GetButtonStore(), count);
    ESGetGrayButtonStoreSystem::SetActive(view->ES_GetGrayButtonStore(), removed && !canGet && !cooling);
    ESGetGrayButtonStoreSystem::SetCountText(view->ES_GetGrayButtonStore(), count);
    RefreshTimer(self);
}

// Shows the wait button exactly while the cool-down runs, the state in which Refresh switches the
// other buttons off.
void ESRadomPropBoxSystem::RefreshTimer(ESRadomPropBox* self) {
    ESRadomPropBoxViewComponent* view = self->View();
    StorePropBox* box = self->data.get();
    if (!view || !box) return;
    ViewBehaviourExtension::SetActive(view->E_WaitButtonButton(), StorePropBoxSystem::HasCdTimer(box));
}

// Called by the update system, so it returns early unless the row is shown and its box is cooling.
// It writes only the text; which buttons are on is decided in Refresh.
void ESRadomPropBoxSystem::UpdateTime(ESRadomPropBox* self) {
    StorePropBox* box = self->data.get();
    if (!self->isShow || !box || box->IsDisposed() || !StorePropBoxSystem::HasCdTimer(box)) return;
    ESRadomPropBoxViewComponent* view = self->View();
    if (!view) return;
    // The difference is taken before the cast because a float cannot hold a full millisecond
    // timestamp exactly. With 90000 ms left, the formatter receives 90.0 seconds.
    const float left = static_cast<float>(box->cdTillTime - TimeHelper::ClientNow()) / 1000.0f;
    PropRowText(view->E_TimeInfoText(), TimeFormat::MinuteSecondFormat(left));
}

namespace {

// Opens the box (its prize paid and shown by the store model); whether it opened.
bool PropBoxOpen(StorePropBox* box) {
    // A missing box, a disposed one and a refused opening all give false, and the counter moves
    // only after Get has succeeded.
    if (!box || box->IsDisposed() || !StorePropBoxSystem::Get(box)) return false;
    ++StorePurchases::RunCounters().propBoxOpenings;
    return true;
}

}  // namespace

void ESRadomPropBoxSystem::OnAd(ESRadomPropBox* self) {
    StorePropBox* box = self->data.get();
    if (!box || box->IsDisposed()) return;
    Scene* scene = SceneHelper::DomainScene(self);
    // The ad opens the box itself, which outlives this row: a store window closed between the ad's reward
    // and its payment still leaves the player the opening.
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(scene), AdType::StorePropBoxReward,
        [boxId = box->InstanceId(), rowId = self->InstanceId()] {
            // Both ids are resolved when the ad pays, and separately: without the box nothing
            // happens, while without the row only the redraw is lost.
            if (!PropBoxOpen(FindLive<StorePropBox>(boxId))) return;
            if (ESRadomPropBox* row = FindLive<ESRadomPropBox>(rowId)) Refresh(row);
        },
        nullptr, true);
}

// There is no ad to wait for, so the row can be used directly and needs no lookup by id. A refused
// opening leaves it as drawn.
void ESRadomPropBoxSystem::OnGet(ESRadomPropBox* self) {
    if (PropBoxOpen(self->data.get())) Refresh(self);
}

}  // namespace forge
