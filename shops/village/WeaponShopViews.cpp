/*
 * Runs the weapon shop in the village: its building view, its panel, and two loops that start once
 * the shop is unlocked. One loop sends customers to the counter, where each takes the oldest item
 * off the rack and brings in income; the other sends carts that refill the rack. The loops meet at
 * the rack's two index lists, so slow deliveries leave customers without an item and a full rack
 * makes a cart take its load away again. The building view has to be loaded before the loops
 * start, and the runs check after their waits whether the process view and their walker still
 * exist.
 */
#include "shops/village/WeaponShopViews.h"

#include <algorithm>
#include <string>

#include "game/model/FeatureComponent.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/VillageSystem.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/services/Services.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/util/RandomGenerator.h"
#include "shops/research/UIBuildingResearch.h"
#include "shops/village/BuildingPanels.h"
#include "shops/village/BuildingViews.h"
#include "shops/village/VillageEffects.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/view/ContentUses.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

FORGE_USED_ADDRESS(kWeaponShopCart, "武器店小矿车");

FORGE_WIDGET_VIEW(ESWeaponShopViewComponent);

namespace {

using ShopExt = ViewBehaviourExtension;
using Process = WeaponShopComponentProcessViewSystem;

constexpr const char* kWeaponShopUnlockAnalytics = "KDV_Ad_Reward_15";

const DocWeaponShopConfig& WeaponShopRow() { return GameTables().TbWeaponShopConfig.Row(); }

// Cuts off what is below a millisecond: 1.25 s becomes 1250 ms, and anything under 0.001 s becomes
// 0.
int64_t ShopWaitMs(float seconds) { return static_cast<int64_t>(seconds * 1000.0f); }

// Null when the process view has no building view as parent. The loops take that as their signal
// to end.
WeaponShopComponent* ShopOfProcess(const WeaponShopComponentProcessView* self) {
    auto* view = self->GetParent<WeaponShopComponentView>();
    return view ? view->ModelEntity() : nullptr;
}

ESWeaponShop* PanelOfProcess(const WeaponShopComponentProcessView* self) {
    auto* view = self->GetParent<WeaponShopComponentView>();
    return view ? view->esWeaponShop.get() : nullptr;
}

eng::Node* ShopPoint(eng::Node* building, const char* name) { return UIFindHelper::FindDeepChild(building, name); }

// Matches by identity, not by content, and keeps the order of the entries that stay.
template <class T>
void ForgetEntry(std::vector<Ref<T>>& list, const T* entry) {
    // Entries of runs that ended early (their walker was disposed by someone else) go as well.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entry](const Ref<T>& e) { return !e || e->IsDisposed() || e.get() == entry; }),
               list.end());
}

// The entry leaves the list before the Dispose, so the list does not hold a customer that is
// already disposed.
void DisposeCustomer(WeaponShopComponentProcessView* self, WeaponRackCustomerViewComponent* customer) {
    ForgetEntry(self->customerViewList, customer);
    customer->Dispose();
}

void DisposeCart(WeaponShopComponentProcessView* self, MineCarViewComponent* cart) {
    ForgetEntry(self->deliverViewList, cart);
    cart->Dispose();
}

// The target is read once, at the start of the walk, so moving the point later does not redirect a
// customer under way. Without a point the target is the zero position.
CoTask<> ShopCustomerWalk(Ref<WeaponRackCustomerViewComponent> customer, eng::Node* to, float speed) {
    const eng::Vec3 at = to ? to->Position() : eng::Vec3{};
    CoTask<> moved = WeaponRackCustomerViewComponentSystem::MoveToWithSpeed(customer, at.x, at.y, at.z, speed);
    co_await moved;
}

// To be asked after a wait and before touching either object again, because both can be disposed
// while a run is suspended. A run that gets false returns at once and leaves the cleanup to
// whoever did the disposing.
bool RunGoesOn(const Ref<WeaponShopComponentProcessView>& self, const Entity* walker) {
    return !self->IsDisposed() && walker && !walker->IsDisposed();
}

}  // namespace

// --- building view ---------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(WeaponShopComponentViewDestroySystem, WeaponShopComponentView) {
    // Only the references are dropped. The shop's node is part of the village instance, which the
    // village view releases as a whole.
    self->esWeaponShop = nullptr;
    self->templateObjTransfrom.Reset();
}

WeaponShopComponentView* WeaponShopComponentViewSystem::Of(Scene* scene) {
    return BuildingViews::Of<WeaponShopComponent, WeaponShopComponentView>(scene);
}

