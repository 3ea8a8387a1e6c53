/*
 * Carries an item from a caught cart through its rack point to a buyer, with coroutines animating
 * the steps. A trigger hit leads to CatchCart, which hands the item to AddNewItem; that finds the
 * target point through PointOf and waits while the point's AddItem puts the item into itemQueue.
 * SaleItem takes from the front of that queue and starts two detached effects. Entities can go
 * while a coroutine waits, so state is tested again afterwards, and tokens kept on racks and
 * points let teardown end waits early. Load has to run before Start, which only raises a flag on
 * the racks that Load created.
 */
#include "shops/racks/WeaponRackViews.h"

#include <algorithm>
#include <charconv>

#include "boosts/model/DoubleIncomeComponent.h"
#include "boosts/model/WorldBoostComponents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/WorldComponent.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/PublishEvent.h"
#include "game/model/GameTimers.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/MineCarViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/ListComponent.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/RandomGenerator.h"
#include "shops/racks/RackCustomerViews.h"
#include "shops/racks/TreasureChestViewComponent.h"
#include "store/model/InGameStoreComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

using RackSet = WeaponRackComponentViewComponentSystem;
using Rack = WeaponRackViewComponentSystem;
using Point = WeaponRackPointViewComponentSystem;

namespace {

// Height between neighbouring places of a stack, in world units.
constexpr float kStackStep = 0.3f;
// Items from the seventh on lie hidden in the stack; they are still counted and sold in order.
constexpr size_t kVisibleStack = 6;
constexpr eng::Vec3 kUp{0.0f, 1.0f, 0.0f};

eng::Vec3 StackPlace(const eng::Node* point, size_t index) {
    return point->Position() + kUp * (static_cast<float>(index) * kStackStep);
}

// Unlike RootToShow, this leaves a view object that was given back where it is, so it suits items
// that stay hidden. The result may be null.
eng::Node* ItemRoot(ForgingTableItem* item) {
    auto* view = item ? item->GetComponent<ForgingItemViewComponent>() : nullptr;
    return view ? view->templateObjTransform.Get() : nullptr;
}

// The view root of an item about to be shown: one hidden deep in the stack takes its view object back.
eng::Node* RootToShow(ForgingTableItem* item) {
    auto* view = item ? item->GetComponent<ForgingItemViewComponent>() : nullptr;
    if (!view) return nullptr;
    if (view->givenBack) ForgingItemViewComponentSystem::TakeBackView(view);
    return view->templateObjTransform.Get();
}

// Registers the token in runningEffects so that Clear can reach the effect. Each exit of the
// effect after this call has to go through EndEffect, or the token stays in the list.
std::shared_ptr<CoCancellationToken> StartEffect(WeaponRackPointViewComponent* point) {
    auto token = std::make_shared<CoCancellationToken>();
    point->runningEffects.push_back(token);
    return token;
}

// Removes by pointer identity. When Clear has already emptied the list this finds nothing and
// changes nothing.
void EndEffect(WeaponRackPointViewComponent* point, const std::shared_ptr<CoCancellationToken>& token) {
    auto& running = point->runningEffects;
    running.erase(std::remove(running.begin(), running.end(), token), running.end());
}

// Gives the pooled object back, or destroys it once the pools are gone.
void Recycle(const Entity* owner, eng::Ref<eng::Node>& obj) { ViewServices::Recycle(owner, obj); }

}  // namespace

// --- rack set -------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WeaponRackComponentViewComponentAwakeSystem, WeaponRackComponentViewComponent) {
    self->weaponRackViewDict.clear();
}

FORGE_DESTROY_SYSTEM(WeaponRackComponentViewComponentDestroySystem, WeaponRackComponentViewComponent) {
    self->templateObjTransform.Reset();
    self->weaponRackViewDict.clear();
}

