/*
 * Shows the village's repair shop and keeps its customers coming. Loading sets up the panel, the
 * building, the chests and the repair table's view, then starts the cycle if the shop is already
 * bought; otherwise the unlock event starts it. A round is one detached coroutine: a customer
 * walks in with a weapon, the table strikes it, the shop is paid, and the customer leaves and is
 * replaced by the next. The process component's isRunning flag keeps this to one chain at a time.
 * Any step may find its entities gone after a wait, so each wait is followed by disposal checks.
 */
#include "shops/village/RepairShopViews.h"

#include <algorithm>
#include <string>

#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/VillageSystem.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/services/Services.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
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
#include "ui/view/UIFindHelper.h"

namespace forge {

FORGE_WIDGET_VIEW(ESRepairShopViewComponent);

namespace {

using RepairExt = ViewBehaviourExtension;
using RepairProcess = RepairShopProcessViewComponentSystem;

// Returns the row itself, not a copy. MoveToRepairTable keeps a reference to the row's id list
// while the customer loads, so the row must stay in place meanwhile.
const DocRepairShopConfig& RepairConfigRow() { return GameTables().TbRepairShopConfig.Row(); }

// Climbs from the process to its parent view and on to the shop that view shows. Null when either
// is missing, which the helpers below accept as their argument.
RepairShopComponent* RepairShopOfProcess(const RepairShopProcessViewComponent* self) {
    auto* view = self->GetParent<RepairShopComponentView>();
    return view ? view->ModelEntity() : nullptr;
}

// Null until Load has given the repair table its view, and for good if Load found no table or no
// table node.
ForgingTableViewComponent* RepairTableView(RepairShopComponent* shop) {
    ForgingTable* table = shop ? RepairShopComponentSystem::RepairTable(shop) : nullptr;
    return table ? table->GetComponent<ForgingTableViewComponent>() : nullptr;
}

ForgingTableProducingComponent* RepairProducing(RepairShopComponent* shop) {
    ForgingTable* table = shop ? RepairShopComponentSystem::RepairTable(shop) : nullptr;
    return table ? table->GetComponent<ForgingTableProducingComponent>() : nullptr;
}

// Walks the customer to the node's position and tells whether both the process and the customer
// outlived the walk; false means the round must stop. The position is copied before the wait, so
// the node isn't touched afterwards. A null node sends the customer to the origin (0, 0, 0), and
// without the numerical component the speed is 1.
CoTask<bool> RepairWalk(Ref<RepairShopProcessViewComponent> self, Ref<WeaponRackCustomerViewComponent> customer, eng::Node* to) {
    if (self->IsDisposed() || customer->IsDisposed()) co_return false;
    const eng::Vec3 at = to ? to->Position() : eng::Vec3{};
    NumericalCalculationComponent* numbers = Numerical();
    const float speed = numbers ? NumericalCalculationComponentSystem::GetCustomerSpeed(numbers) : 1.0f;
    CoTask<> moved = WeaponRackCustomerViewComponentSystem::MoveToWithSpeed(customer, at.x, at.y, at.z, speed);
    co_await moved;
    co_return !self->IsDisposed() && !customer->IsDisposed();
}

// Ends the running repair's chain: the next one starts only from a new Start.
void RepairChainEnds(RepairShopProcessViewComponent* self) {
    // The process may have been destroyed during the wait that ended the chain; then there is no
    // flag left to clear and nothing to count.
    if (self->IsDisposed()) return;
    self->isRunning = false;
    ++self->repairsCut;
}

}  // namespace

// --- building view ---------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(RepairShopComponentViewDestroySystem, RepairShopComponentView) {
    self->esRepairShop = nullptr;
    self->templateObjTransfrom.Reset();
}

RepairShopComponentView* RepairShopComponentViewSystem::Of(Scene* scene) {
    return BuildingViews::Of<RepairShopComponent, RepairShopComponentView>(scene);
}