CoTask<> WeaponShopComponentViewSystem::Load(WeaponShopComponentView* self, eng::Node* villageNode, AudioPlayerView*) {
    eng::Node* shopNode = villageNode ? villageNode->Find("武器店") : nullptr;
    self->templateObjTransfrom = shopNode;
    eng::Node* canvasNode = UIFindHelper::FindDeepChild(shopNode, "3DCanvas");
    // The order matters: the process view looks up its points under self->building, so
    // FindBuilding comes before Process::Load, and the loops need the rack slots that
    // Process::Load creates.
    BuildingViews::AddPanel<ESWeaponShopSystem>(self, self->esWeaponShop, canvasNode, "ES_WeaponShop");
    BuildingViews::FindBuilding(self, shopNode, "宝箱/修理铺宝箱_开启", "宝箱/修理铺宝箱_未开");
    Process::Load(self->AddComponent<WeaponShopComponentProcessView>(), self->building.Get());
    Refresh(self);
    // A shop that was already unlocked starts its loops here. One unlocked later is started by the
    // WeaponShopUnlockEvent handler.
    if (WeaponShopComponent* shop = self->ModelEntity(); shop && shop->isUnlock) Start(self);
    co_return;
}

void WeaponShopComponentViewSystem::Refresh(WeaponShopComponentView* self) {
    RefreshUnlock(self);
    if (ESWeaponShop* panel = self->esWeaponShop.get()) ESWeaponShopSystem::Refresh(panel);
    RefreshTreasure(self);
}

void WeaponShopComponentViewSystem::RefreshUnlock(WeaponShopComponentView* self) {
    BuildingViews::RefreshUnlock(self);
}

void WeaponShopComponentViewSystem::RefreshTreasure(WeaponShopComponentView* self) {
    BuildingViews::RefreshTreasure<WeaponShopComponentSystem>(self);
}

// Does nothing until Load has added the process view. Calling it again while the loops run is
// harmless, because Process::Start returns early then.
void WeaponShopComponentViewSystem::Start(WeaponShopComponentView* self) {
    if (auto* process = self->GetComponent<WeaponShopComponentProcessView>()) Process::Start(process).StartDetached();
}

// --- panel -----------------------------------------------------------------------------------------------

void ESWeaponShopSystem::ShowWindow(ESWeaponShop* self, Entity* contextData) {
    BuildingPanels::ShowWindow<WeaponShopComponent, ESWeaponShopSystem>(self, contextData);
}

void ESWeaponShopSystem::RegisterUIEvent(ESWeaponShop* self) {
    ESWeaponShopViewComponent* view = self->View();
    if (!view) return;
    BuildingPanels::RegisterButtons<ESWeaponShopSystem>(self, view);
}

void ESWeaponShopSystem::Refresh(ESWeaponShop* self) {
    ESWeaponShopViewComponent* view = self->View();
    WeaponShopComponent* shop = self->data.get();
    if (!view || !shop) return;
    // A shop without a gate component counts as open. Behind a closed gate the whole unlocked
    // group is hidden and the buttons are left as they are.
    auto* gate = shop->GetComponent<FeatureComponent>();
    const bool open = !gate || gate->unlock;
    ShopExt::SetActiveEx(view->EG_FeatureUnlocked(), open);
    if (!open) return;
    BuildingPanels::ShowFor<WeaponShopComponentSystem>(self, view, shop);
}

// Refreshes nothing itself: redrawing the building and starting the loops is the work of the
// WeaponShopUnlockEvent handler.
void ESWeaponShopSystem::OnGem(ESWeaponShop* self) {
    if (WeaponShopComponent* shop = self->data.get()) WeaponShopComponentSystem::Unlock(shop);
}

void ESWeaponShopSystem::OnAd(ESWeaponShop* self) {
    BuildingPanels::UnlockByAd(self, AdType::WeaponShopUnlockReward, &WeaponShopComponentSystem::DoUnlock,
                               nullptr);
}

// Both upgrade buttons open the building's upgrade window.
void ESWeaponShopSystem::Upgrade(ESWeaponShop* self) { OpenBuildingResearchWindow<UIWeaponShopResearch>(self); }