// A missing rack root is tolerated: the three racks are still created and entered in the
// dictionary, but they have no node and no points, so PointOf finds nothing on them.
void WeaponRackComponentViewComponentSystem::Load(WeaponRackComponentViewComponent* self,
                                                  eng::Node* environmentNode) {
    self->templateObjTransform = UIFindHelper::FindDeepChild(environmentNode, kWeaponRackRootName);
    // The keys serve twice: as the number in the node name (key 2 binds "武器架2") and as the rack
    // index that PointOf looks up from a table's data.
    for (int32_t key = 1; key <= 3; ++key) NewChild(self, key);
    auto* group = self->AddComponent<WeaponRackCustomerGroupViewComponent>().get();
    WeaponRackCustomerGroupViewComponentSystem::Load(group, environmentNode);
}

void WeaponRackComponentViewComponentSystem::NewChild(WeaponRackComponentViewComponent* self, int32_t key) {
    Ref<WeaponRackViewComponent> rack = self->AddChild<WeaponRackViewComponent>();
    Rack::Load(rack, self->templateObjTransform.Get(), CsFormat(kWeaponRackNameFormat, key));
    self->weaponRackViewDict[key] = rack;
}

void WeaponRackComponentViewComponentSystem::Start(WeaponRackComponentViewComponent* self) {
    for (auto& [key, rack] : self->weaponRackViewDict) rack->isStart = true;
}

void WeaponRackComponentViewComponentSystem::Clear(WeaponRackComponentViewComponent* self) {
    for (auto& [key, rack] : self->weaponRackViewDict) Rack::Clear(rack);
}

// Items still in the placement wait of AddItem are not in a queue yet and so are not part of the
// total.
int32_t WeaponRackComponentViewComponentSystem::GetTotalItemCount(WeaponRackComponentViewComponent* self) {
    int32_t count = 0;
    for (auto& [key, rack] : self->weaponRackViewDict) count += Rack::GetItemCount(rack);
    return count;
}

// The draw is over points, not items: a point holding one item is as likely as a point holding
// ten. The result is a raw pointer, so a caller that waits has to hold a Ref instead.
WeaponRackPointViewComponent* WeaponRackComponentViewComponentSystem::GetRandomHasItemPoint(
    WeaponRackComponentViewComponent* self) {
    auto filled = ListComponent<WeaponRackPointViewComponent*>::Create();
    for (auto& [key, rack] : self->weaponRackViewDict) {
        for (auto& [index, point] : rack->pointDict) {
            if (Point::HasItem(point)) filled->push_back(point.get());
        }
    }
    // Has to leave before the draw, which needs at least one candidate.
    if (filled->empty()) return nullptr;
    return (*filled)[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int>(filled->size())))];
}

WeaponRackPointViewComponent* WeaponRackComponentViewComponentSystem::PointOf(WeaponRackComponentViewComponent* self,
                                                                              const ForgingTable* table) {
    if (!table) return nullptr;
    const DocForgingTable& doc = ForgingTableSystem::DocData(table);
    // The rack index in the table data is 1-based, like the dictionary keys, and is used as it is.
    auto rack = self->weaponRackViewDict.find(doc.WeaponRackPlacePointIndexX);
    if (rack == self->weaponRackViewDict.end() || rack->second->IsDisposed()) return nullptr;
    // The point index is 1-based in the data but 0-based in pointDict. X = 2 and Y = 3 give rack 2
    // and pointDict[2], the third child node of that rack.
    auto point = rack->second->pointDict.find(doc.WeaponRackPlacePointIndexY - 1);
    if (point == rack->second->pointDict.end() || point->second->IsDisposed()) return nullptr;
    return point->second.get();
}

// --- rack -----------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WeaponRackViewComponentAwakeSystem, WeaponRackViewComponent) {
    self->isStart = false;
    self->pointDict.clear();
}