// Must run before the other methods here have anything to show. The view is held in a Ref because
// the table's loading suspends this coroutine, and the view can be disposed of in the meantime.
CoTask<> RepairShopComponentViewSystem::Load(RepairShopComponentView* self, eng::Node* villageNode, AudioPlayerView* audioPlayer) {
    Ref<RepairShopComponentView> keep = self;
    Ref<AudioPlayerView> sound = audioPlayer;
    eng::Node* shopNode = villageNode ? villageNode->Find("修理铺") : nullptr;
    keep->templateObjTransfrom = shopNode;
    // The panel's canvas, not the repair table's.
    eng::Node* holder = shopNode ? shopNode->Find("ES_RepairShop") : nullptr;
    // Without the holder node the search falls back to the whole shop node and takes whichever
    // canvas of that name it finds.
    eng::Node* canvasNode = UIFindHelper::FindDeepChild(holder ? holder : shopNode, "3DCanvas");
    BuildingViews::AddPanel<ESRepairShopSystem>(keep.get(), keep->esRepairShop, canvasNode, "ES_RepairShop");
    BuildingViews::FindBuilding(keep.get(), shopNode, "宝箱/修理铺宝箱_开启", "宝箱/修理铺宝箱_未开");
    // The process must exist before Start is called, since Start does nothing without it. Its
    // points are looked up under the building node, so FindBuilding has to come first.
    RepairProcess::Load(keep->AddComponent<RepairShopProcessViewComponent>(), keep->building.Get());
    // Done before the wait below, so plot, building, chests and panel already match the model
    // while the table is still loading.
    Refresh(keep);
    RepairShopComponent* shop = keep->ModelEntity();
    ForgingTable* table = shop ? RepairShopComponentSystem::RepairTable(shop) : nullptr;
    eng::Node* tableObj = keep->building ? keep->building->Find("锻造台模板") : nullptr;
    if (table && tableObj) {
        Ref<ForgingTableViewComponent> tableView = table->AddComponent<ForgingTableViewComponent>();
        CoTask<> loaded = ForgingTableViewComponentSystem::LoadFromObj(tableView, tableObj, eng::Vec3{}, sound.get());
        co_await loaded;
        if (keep->IsDisposed()) co_return;
        if (!tableView->IsDisposed()) RepairExt::SetActiveEx(tableView->threeDCanvasTransform.Get(), true);
    }
    // The bought state is read again after the wait. If the unlock event came during loading and
    // its chain still runs, Start sees isRunning and returns, so no second customer appears.
    if (RepairShopComponent* bought = keep->ModelEntity(); bought && bought->isUnlock) Start(keep);
}

// Brings building or plot, panel and chests up to date together. The income handler calls
// RefreshTreasure alone, because its coin has to land first.
void RepairShopComponentViewSystem::Refresh(RepairShopComponentView* self) {
    RefreshUnlock(self);
    if (ESRepairShop* panel = self->esRepairShop.get()) ESRepairShopSystem::Refresh(panel);
    RefreshTreasure(self);
}

void RepairShopComponentViewSystem::RefreshUnlock(RepairShopComponentView* self) {
    BuildingViews::RefreshUnlock(self);
}

void RepairShopComponentViewSystem::RefreshTreasure(RepairShopComponentView* self) {
    BuildingViews::RefreshTreasure<RepairShopComponentSystem>(self);
}

void RepairShopComponentViewSystem::Start(RepairShopComponentView* self) {
    auto* process = self->GetComponent<RepairShopProcessViewComponent>();
    if (!process || process->isRunning) return;
    // Set before the coroutine starts: a round that ends at once, for example with an empty item
    // list, clears the flag itself, and setting it afterwards would block every later Start.
    process->isRunning = true;
    RepairProcess::MoveToRepairTable(process).StartDetached();
}

// --- panel -----------------------------------------------------------------------------------------------

void ESRepairShopSystem::ShowWindow(ESRepairShop* self, Entity* contextData) {
    BuildingPanels::ShowWindow<RepairShopComponent, ESRepairShopSystem>(self, contextData);
}

void ESRepairShopSystem::RegisterUIEvent(ESRepairShop* self) {
    ESRepairShopViewComponent* view = self->View();
    if (!view) return;
    BuildingPanels::RegisterButtons<ESRepairShopSystem>(self, view);
}

// Does nothing until the panel has both its view and its shop. AddPanel therefore adds the view
// component before ShowWindow, which sets the shop and then calls this.
void ESRepairShopSystem::Refresh(ESRepairShop* self) {
    ESRepairShopViewComponent* view = self->View();
    RepairShopComponent* shop = self->data.get();
    if (!view || !shop) return;
    RepairExt::SetActiveEx(view->EG_FeatureUnlocked(), true);
    BuildingPanels::ShowFor<RepairShopComponentSystem>(self, view, shop);
}

// Nothing is redrawn here; the handler of RepairShopUnlockEvent below refreshes the view and
// starts the cycle.
void ESRepairShopSystem::OnGem(ESRepairShop* self) {
    if (RepairShopComponent* shop = self->data.get()) RepairShopComponentSystem::Unlock(shop);
}

// The reward is granted to the shop by its id, so it still counts if the panel has gone while the
// ad played. No follow-up on the panel is passed, as the unlock event's handler does the refresh.
void ESRepairShopSystem::OnAd(ESRepairShop* self) {
    BuildingPanels::UnlockByAd(self, AdType::RepairShopUnlockReward, &RepairShopComponentSystem::DoUnlock,
                               nullptr);
}