void ESWeaponShopSystem::OnCollect(ESWeaponShop* self) {
    WeaponShopComponent* shop = self->data.get();
    if (!shop) return;
    // Collect hands back the amounts taken from the till, and the flight needs them, so it starts
    // before the panel is redrawn. With both amounts at zero there is neither a redraw nor a
    // vibration.
    auto [money, gem] = WeaponShopComponentSystem::Collect(shop);
    BuildingPanels::FlyTill(self, self->View(), money, gem);
    if (money || gem) {
        Refresh(self);
        ViewServices::Vibrate(self);
    }
}

// --- the loops -------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(WeaponShopProcessViewComponentDestroySystem, WeaponShopComponentProcessView) {
    // Stop comes first so that the loops find isStart false and their spawn waits are cancelled
    // before the walkers go.
    Process::Stop(self);
    // The list is moved out before the disposing starts, so code that runs during a Dispose and
    // edits customerViewList cannot disturb this iteration. The carts are handled the same way.
    std::vector<Ref<WeaponRackCustomerViewComponent>> customers = std::move(self->customerViewList);
    self->customerViewList.clear();
    for (auto& customer : customers)
        if (customer && !customer->IsDisposed()) customer->Dispose();
    std::vector<Ref<MineCarViewComponent>> carts = std::move(self->deliverViewList);
    self->deliverViewList.clear();
    for (auto& cart : carts)
        if (cart && !cart->IsDisposed()) cart->Dispose();
    // Items still on the rack are held by their slots, so they are disposed from there; a slot
    // emptied by a sale holds null and is skipped.
    for (RackPointInfo& point : self->rackItemInfoList)
        if (point.item && !point.item->IsDisposed()) point.item->Dispose();
    self->rackItemInfoList.clear();
}

// Meant to run once per process view, since the slots are appended: a second call would add slots
// whose indices repeat those of the first.
void WeaponShopComponentProcessViewSystem::Load(WeaponShopComponentProcessView* self, eng::Node* buildingNode) {
    self->customerStartPoint = ShopPoint(buildingNode, "客人出现位置");
    self->customerMidPoint = ShopPoint(buildingNode, "客人中途位置");
    self->customerBuyPoint = ShopPoint(buildingNode, "客人购买位置");
    self->customerExitPoint = ShopPoint(buildingNode, "客人退出位置");
    self->deliverStartPoint = ShopPoint(buildingNode, "送货员出现位置");
    self->deliverStopPoint = ShopPoint(buildingNode, "送货员停止位置");
    self->deliverExitPoint = ShopPoint(buildingNode, "送货员退出位置");
    self->shopRackPointTrans = buildingNode ? buildingNode->Find("武器架/武器架点") : nullptr;
    // The table decides the number of slots, not the scene. With 6 in the table and 4 child nodes,
    // slots 4 and 5 get a null point but still count as free, and a delivery to them leaves out
    // the glide to the rack.
    const int32_t count = WeaponShopRow().ShopRackMaxItemCount;
    eng::Node* rack = self->shopRackPointTrans.Get();
    for (int32_t i = 0; i < count; ++i) {
        eng::Node* point = rack && i < rack->ChildCount() ? rack->GetChild(i) : nullptr;
        self->rackItemInfoList.push_back(RackPointInfo{i, point, nullptr});
        self->rackPointEmptyIndexList.push_back(i);
    }
}

CoTask<> WeaponShopComponentProcessViewSystem::Start(WeaponShopComponentProcessView* self) {
    // The flag is set before the loops begin, so a second call, from Load or from the unlock
    // handler, cannot start a second pair of loops.
    if (self->isStart) co_return;
    self->isStart = true;
    Ref<WeaponShopComponentProcessView> keep = self;
    StartCustomerLoop(keep).StartDetached();
    StartDeliverLoop(keep).StartDetached();
}

// Clearing the flag ends the loops at their next check, and cancelling the tokens cuts short the
// spawn waits they are in. Customers and carts already on their way are not stopped here.
void WeaponShopComponentProcessViewSystem::Stop(WeaponShopComponentProcessView* self) {
    self->isStart = false;
    if (self->customerStopToken) self->customerStopToken->Cancel();
    if (self->deliverStopToken) self->deliverStopToken->Cancel();
}

// The filled list is kept in the order of placing, so its front is the oldest item. The freed slot
// goes to the back of the empty list. With 3 slots and two items placed, empty is [2] and filled
// is [0, 1]; taking one gives item 0 and leaves empty [2, 0] and filled [1], so the next item goes
// to slot 2. The result is null when the rack is empty.
Ref<ForgingTableItem> WeaponShopComponentProcessViewSystem::TakeOldest(WeaponShopComponentProcessView* self) {
    if (self->rackPointNotEmptyIndexList.empty()) return nullptr;
    const int32_t index = self->rackPointNotEmptyIndexList.front();
    self->rackPointNotEmptyIndexList.erase(self->rackPointNotEmptyIndexList.begin());
    self->rackPointEmptyIndexList.push_back(index);
    RackPointInfo& point = self->rackItemInfoList[static_cast<size_t>(index)];
    Ref<ForgingTableItem> item = point.item;
    point.item = nullptr;
    return item;
}