FORGE_DESTROY_SYSTEM(WeaponRackViewComponentDestroySystem, WeaponRackViewComponent) {
    // The binder sits on the scene node rather than on this entity, so its callback is taken off
    // before the reference is dropped.
    if (TriggerEnter2DBinder* binder = self->triggerBinder.Get()) binder->TriggerEnterAction = nullptr;
    self->triggerBinder.Reset();
    self->templateObjTransform.Reset();
    self->pointDict.clear();
    // The token is moved out first, so the field is already empty if cancelling runs a waiting
    // coroutine at once. A placement cancelled in its wait disposes its item.
    if (auto token = std::move(self->cancellationToken3)) token->Cancel();
}

void WeaponRackViewComponentSystem::Load(WeaponRackViewComponent* self, eng::Node* parentNode,
                                         const std::string& name) {
    eng::Node* node = parentNode ? parentNode->Find(name) : nullptr;
    self->templateObjTransform = node;
    // Without its node the rack gets neither a trigger nor points: it catches no cart, counts 0
    // items and takes no delivery.
    if (!node) return;
    auto* binder = node->AddOrGet<TriggerEnter2DBinder>();
    binder->TargetLayerName = kConveyorObjectLayer;
    // The callback is bound through WhileAlive because the node's binder can be called
    // independently of this entity's lifetime.
    binder->TriggerEnterAction = WhileAlive(
        self, [](WeaponRackViewComponent* rack, eng::Collider2D& collider) { TriggerEnterAction(rack, collider); });
    self->triggerBinder = binder;
    // Child order decides the point index, so reordering the child nodes in the scene changes
    // which table delivers to which point.
    for (int32_t i = 0; i < node->ChildCount(); ++i) {
        Ref<WeaponRackPointViewComponent> point = self->AddChild<WeaponRackPointViewComponent>();
        Point::Load(point, node->GetChild(i));
        self->pointDict[i] = point;
    }
}

// The flag drops before the points are emptied, so that no new cart is accepted while items are
// being disposed.
void WeaponRackViewComponentSystem::Clear(WeaponRackViewComponent* self) {
    self->isStart = false;
    for (auto& [index, point] : self->pointDict) Point::Clear(point);
}

int32_t WeaponRackViewComponentSystem::GetItemCount(WeaponRackViewComponent* self) {
    int32_t count = 0;
    for (auto& [index, point] : self->pointDict) count += Point::GetCount(point);
    return count;
}

// Turns a collider into an entity id and passes on the id, not a pointer; CatchCart looks the cart
// up again and returns if it is not a live mine cart.
void WeaponRackViewComponentSystem::TriggerEnterAction(WeaponRackViewComponent* self, eng::Collider2D& collider) {
    if (self->IsDisposed() || !self->isStart) return;
    eng::Node& obj = collider.GetNode();
    auto* link = obj.Get<ViewObjectEntityIdComponent>();
    // The collider may sit on a child of the view object, in which case the id is carried by a
    // parent node.
    if (!link) link = obj.GetInParent<ViewObjectEntityIdComponent>();
    if (!link) return;
    CatchCart(self, link->EntityInstanceId).StartDetached();
}

CoTask<> WeaponRackViewComponentSystem::CatchCart(Ref<WeaponRackViewComponent> self, int64_t cartInstanceId) {
    Ref<MineCarViewComponent> cart = FindLive<MineCarViewComponent>(cartInstanceId);
    if (!cart || self->IsDisposed() || !self->isStart) co_return;
    // Comes before the wait because the cart stays alive until its item has been placed, which
    // takes at least the 400 ms of AddItem in the normal case.
    MineCarViewComponentSystem::DisableSimulate(cart);
    if (Ref<ForgingTableItem> item = cart->forgingTableItem; item && !item->IsDisposed()) {
        // During the placement the item belongs to the rack, not to the cart. AddItem moves it on
        // to the point, and its parent test relies on the item not being a child of the point yet.
        self->AddChild(item.get());
        auto token = std::make_shared<CoCancellationToken>();
        self->cancellationToken3 = token;
        co_await AddNewItem(self, item, token);
        // The cart may have gone or carry another item after the wait; the link is cleared only if
        // it still names the item placed here.
        if (!cart->IsDisposed() && cart->forgingTableItem == item) cart->forgingTableItem = nullptr;
    }
    // Reached for an empty cart too: it is removed without any placement.
    if (cart->IsDisposed()) co_return;
    // A cart with an owning set is removed through that set, by its instance id; only a cart
    // without one is disposed directly.
    if (auto* cars = cart->GetParent<MineCarComponentViewComponent>()) {
        MineCarComponentViewComponentSystem::RemoveACar(cars, cart->InstanceId());
    } else {
        cart->Dispose();
    }
}

