/*
 * Runs one rare-item offer from the published event to the removal of the cart. The event handler
 * opens the window with the item as its context; ShowWindow starts Show, which loads the two
 * sprites behind a hidden panel and then has RefreshButton pick the buttons. The three button
 * handlers end in Close, which removes the cart, releases the sprites, disposes of the item and
 * hides the window. They share the held item and the `closed` flag, and since a wait or a call may
 * outlive the window, the code tests it again afterwards.
 */
#include "boosts/UIRareItem.h"

#include <cmath>

#include "boosts/model/BoostOfferEvents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/views/MineCarViews.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/AdInterstitial.h"
#include "store/model/AdComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIRareItemViewComponent, UIRareItem);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIRareItemEventHandler, UIRareItem, "UI_RareItem", UIRareItemViewComponent, UIRareItemSystem,
                              Normal);

namespace {

// Null both after Close has dropped the reference and when the item was disposed of while the
// window stood open, so callers need one test for either case.
ForgingTableItem* RareOfferedItem(UIRareItem* self) {
    ForgingTableItem* item = self->forgingTableItem.get();
    return item && !item->IsDisposed() ? item : nullptr;
}

ForgingTable* RareOfferedTable(UIRareItem* self) {
    ForgingTableItem* item = RareOfferedItem(self);
    ForgingTable* table = item ? item->parentForgingTable.get() : nullptr;
    return table && !table->IsDisposed() ? table : nullptr;
}

void RareSetActive(eng::Behaviour* b, bool on) {
    if (b) b->GetNode().SetActive(on);
}

// An id without a row gives an empty path, which RareLoadInto does not load and Close does not
// release.
std::string RareSpritePath(int32_t itemId) {
    const DocForgingItem* row = GameTables().TbForgingItem.GetOrDefault(itemId);
    return row ? row->TemplatePath : std::string();
}

// Takes the window as a Ref because the load can outlast it; `image` is a plain pointer into the
// view, so it may be used only after the window has been found alive. With an empty path the image
// keeps the sprite it had.
CoTask<> RareLoadInto(Ref<UIRareItem> self, eng::Image* image, std::string path) {
    auto* container = self->GetComponent<AddressableContainerComponent>();
    if (!container || path.empty()) co_return;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(container, self->Id, path);
    if (self->IsDisposed() || !image) co_return;
    image->sprite = std::move(sprite);
    image->SetNativeSize();
}

// The decline shows dimmed and untappable, and is revealed after 2.5 s of unscaled game time.
CoTask<> RareRevealNoThanks(Ref<UIRareItem> self) {
    UIRareItemViewComponent* view = self->View();
    eng::Button* button = view ? view->E_NoThanksButton() : nullptr;
    if (!button) co_return;
    // Each reveal takes a number and gives up when a later one has started. If a diamond change
    // comes 1 s into reveal 1, reveal 2 starts; at 2 s the first finds 2 instead of 1 and stops,
    // and the button is enabled at 3.5 s.
    const int32_t reveal = ++self->reveal;
    eng::Text* text = view->E_NoThanksText();
    button->GetNode().SetActive(true);
    button->interactable = false;
    if (text) {
        eng::Color c = text->color;
        c.a = 0.0f;
        text->color = c;
    }
    CoTask<> first = UnscaledTimers(self.get())->WaitAsync(2000);
    co_await first;
    if (self->IsDisposed() || self->reveal != reveal) co_return;
    // The fade lasts as long as the 500 ms wait below, so the button takes taps about when its
    // text is fully visible.
    if (text) eng::TweenAlpha(*text, 1.0f, 0.5f);
    CoTask<> second = UnscaledTimers(self.get())->WaitAsync(500);
    co_await second;
    if (self->IsDisposed() || self->reveal != reveal) co_return;
    button->interactable = true;
}

}  // namespace

void UIRareItemSystem::RegisterUIEvent(UIRareItem* self) {
    UIRareItemViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    // Needed before the first showing: without this container RareLoadInto returns at once and
    // Close has nothing to release from.
    self->AddComponent<AddressableContainerComponent>();
    if (eng::Button* b = view->E_GetButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnGet));
    if (eng::Button* b = view->E_GemButtonButton()) b->onClick.AddListener(WhileAlive(self, &OnGem));
    // The grey diamond button does nothing: the player can only leave by the decline.
    if (eng::Button* b = view->E_NoThanksButton()) b->onClick.AddListener(WhileAlive(self, &OnNoThanks));
}