// Moves the front index of the empty list to the back of the filled one, so that a slot index is
// in exactly one of the two lists. False, with nothing changed, for a null item or a full rack.
// The item becomes a child of the process view if it is not one yet.
bool WeaponShopComponentProcessViewSystem::Place(WeaponShopComponentProcessView* self, ForgingTableItem* item) {
    const auto capacity = static_cast<size_t>(self->rackItemInfoList.size());
    if (!item || self->rackPointEmptyIndexList.empty() || self->rackPointNotEmptyIndexList.size() >= capacity) return false;
    const int32_t index = self->rackPointEmptyIndexList.front();
    self->rackPointEmptyIndexList.erase(self->rackPointEmptyIndexList.begin());
    self->rackPointNotEmptyIndexList.push_back(index);
    RackPointInfo& point = self->rackItemInfoList[static_cast<size_t>(index)];
    if (item->Parent() != self) self->AddChild(item);
    point.item = item;
    return true;
}

CoTask<> WeaponShopComponentProcessViewSystem::StartCustomerLoop(Ref<WeaponShopComponentProcessView> self) {
    // This first wait has no token, so Stop does not shorten it; the loop's own condition then
    // sees the cleared flag and sends nobody.
    CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(ShopWaitMs(WeaponShopRow().CustomerStartWaitTime), nullptr);
    co_await wait;
    if (self->IsDisposed()) co_return;
    CustomerLoop(self).StartDetached();
}

CoTask<> WeaponShopComponentProcessViewSystem::CustomerLoop(Ref<WeaponShopComponentProcessView> self) {
    while (!self->IsDisposed() && self->isStart) {
        // The run is not awaited, so customers overlap: with an interval of 4 s and a visit of 10
        // s, those started at 0, 4 and 8 s are all in the shop together.
        OneCusomterProcess(self).StartDetached();
        WeaponShopComponent* shop = ShopOfProcess(self.get());
        if (!shop) co_return;
        // The token is stored before the wait begins, because Stop can only cancel a token it
        // finds in the field. The interval is asked for anew each round, so a change takes effect
        // from the next wait on.
        auto token = self->customerStopToken ? self->customerStopToken : std::make_shared<CoCancellationToken>();
        self->customerStopToken = token;
        CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(
            ShopWaitMs(WeaponShopComponentSystem::GetCustomerSpawnInterval(shop)), token);
        co_await wait;
    }
}

// One visit from appearing to leaving: to the middle point, to the counter, then to the exit. Each
// leg ends with the check that the run may go on.
CoTask<> WeaponShopComponentProcessViewSystem::OneCusomterProcess(Ref<WeaponShopComponentProcessView> self) {
    self->customerStopToken = std::make_shared<CoCancellationToken>();
    const float speed = WeaponShopRow().CustomerSpeed;
    Ref<WeaponRackCustomerViewComponent> customer = self->AddChild<WeaponRackCustomerViewComponent>();
    self->customerViewList.push_back(customer);
    CoTask<> loaded = WeaponRackCustomerViewComponentSystem::Load(customer, self->customerStartPoint.Get());
    co_await loaded;
    if (!RunGoesOn(self, customer.get())) co_return;
    WeaponRackCustomerViewComponentSystem::PlayFront(customer);
    CoTask<> toMid = ShopCustomerWalk(customer, self->customerMidPoint.Get(), speed);
    co_await toMid;
    if (!RunGoesOn(self, customer.get())) co_return;
    WeaponRackCustomerViewComponentSystem::PlayFront(customer);
    CoTask<> toBuy = ShopCustomerWalk(customer, self->customerBuyPoint.Get(), speed);
    co_await toBuy;
    if (!RunGoesOn(self, customer.get())) co_return;
    // Whether there is something to buy is decided on arrival at the counter, so an item placed
    // during the walk still counts. Income is booked only for an item actually taken; without one
    // the customer goes on to the exit and is just counted.
    if (Ref<ForgingTableItem> item = TakeOldest(self.get())) {
        WeaponRackCustomerViewComponentSystem::AddItemToPlace(customer.get(), item.get());
        ++self->customersServed;
        if (WeaponShopComponent* shop = ShopOfProcess(self.get())) WeaponShopComponentSystem::CalculateIncome(shop);
        if (ESWeaponShop* panel = PanelOfProcess(self.get())) ESWeaponShopSystem::Refresh(panel);
    } else {
        ++self->customersWithoutItem;
    }
    CoTask<> toExit = ShopCustomerWalk(customer, self->customerExitPoint.Get(), speed);
    co_await toExit;
    if (!RunGoesOn(self, customer.get())) co_return;
    DisposeCustomer(self.get(), customer.get());
}