CoTask<> WeaponRackViewComponentSystem::AddNewItem(Ref<WeaponRackViewComponent> self, Ref<ForgingTableItem> item,
                                                   std::shared_ptr<CoCancellationToken> token) {
    if (!item || item->IsDisposed()) co_return;
    if (item->GetComponent<ForgingTableItemRareComponent>()) {
        if (auto* view = item->GetComponent<ForgingItemViewComponent>())
            ForgingItemViewComponentSystem::ControlRareInfo(view, false);
    }
    // The target comes from the item's table, not from the rack that caught the cart: an item
    // whose table names rack 3 goes there even if rack 1 caught it.
    ForgingTable* table = item->parentForgingTable.get();
    auto* rackSet = self->GetParent<WeaponRackComponentViewComponent>();
    WeaponRackPointViewComponent* point =
        table && !table->IsDisposed() && rackSet && !rackSet->IsDisposed() ? RackSet::PointOf(rackSet, table) : nullptr;
    if (!point) {
        // Nowhere to lie: the item is lost rather than left on the cart, whose object goes back to its pool.
        item->Dispose();
        co_return;
    }
    // Held as a Ref because the set is used again after the wait, when the raw pointer could no
    // longer be relied on.
    Ref<WeaponRackComponentViewComponent> set = rackSet;
    // The placement gets its own token, which replaces the caller's in cancellationToken3.
    // Destroying the rack then cancels the wait inside AddItem.
    auto placing = std::make_shared<CoCancellationToken>();
    self->cancellationToken3 = placing;
    co_await Point::AddItem(point, item, placing);
    // The customer check needs both the rack and its set alive. It comes after the wait so that
    // the new item is already in the queue when the group looks.
    if (self->IsDisposed() || CoTaskHelper::IsCancel(token) || set->IsDisposed()) co_return;
    if (auto* group = set->GetComponent<WeaponRackCustomerGroupViewComponent>())
        WeaponRackCustomerGroupViewComponentSystem::CheckNextCustomerStart(group);
}

// --- rack point -----------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WeaponRackPointViewComponentAwakeSystem, WeaponRackPointViewComponent) {
    self->itemQueue.clear();
}

// Clear is called here for its tokens as well: coin flights and income texts still waiting are
// ended with the point.
FORGE_DESTROY_SYSTEM(WeaponRackPointViewComponentDestroySystem, WeaponRackPointViewComponent) {
    // The items are children of the point and have gone with it.
    Point::Clear(self);
    self->templateObjTransform.Reset();
}

void WeaponRackPointViewComponentSystem::Load(WeaponRackPointViewComponent* self, eng::Node* node) {
    self->templateObjTransform = node;
}