// Both upgrade buttons open the building's upgrade window.
void ESRepairShopSystem::Upgrade(ESRepairShop* self) { OpenBuildingResearchWindow<UIRepairShopResearch>(self); }

void ESRepairShopSystem::OnCollect(ESRepairShop* self) {
    RepairShopComponent* shop = self->data.get();
    if (!shop || self->IsDisposed()) return;
    // The two results tell whether money and diamonds were taken, and each one starts its own
    // flight. With neither, nothing flies and the panel is neither redrawn nor vibrates.
    auto [money, gem] = RepairShopComponentSystem::Collect(shop);
    BuildingPanels::FlyTill(self, self->View(), money, gem);
    if (money || gem) {
        Refresh(self);
        ViewServices::Vibrate(self);
    }
}

// --- the repair cycle ------------------------------------------------------------------------------------

// The customer goes (its walk ends as cut short), and a stroke under way stops: that repair pays nothing.
FORGE_DESTROY_SYSTEM(RepairShopProcessViewComponentDestroySystem, RepairShopProcessViewComponent) {
    if (Ref<WeaponRackCustomerViewComponent> customer = self->customerView; customer && !customer->IsDisposed()) customer->Dispose();
    self->customerView = nullptr;
    self->isRunning = false;
    if (ForgingTableProducingComponent* producing = RepairProducing(RepairShopOfProcess(self)))
        ForgingTableProducingComponentSystem::StopForging(producing);
}

void RepairShopProcessViewComponentSystem::Load(RepairShopProcessViewComponent* self, eng::Node* buildingNode) {
    self->startPoint = UIFindHelper::FindDeepChild(buildingNode, "客人出现位置");
    self->repaitTablePoint = UIFindHelper::FindDeepChild(buildingNode, "客人到修理台位置");
    self->exitPoint = UIFindHelper::FindDeepChild(buildingNode, "客人退出位置");
}

// Plays one round up to the hand-back of the weapon, then awaits MoveToExit, which launches the
// next round. Expects isRunning to be set already, by Start or carried over from the round before.
// Each early exit goes through RepairChainEnds, so that a later Start can begin again.
CoTask<> RepairShopProcessViewComponentSystem::MoveToRepairTable(Ref<RepairShopProcessViewComponent> self) {
    RepairShopComponent* shop = RepairShopOfProcess(self.get());
    const IntList& ids = RepairConfigRow().RepairItemIdList;
    // Checked before a customer is created; an empty list would also leave the random pick below
    // without a valid index.
    if (!shop || ids.empty()) {
        RepairChainEnds(self.get());
        co_return;
    }
    Ref<WeaponRackCustomerViewComponent> customer = self->AddChild<WeaponRackCustomerViewComponent>();
    // Kept on the process so that MoveToExit and the destroy system can find the customer.
    self->customerView = customer;
    CoTask<> loaded = WeaponRackCustomerViewComponentSystem::Load(customer, self->startPoint.Get());
    co_await loaded;
    if (self->IsDisposed() || customer->IsDisposed()) co_return RepairChainEnds(self.get());

    // The weapon the customer brings.
    const int32_t pick = RandomGenerator::RandomNumber(0, static_cast<int32_t>(ids.size()));
    // The pick is used directly as an index, so RandomNumber's upper bound must be exclusive: with
    // three ids it may be 0, 1 or 2.
    Ref<ForgingTableItem> item = self->AddChild<ForgingTableItem>(ids[static_cast<size_t>(pick)]);
    Ref<ForgingItemViewComponent> itemView = item->AddComponent<ForgingItemViewComponent>();
    CoTask<> itemLoaded = ForgingItemViewComponentSystem::Load(itemView, customer->itemPlacePoint.Get());
    co_await itemLoaded;
    if (self->IsDisposed() || customer->IsDisposed() || item->IsDisposed()) co_return RepairChainEnds(self.get());
    WeaponRackCustomerViewComponentSystem::AddItemToPlace(customer, item);

    WeaponRackCustomerViewComponentSystem::PlayFront(customer);
    CoTask<bool> walk = RepairWalk(self, customer, self->repaitTablePoint.Get());
    if (!co_await walk) co_return RepairChainEnds(self.get());

    // The weapon goes onto the table: the table owns it while it is struck.
    shop = RepairShopOfProcess(self.get());
    // Shop, producing component and table view are looked up afresh, because raw pointers taken
    // before a wait may no longer be valid. What is needed beyond the next wait goes into a Ref,
    // as with strikes below.
    ForgingTableProducingComponent* producing = RepairProducing(shop);
    ForgingTableViewComponent* tableView = RepairTableView(shop);
    if (!producing || !tableView || item->IsDisposed()) co_return RepairChainEnds(self.get());
    // Taken off the customer's list before the table receives it, so that the two never both hold
    // the weapon. Other items the customer may hold stay.
    std::erase_if(customer->forgingTableItems, [&](const Ref<ForgingTableItem>& held) { return held.get() == item.get(); });
    ForgingTableViewComponentSystem::AddItemToPlace(tableView, item);
    RepairShopComponentSystem::RefreshForgeTableSpeed(shop);
    Ref<ForgingTableProducingComponent> strikes = producing;
    CoTask<bool> repaired = ForgingTableProducingComponentSystem::StartNewForging(strikes, RepairConfigRow().RepairHitTimeMul);
    const bool done = co_await repaired;
    // A false result means the strikes were cut short. This check stands before RepairComplete, so
    // a round broken off up to here earns nothing.
    if (!done || self->IsDisposed() || customer->IsDisposed() || strikes->IsDisposed() || item->IsDisposed())
        co_return RepairChainEnds(self.get());

    if (auto* producingView = strikes->GetComponent<ForgingTableProducingViewComponent>())
        ForgingTableProducingViewComponentSystem::NpcPlayIdle(producingView);
    shop = RepairShopOfProcess(self.get());
    if (!shop) co_return RepairChainEnds(self.get());
    RepairShopComponentSystem::RepairComplete(shop);
    // Counts paid repairs, not finished rounds: if the customer is then lost on its way out,
    // repairsCut rises as well, and the same round adds one to each counter.
    ++self->repairsDone;
    // The panel's money and diamonds are redrawn at once, whereas the chest waits in the income
    // handler until the coin has landed.
    if (auto* view = self->GetParent<RepairShopComponentView>(); view && view->esRepairShop)
        ESRepairShopSystem::Refresh(view->esRepairShop.get());
    // The hand-off: the table lets go of the weapon before the customer takes it, so nothing on the table
    // can reach it once the customer disposes of it.
    strikes->CurrentItem = nullptr;
    WeaponRackCustomerViewComponentSystem::AddItemToPlace(customer, item);
    CoTask<> exit = MoveToExit(self);
    co_await exit;
}