CoTask<> WeaponShopComponentProcessViewSystem::StartDeliverLoop(Ref<WeaponShopComponentProcessView> self) {
    CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(ShopWaitMs(WeaponShopRow().DeliveryStartWaitTime), nullptr);
    co_await wait;
    if (self->IsDisposed()) co_return;
    DeliverLoop(self).StartDetached();
}

CoTask<> WeaponShopComponentProcessViewSystem::DeliverLoop(Ref<WeaponShopComponentProcessView> self) {
    while (!self->IsDisposed() && self->isStart) {
        // As with the customers, the cart's run is not awaited, so a new cart can set out while an
        // earlier one is still unloading. Both then fill the same rack.
        OneDeliverProcess(self).StartDetached();
        WeaponShopComponent* shop = ShopOfProcess(self.get());
        if (!shop) co_return;
        auto token = self->deliverStopToken ? self->deliverStopToken : std::make_shared<CoCancellationToken>();
        self->deliverStopToken = token;
        CoTask<> wait = UnscaledTimers(self.get())->WaitAsync(
            ShopWaitMs(WeaponShopComponentSystem::GetDeliverySpawnInterval(shop)), token);
        co_await wait;
    }
}

// One cart trip: load up with random items, drive to the stop, put items on the rack while there
// is room, and drive off with the rest.
CoTask<> WeaponShopComponentProcessViewSystem::OneDeliverProcess(Ref<WeaponShopComponentProcessView> self) {
    self->deliverStopToken = std::make_shared<CoCancellationToken>();
    const DocWeaponShopConfig& row = WeaponShopRow();
    Ref<MineCarViewComponent> cart = self->AddChild<MineCarViewComponent>();
    self->deliverViewList.push_back(cart);
    CoTask<> loaded = MineCarViewComponentSystem::LoadFromTemplate(cart, self->deliverStartPoint.Get(), kWeaponShopCart);
    co_await loaded;
    if (!RunGoesOn(self, cart.get())) co_return;
    ShopExt::SetActiveEx(cart->carImageTrans.Get(), true);
    // The cart's root is raised by 2 units for the way in and set back to zero before the way out.
    if (eng::Node* root = cart->carRootPoint.Get()) root->SetLocalPosition({0.0f, 2.0f, 0.0f});
    // An empty id list gives an empty cart, which still makes its trip. The pick is used as an
    // index unchecked, so the upper bound has to be exclusive: with 3 ids, picks run from 0 to 2.
    for (int32_t i = 0; i < row.DeliveryMaxItemCount && !row.ItemIdList.empty(); ++i) {
        const int32_t pick = RandomGenerator::RandomNumber(0, static_cast<int32_t>(row.ItemIdList.size()));
        Ref<ForgingTableItem> item = self->AddChild<ForgingTableItem>(row.ItemIdList[static_cast<size_t>(pick)]);
        Ref<ForgingItemViewComponent> itemView = item->AddComponent<ForgingItemViewComponent>();
        CoTask<> itemLoaded = ForgingItemViewComponentSystem::Load(itemView, cart->carItemPoint.Get());
        co_await itemLoaded;
        // The item is checked as well as the cart, since either can be disposed while the item's
        // view loads.
        if (!RunGoesOn(self, cart.get()) || item->IsDisposed()) co_return;
        // Multiplies the scale the item's node came with instead of replacing it: a node at 2 with
        // a factor of 0.5 ends at 1.
        if (eng::Node* node = itemView->templateObjTransform.Get()) {
            const float s = row.WeaponShopItemScale;
            const eng::Vec3 scale = node->LocalScale();
            node->SetLocalScale({scale.x * s, scale.y * s, scale.z * s});
        }
        ForgingItemViewComponentSystem::RefreshItemProgressAsShow(itemView);
        MineCarViewComponentSystem::AddItemToList(cart, item);
    }
    const float speed = row.DeliverySpeed;
    const eng::Vec3 stop = self->deliverStopPoint ? self->deliverStopPoint->Position() : eng::Vec3{};
    CoTask<> toStop = MineCarViewComponentSystem::MoveTo(cart, stop.x, stop.y, stop.z, speed);
    co_await toStop;
    if (!RunGoesOn(self, cart.get())) co_return;
    // The conditions are tested again for each item, because customers can free slots during the
    // waits below. A cart with 5 items at a rack with 2 free slots places 2 and keeps 3, or places
    // more if something is sold meanwhile. Items come off the cart from the back, the last loaded
    // first.
    while (!cart->itemList.empty() && !self->rackPointEmptyIndexList.empty() &&
           FilledCount(self.get()) < static_cast<int32_t>(self->rackItemInfoList.size())) {
        Ref<ForgingTableItem> item = cart->itemList.back();
        cart->itemList.pop_back();
        // Read before Place, which takes this same front index off the list. There is no wait
        // between the two lines, so no other run can change the front.
        const int32_t index = self->rackPointEmptyIndexList.front();
        Place(self.get(), item.get());
        ++self->itemsDelivered;
        auto* itemView = item->GetComponent<ForgingItemViewComponent>();
        eng::Node* node = itemView ? itemView->templateObjTransform.Get() : nullptr;
        eng::Node* point = self->rackItemInfoList[static_cast<size_t>(index)].trans.Get();
        if (node && point) {
            // The tween to local zero ends exactly on the slot's point. The item has belonged to
            // the rack since Place, so a customer may take it while it is still gliding.
            node->SetParent(point, true);
            eng::TweenLocalPosition(*node, eng::Vec3{}, 0.8f);
        }
        // These 800 ms match the tween's 0.8 s and have to change with it. Together with the
        // pause, each item takes 1.2 s.
        CoTask<> settle = UnscaledTimers(self.get())->WaitAsync(800, nullptr);
        co_await settle;
        CoTask<> pause = UnscaledTimers(self.get())->WaitAsync(400, nullptr);
        co_await pause;
        if (!RunGoesOn(self, cart.get())) co_return;
    }
    if (eng::Node* root = cart->carRootPoint.Get()) root->SetLocalPosition({});
    // Counted after unloading has ended, so this is the part of the load that found no room.
    self->itemsCarriedAway += static_cast<int64_t>(cart->itemList.size());
    const eng::Vec3 exit = self->deliverExitPoint ? self->deliverExitPoint->Position() : eng::Vec3{};
    CoTask<> toExit = MineCarViewComponentSystem::MoveTo(cart, exit.x, exit.y, exit.z, speed);
    co_await toExit;
    if (!RunGoesOn(self, cart.get())) co_return;
    DisposeCart(self.get(), cart.get());
}