// Starts the flight to a provisional place, waits, then fixes the final place when the item enters
// the queue. An item that fails a check on the way is disposed, so it is not left without an
// owner.
CoTask<> WeaponRackPointViewComponentSystem::AddItem(Ref<WeaponRackPointViewComponent> self,
                                                     Ref<ForgingTableItem> item,
                                                     std::shared_ptr<CoCancellationToken> token) {
    if (self->IsDisposed() || !item || item->IsDisposed()) co_return;
    auto* view = item->GetComponent<ForgingItemViewComponent>();
    eng::Node* pointNode = self->templateObjTransform.Get();
    eng::Node* root = view ? view->templateObjTransform.Get() : nullptr;
    eng::Node* itemObject = view ? view->itemObject.Get() : nullptr;
    if (!pointNode || !root || !itemObject) {
        item->Dispose();
        co_return;
    }
    // Items still in their placement wait are not counted; the item takes its true place when it joins the
    // stack (below).
    const size_t k = self->itemQueue.size();
    itemObject->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (eng::Node* ground = view->groundItemObject.Get()) ground->SetLocalScale({1.0f, 1.0f, 1.0f});
    eng::TweenScale(*root, 1.0f, 0.3f);
    root->SetParent(pointNode, true);
    eng::TweenPosition(*root, StackPlace(pointNode, k), 0.3f);
    eng::TweenLocalRotation(*itemObject, pointNode->EulerAngles(), 0.3f);
    // With six items already stacked k is 6, so the seventh is hidden at once and its flight is
    // not seen.
    if (k >= kVisibleStack) root->SetActive(false);

    // The wait outlasts the 0.3 s tweens by 0.1 s, so the item normally lies still before it can
    // be sold.
    co_await ScaledTimers(self.get())->WaitAsync(400, token);

    if (CoTaskHelper::IsCancel(token)) {
        item->Dispose();
        co_return;
    }
    if (item->IsDisposed()) co_return;
    // Both nodes are read again, since the point or the item's view may have lost them during the
    // wait.
    pointNode = self->templateObjTransform.Get();
    root = ItemRoot(item);
    if (self->IsDisposed() || !pointNode || !root) {
        item->Dispose();
        co_return;
    }
    root->SetParent(pointNode, true);
    // Taking the item as a child and queueing it belong together. The test keeps an item that is
    // already a child of this point from being queued twice.
    if (item->Parent() != self.get()) {
        self->AddChild(item.get());
        self->itemQueue.push_back(item);
        // Its place was counted before the wait: a sale meanwhile took an item from under it (it would hang
        // over an empty place), or an item landing just before it joined the stack first (the two would lie
        // in one place), and the next sale would be the first to re-lay the stack. It goes to its place now.
        const size_t at = self->itemQueue.size() - 1;
        // For example, with three items lying there k is 3, a height of 0.9. One sale during the
        // wait leaves two, so the item joins at place 2 and is moved down to 0.6.
        if (at != k) {
            // A long frame ends the wait and the slide to the counted place together: finished first, the
            // slide cannot take it back there afterwards.
            eng::KillTweens(*root, true);
            if (at < kVisibleStack) {
                root->SetPosition(StackPlace(pointNode, at));
                // Needed when the provisional place was hidden and the final one is not, as when k
                // was 6 and a sale made it 5.
                root->SetActive(true);
            } else {
                root->SetActive(false);
            }
        }
    }
    // Hidden in the stack it needs no view object until a sale brings it up.
    if (!root->ActiveSelf()) {
        // RootToShow is the counterpart: it takes the view object back once a sale moves the item
        // into the visible part.
        if (auto* shown = item->GetComponent<ForgingItemViewComponent>()) ForgingItemViewComponentSystem::GiveBackView(shown);
    }
}

// Removes the item from the queue but neither disposes it nor changes its parent; it stays a child
// of the point until the caller takes it over.
Ref<ForgingTableItem> WeaponRackPointViewComponentSystem::SaleItem(WeaponRackPointViewComponent* self) {
    if (self->itemQueue.empty()) return nullptr;
    Ref<ForgingTableItem> item = std::move(self->itemQueue.front());
    self->itemQueue.pop_front();
    // The sale is credited before any effect starts, so cutting the effects short does not touch
    // the money. The returned income is used only for the text.
    const double income = ForgingTableItemSystem::OnSale(item);
    ShowPeekItem(self);
    ShowIncomeText(self, income, item->parentForgingTable).StartDetached();
    ShowIncomeMoney(self).StartDetached();
    // Listeners see a queue that no longer holds the sold item, but the stack below has not been
    // re-laid yet.
    PublishEvent(self, SellWeaponEvent{});
    eng::Node* pointNode = self->templateObjTransform.Get();
    // After the pop each remaining item has moved down one index. The item that was at 6 is now at
    // 5, takes its view object back if needed, and appears.
    for (size_t i = 0; i < self->itemQueue.size(); ++i) {
        // Items that stay hidden are read through ItemRoot, so that re-laying the stack does not
        // fetch view objects for them.
        eng::Node* root = i >= kVisibleStack ? ItemRoot(self->itemQueue[i]) : RootToShow(self->itemQueue[i]);
        if (!root) continue;
        if (i >= kVisibleStack) {
            root->SetActive(false);
        } else {
            if (pointNode) root->SetPosition(StackPlace(pointNode, i));
            root->SetActive(true);
        }
    }
    return item;
}