// Sees the customer out and launches the next round. isRunning stays true across the change, so a
// Start in between can't add a second chain.
CoTask<> RepairShopProcessViewComponentSystem::MoveToExit(Ref<RepairShopProcessViewComponent> self) {
    Ref<WeaponRackCustomerViewComponent> customer = self->customerView;
    if (!customer) co_return RepairChainEnds(self.get());
    CoTask<bool> walk = RepairWalk(self, customer, self->exitPoint.Get());
    if (!co_await walk) co_return RepairChainEnds(self.get());
    customer->Dispose();
    self->customerView = nullptr;
    // Detached rather than awaited: this round's coroutines can finish, where awaiting would nest
    // every new round inside the last.
    MoveToRepairTable(self).StartDetached();
}

// --- handlers --------------------------------------------------------------------------------------------

FORGE_EVENT(RepairShopUnlockEventRepairShopViewRefresh, SceneType::Client, RepairShopUnlockEvent) {
    eng::Analytics().TrackCustomEvent(CustomEventType::RepairShopUnlock, {});
    // No view means the village isn't loaded yet; Load then starts the cycle itself when it finds
    // the shop bought.
    if (RepairShopComponentView* view = RepairShopComponentViewSystem::Of(scene)) {
        RepairShopComponentViewSystem::Refresh(view);
        RepairShopComponentViewSystem::Start(view);
    }
    co_return;
}

// The repair's coin, then its diamond when it drew one, fly from the table into the open chest.
FORGE_EVENT(RepairShopComponentIncomeRefresh, SceneType::Client, RepairShopIncomeRefreshEvent) {
    Ref<RepairShopComponentView> view = RepairShopComponentViewSystem::Of(scene);
    if (!view) co_return;
    ForgingTableViewComponent* tableView = RepairTableView(view->ModelEntity());
    eng::Node* table = tableView ? tableView->templateObjTransform.Get() : nullptr;
    // The flights run one after the other. With money 50 and gem 1 the coin lands, then the
    // diamond, then the chests are refreshed once; with gem 0 the refresh follows the coin.
    if (a.money > 0) {
        CoTask<> coin = VillageEffects::FlyToChest(scene, kFly3DCoin, table, view->treasure1.Get());
        co_await coin;
        if (view->IsDisposed()) co_return;
    }
    if (a.gem > 0) {
        // Looked up again because the table's view may have gone while the coin was flying.
        tableView = RepairTableView(view->ModelEntity());
        table = tableView ? tableView->templateObjTransform.Get() : nullptr;
        CoTask<> diamond = VillageEffects::FlyToChest(scene, kFly3DDiamond, table, view->treasure1.Get());
        co_await diamond;
        if (view->IsDisposed()) co_return;
    }
    RepairShopComponentViewSystem::RefreshTreasure(view);
}

}  // namespace forge