// --- handlers --------------------------------------------------------------------------------------------

FORGE_EVENT(WeaponShopUnlockEventWeaponShopViewRefresh, SceneType::Client, WeaponShopUnlockEvent) {
    // Tracked before the view is looked up, so the unlock is reported even when the building has
    // no view.
    eng::Analytics().TrackCustomEvent(kWeaponShopUnlockAnalytics, {});
    if (WeaponShopComponentView* view = WeaponShopComponentViewSystem::Of(scene)) {
        WeaponShopComponentViewSystem::Refresh(view);
        // Comes after Refresh, so the building already shows as unlocked when the loops are
        // started.
        WeaponShopComponentViewSystem::Start(view);
    }
    co_return;
}

// A sale's coin flies from the counter into the open chest before the chests follow the till.
FORGE_EVENT(WeaponShopComponentIncomeRefresh, SceneType::Client, WeaponShopIncomeRefreshEvent) {
    // Held as a Ref because the view can be disposed while the coin flies, which is checked after
    // the wait.
    Ref<WeaponShopComponentView> view = WeaponShopComponentViewSystem::Of(scene);
    if (!view) co_return;
    // A sale without money skips the coin and updates the chests at once.
    if (a.money > 0) {
        auto* process = view->GetComponent<WeaponShopComponentProcessView>();
        eng::Node* counter = process ? process->customerBuyPoint.Get() : nullptr;
        CoTask<> coin = VillageEffects::FlyToChest(scene, kFly3DCoin, counter, view->treasure1.Get());
        co_await coin;
        if (view->IsDisposed()) co_return;
    }
    WeaponShopComponentViewSystem::RefreshTreasure(view);
}

}  // namespace forge