// Only makes the front item visible; its position is set by the loop in SaleItem.
void WeaponRackPointViewComponentSystem::ShowPeekItem(WeaponRackPointViewComponent* self) {
    if (self->itemQueue.empty()) return;
    if (eng::Node* root = RootToShow(self->itemQueue.front())) root->SetActive(true);
}

std::string WeaponRackPointViewComponentSystem::IncomeText(double income, float mul) {
    const std::string amount = NumberUnitConversion::ToUnit(income, 1000);
    // A factor below 2 is not shown: 1.5 gives just "+" and the amount.
    if (mul < 2.0f) return "+" + amount;
    // The placeholders are filled by number, not by order of appearance. A factor of 2 gives 120
    // percent size, a factor of 3 or more gives 180.
    return CsFormat("<color=#FFB000><size={2}%>+{0} x{1}</color>", amount, mul, mul < 3.0f ? 120 : 180);
}

// Shows the income floating at the point. It works from values handed in at the sale, so it needs
// nothing from the sold item afterwards.
CoTask<> WeaponRackPointViewComponentSystem::ShowIncomeText(Ref<WeaponRackPointViewComponent> self, double income,
                                                            Ref<ForgingTable> table) {
    Scene* scene = SceneHelper::DomainScene(self.get());
    auto* canvas = scene ? scene->GetComponent<CanvasViewComponent>() : nullptr;
    ViewObjectPoolContainer* pools = ViewServices::TryPools(self.get());
    if (!canvas || !pools) co_return;
    auto token = StartEffect(self);
    self->cancellationToken2 = token;
    eng::Ref<eng::Node> text = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kIncomeTextTemplate,
                                                                                 canvas->threeDCanvasTrans.Get());
    eng::Node* obj = text.Get();
    eng::Node* pointNode = self->templateObjTransform.Get();
    // The fetch may finish after the point has gone or been cleared. The object is given back on
    // this path too, otherwise it would be lost to the pool.
    if (!obj || self->IsDisposed() || token->IsDispose() || !pointNode) {
        EndEffect(self, token);
        Recycle(self, text);
        co_return;
    }
    // A pooled object can still carry the state of its last use, so scale, rotation, position and
    // text alpha are all set afresh.
    obj->SetActive(true);
    obj->SetLocalScale({1.0f, 1.0f, 1.0f});
    obj->SetLocalRotation({});
    obj->SetLocalPosition({});
    auto* label = obj->GetInChildren<eng::Text>(true);
    if (label) {
        eng::Color c = label->color;
        c.a = 1.0f;
        label->color = c;
    }
    obj->SetPosition(pointNode->Position());

    // The boosts that multiply a sale, as the formulas apply them.
    float mul = 1.0f;
    // The factors are multiplied together: 2 from one boost and 1.5 from another give 3. The
    // product affects only the wording, since the income was fixed when the item was sold.
    if (auto* doubleIncome = scene->GetComponent<DoubleIncomeComponent>())
        mul = DoubleIncomeComponentSystem::GetMulValue(doubleIncome);
    World* world = table && !table->IsDisposed() ? ForgingTableSystem::GetWorld(table) : nullptr;
    if (auto* chosen = world ? world->GetComponent<ChooseItemDoubleIncomeComponent>() : nullptr)
        mul *= static_cast<float>(
            ChooseItemDoubleIncomeComponentSystem::GetMulValue(chosen, ForgingTableSystem::GetEntityInfo(table)));
    auto* store = scene->GetComponent<InGameStoreComponent>();
    if (auto* profit = store ? store->GetComponent<ProfitBoostComponent>() : nullptr)
        mul *= static_cast<float>(ProfitBoostComponentSystem::GetValue(profit));
    if (label) label->text = IncomeText(income, mul);

    auto* show = obj->Get<::forge::ShowIncomeText>();
    if (show) show->ReStart();
    // Without the animation component the wait is 0 ms and the text goes back almost at once.
    co_await ScaledTimers(self.get())->WaitAsync(show ? show->lDuration : 0, token);
    // The component is tested again because its node may have been destroyed during the wait;
    // rewinding comes before the object returns to the pool.
    if (show && show->IsAlive()) show->ReWind();
    EndEffect(self, token);
    Recycle(self, text);
}