void UIRareItemSystem::ShowWindow(UIRareItem* self, Entity* context) {
    // Camera movement stays off for the whole showing; the end of Close turns it on again.
    CameraHelper::SetCanMove(self, false);
    auto* item = dynamic_cast<ForgingTableItem*>(context);
    if (!item || item->IsDisposed()) return;
    // Detached, so the caller does not wait for the sprites.
    Show(Ref<UIRareItem>(self), Ref<ForgingTableItem>(item)).StartDetached();
}

CoTask<> UIRareItemSystem::Show(Ref<UIRareItem> self, Ref<ForgingTableItem> item) {
    UIRareItemViewComponent* view = self->View();
    if (!view) co_return;
    // Hidden until both sprites are in, so that the pictures of an earlier showing are not seen.
    if (eng::Node* panel = view->Panel()) panel->SetActive(false);
    self->forgingTableItem = item;
    self->closed = false;
    auto* rare = item->GetComponent<ForgingTableItemRareComponent>();
    // The bonus is a float (0.15), whose hundredfold prints as 15.000001: the percentage is shown as the
    // nearest thousandth, which reads as the table's own figure.
    const double hundredfold = static_cast<double>(rare ? rare->itemPriceMulAdd : 0.0f) * 100.0;
    // For 0.15 the hundredfold is about 15.0000006; times 1000 it rounds to 15000, and divided
    // again it gives 15. A bonus of 0.1255 keeps its fraction and shows as 12.55.
    const float percent = static_cast<float>(std::round(hundredfold * 1000.0) / 1000.0);
    TextFieldHelper::SetTextL10N(view->E_DescTextText(), kRareItemDescKey, L10NArgs{FormatArg(percent)});
    ForgingTable* table = item->parentForgingTable.get();
    // Both paths are kept as text now, because a successful switch changes the table's product
    // before Close releases what was loaded here.
    self->oldSpritePath = table ? RareSpritePath(table->itemId) : std::string();
    self->newSpritePath = RareSpritePath(item->configId);
    CoTask<> oldLoaded = RareLoadInto(self, view->E_OldImageImage(), self->oldSpritePath);
    co_await oldLoaded;
    if (self->IsDisposed()) co_return;
    CoTask<> newLoaded = RareLoadInto(self, view->E_NewImageImage(), self->newSpritePath);
    co_await newLoaded;
    if (self->IsDisposed() || !self->View()) co_return;
    if (eng::Node* panel = self->View()->Panel()) panel->SetActive(true);
    // Comes last so that the delay of the decline counts from the moment the panel appears, not
    // from the start of the loads.
    RefreshButton(self.get());
}

// Called at the end of a showing and on a diamond change. When the item or its table is gone, the
// buttons stay as they are.
void UIRareItemSystem::RefreshButton(UIRareItem* self) {
    UIRareItemViewComponent* view = self->View();
    ForgingTable* table = RareOfferedTable(self);
    ForgingTableItem* item = RareOfferedItem(self);
    if (!view || !table || !item) return;
    const int32_t cost = ForgingTableSystem::GetModifyToRareCost(table);
    const std::string costText = TextFieldHelper::GetGemFormat(std::to_string(cost));
    if (eng::Text* t = view->E_GemTextText()) t->SetText(costText);
    if (eng::Text* t = view->E_GemGrayTextText()) t->SetText(costText);
    // The free first switch leaves the get button as the sole choice: the decline is hidden and no
    // reveal is started.
    if (table->isFirstRareItemModify) {
        RareSetActive(view->E_GetButtonButton(), true);
        RareSetActive(view->E_GemButtonButton(), false);
        RareSetActive(view->E_GemGrayButtonButton(), false);
        RareSetActive(view->E_NoThanksButton(), false);
        return;
    }
    RareSetActive(view->E_GetButtonButton(), false);
    // Exactly one of the two diamond buttons shows, both with the same price.
    const bool canPay = ForgingTableSystem::CanModifyToRare(table, item);
    RareSetActive(view->E_GemButtonButton(), canPay);
    RareSetActive(view->E_GemGrayButtonButton(), !canPay);
    // Every refresh that reaches this point dims the decline again and restarts its full delay.
    RareRevealNoThanks(Ref<UIRareItem>(self)).StartDetached();
}