// Flies one coin to the chest and counts it there on arrival, so the chest's count lags the sale
// by about 0.9 s.
CoTask<> WeaponRackPointViewComponentSystem::ShowIncomeMoney(Ref<WeaponRackPointViewComponent> self) {
    ViewObjectPoolContainer* pools = ViewServices::TryPools(self.get());
    eng::Node* pointNode = self->templateObjTransform.Get();
    if (!pools || !pointNode) co_return;
    auto token = StartEffect(self);
    self->cancellationToken1 = token;
    eng::Ref<eng::Node> coin = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kSaleCoinTemplate, pointNode);
    eng::Node* obj = coin.Get();
    if (!obj || self->IsDisposed() || token->IsDispose()) {
        EndEffect(self, token);
        Recycle(self, coin);
        co_return;
    }
    obj->SetActive(true);
    obj->SetLocalPosition({});
    Ref<TreasureChestViewComponent> chest = TreasureChestViewComponentSystem::OfRackPoint(self);
    // The target is read once at the start. Without a chest the coin rests on the point for the
    // same time and nothing is counted.
    if (eng::Node* chestNode = chest ? chest->templateObjTransform.Get() : nullptr)
        eng::TweenPosition(*obj, chestNode->Position(), 0.9f);
    // Matches the 0.9 s of the tween, so the coin is counted as it reaches the chest.
    co_await ScaledTimers(self.get())->WaitAsync(900, token);
    // A coin cut short (the world was hidden) adds nothing to the chest.
    if (!token->IsDispose() && chest && !chest->IsDisposed()) TreasureChestViewComponentSystem::AddCount(chest);
    EndEffect(self, token);
    Recycle(self, coin);
}

void WeaponRackPointViewComponentSystem::Clear(WeaponRackPointViewComponent* self) {
    // The queue is moved to a local before anything is disposed, so code that disposal calls back
    // into finds the point already empty.
    std::deque<Ref<ForgingTableItem>> items = std::move(self->itemQueue);
    // A moved-from deque is valid but its content is unspecified, so it is emptied explicitly.
    self->itemQueue.clear();
    for (Ref<ForgingTableItem>& item : items) item->Dispose();
    // Cancelling may resume an effect at once, and its EndEffect erases from runningEffects.
    // Looping over a local copy keeps the iteration valid.
    std::vector<std::shared_ptr<CoCancellationToken>> running = std::move(self->runningEffects);
    self->runningEffects.clear();
    for (auto& token : running) token->Cancel();
    // The latest tokens may also have been in the list above, so a token can be cancelled twice
    // here. Moving them out leaves both fields null.
    if (auto token = std::move(self->cancellationToken1)) token->Cancel();
    if (auto token = std::move(self->cancellationToken2)) token->Cancel();
}

}  // namespace forge