// Closes whether or not the switch succeeded, unlike OnGem, which keeps the window open on a
// refusal.
void UIRareItemSystem::OnGet(UIRareItem* self) {
    if (self->closed) return;
    if (ForgingTable* table = RareOfferedTable(self)) ForgingTableSystem::ModifyToRare(table, RareOfferedItem(self));
    Close(self);
}

void UIRareItemSystem::OnGem(UIRareItem* self) {
    if (self->closed) return;
    ForgingTable* table = RareOfferedTable(self);
    // The window is tested again after the switch, since that call may have led to its disposal,
    // and Close would then work on a dead window.
    Ref<UIRareItem> keep = self;
    // Short of diamonds (the balance dropped since the refresh): nothing happens and the window stays.
    if (table && ForgingTableSystem::ModifyToRare(table, RareOfferedItem(self)) && !keep->IsDisposed()) Close(self);
}

// Declining is the one way out that adds to the interstitial counter; without a scene, ad
// component or counter the window still closes.
void UIRareItemSystem::OnNoThanks(UIRareItem* self) {
    if (self->closed) return;
    auto* ads = SceneHelper::DomainScene(self) ? SceneHelper::DomainScene(self)->GetComponent<AdComponent>() : nullptr;
    if (auto* counter = ads ? ads->GetComponent<AdInterstitialCounterComponent>() : nullptr)
        AdInterstitialCounterComponentSystem::AddCount(counter);
    Close(self);
}

void UIRareItemSystem::Close(UIRareItem* self) {
    Ref<UIRareItem> keep = self;
    // Set before any cleanup, so that a tap or diamond event arriving during the steps below finds
    // the window closed.
    self->closed = true;
    // The item moves to a local reference and the field is emptied first, so lookups made during
    // the cleanup find no offer, while the item can still be followed to its cart.
    Ref<ForgingTableItem> item = self->forgingTableItem;
    self->forgingTableItem = nullptr;
    // The cart that carried the item goes with it: the item is never delivered or sold.
    if (item && !item->IsDisposed()) {
        if (auto* car = item->GetParent<MineCarViewComponent>(); car && !car->IsDisposed()) {
            if (auto* cars = car->GetParent<MineCarComponentViewComponent>())
                MineCarComponentViewComponentSystem::RemoveACarWithItem(cars, car->InstanceId());
        }
    }
    // Releases under the same id and paths the loads used. The paths are then cleared, so a later
    // Close cannot release them twice.
    if (auto* container = self->GetComponent<AddressableContainerComponent>()) {
        if (!self->oldSpritePath.empty()) AddressableContainerComponentSystem::Release(container, self->Id, self->oldSpritePath);
        if (!self->newSpritePath.empty()) AddressableContainerComponentSystem::Release(container, self->Id, self->newSpritePath);
    }
    self->oldSpritePath.clear();
    self->newSpritePath.clear();
    // Tested afresh because removing the cart may already have disposed of the item.
    if (item && !item->IsDisposed()) item->Dispose();
    if (keep->IsDisposed()) return;
    if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::HideWindow<UIRareItem>(ui);
    // Hiding may dispose of the window, and the camera is reached through it, hence one more test.
    if (!keep->IsDisposed()) CameraHelper::SetCanMove(self, true);
}

// Without a UI component or an item the event completes at once and nothing opens.
FORGE_EVENT(OpenRareItemOfferEventShowWindow, SceneType::Client, OpenRareItemOfferEvent) {
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui || !a.item) co_return;
    CoTask<> shown = UIComponentSystem::ShowWindow<UIRareItem>(ui, a.item.get());
    co_await shown;
}

// A diamond change refreshes the offer while it is shown; a hidden window holds no item and is left alone.
FORGE_EVENT(DiamondRefreshEventUIRareItemRefresh, SceneType::Client, DiamondRefreshEvent) {
    UIComponent* ui = scene->GetComponent<UIComponent>();
    if (!ui || !UIComponentSystem::IsWindowInVisible<UIRareItem>(ui)) co_return;
    // The `closed` test covers the time between the start of Close and the hiding, when the window
    // is still visible but its offer is over.
    if (auto* window = UIComponentSystem::GetWindow<UIRareItem>(ui); window && !window->closed) UIRareItemSystem::RefreshButton(window);
    co_return;
}

}  // namespace forge
