/*
 * Customers pass through a queue: LoadNextCustomer builds one at the entrance,
 * CheckNextCustomerStart releases the front one when the racks hold enough, and StartBuy then
 * drives it from rack to rack until MoveToExit disposes it. The group's isStart flag and its two
 * customer lists are shared by all of these steps, and Clear empties them when the group stops.
 * Most steps are coroutines, so a customer or its group can be disposed during a wait; the code
 * after a wait therefore tests for this before it goes on. Looks and templates are pooled nodes
 * that go back to their pools when the customer is destroyed.
 */
#include "shops/racks/RackCustomerViews.h"

#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/PublishEvent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ViewServices.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/tween/NodeTweens.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/Numeric.h"
#include "runtime/util/RandomGenerator.h"
#include "shops/racks/WeaponRackViews.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

using Group = WeaponRackCustomerGroupViewComponentSystem;
using Customer = WeaponRackCustomerViewComponentSystem;

namespace {

// Accepts a null group, so callers can chain it onto GroupOf and test the result once.
WeaponRackComponentViewComponent* RackSetOf(WeaponRackCustomerGroupViewComponent* group) {
    return group ? group->GetParent<WeaponRackComponentViewComponent>() : nullptr;
}

WeaponRackCustomerGroupViewComponent* GroupOf(WeaponRackCustomerViewComponent* customer) {
    return customer->GetParent<WeaponRackCustomerGroupViewComponent>();
}

// The world whose racks the customer visits: group -> rack set -> world view -> world.
World* WorldOf(WeaponRackCustomerViewComponent* customer) {
    WeaponRackComponentViewComponent* rackSet = RackSetOf(GroupOf(customer));
    Entity* worldView = rackSet ? rackSet->Parent() : nullptr;
    return worldView ? worldView->GetParent<World>() : nullptr;
}

// Tested after a walk: a wait also ends when its token is cancelled, so getting past the wait does
// not prove that the customer arrived.
bool Stopped(const Ref<WeaponRackCustomerViewComponent>& self) {
    return self->IsDisposed() || CoTaskHelper::IsCancel(self->cancellationToken1);
}

// A body or an armour to wear, from its pool: one that another customer wore comes back shown, with its
// animators back where the template starts them, as a new one would be.
CoTask<eng::Ref<eng::Node>> FetchLook(Ref<WeaponRackCustomerViewComponent> self, std::string path,
                                      eng::Node* mount) {
    ViewObjectPoolContainer* pools = ViewServices::Pools(self.get());
    eng::Ref<eng::Node> look =
        co_await ViewObjectPoolContainerSystem::FetchAsync(pools, std::move(path), mount);
    // The customer's destroy step has already run by now and could not recycle a look it did not
    // hold yet, so the late arrival is handed back here.
    if (self->IsDisposed()) {
        ViewServices::Recycle(self.get(), look);
        co_return eng::Ref<eng::Node>();
    }
    if (eng::Node* node = look.Get()) {
        node->SetActive(true);
        for (eng::Animator* animator : node->GetAllInChildren<eng::Animator>(true)) animator->Rebind();
    }
    co_return look;
}

}  // namespace

// --- group ----------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WeaponRackCustomerGroupViewComponentAwakeSystem, WeaponRackCustomerGroupViewComponent) {
    self->isStart = false;
    self->canStartNextCustomer = true;
}

FORGE_DESTROY_SYSTEM(WeaponRackCustomerGroupViewComponentDestroySystem, WeaponRackCustomerGroupViewComponent) {
    self->isStart = false;
    // The token is moved out before it is cancelled, so the field is already empty if the
    // cancelled cool-down resumes at once.
    if (auto token = std::move(self->cancellationToken1)) token->Cancel();
    self->customerViewComponents.clear();
    self->customerViewComponentList.clear();
}

void WeaponRackCustomerGroupViewComponentSystem::Load(WeaponRackCustomerGroupViewComponent* self,
                                                      eng::Node* environmentNode) {
    self->customerPoint = UIFindHelper::FindDeepChild(environmentNode, kCustomerEntranceName);
    self->customExitPoint = UIFindHelper::FindDeepChild(environmentNode, kCustomerExitName);
    self->canStartNextCustomer = true;
}

void WeaponRackCustomerGroupViewComponentSystem::Start(WeaponRackCustomerGroupViewComponent* self) {
    self->isStart = true;
    LoadNextCustomer(self).StartDetached();
}

// Start calls this for the first customer, and each release calls it for a replacement. The
// customer becomes a child of the group before its load, which lets Clear find it while it is in
// neither list.
CoTask<> WeaponRackCustomerGroupViewComponentSystem::LoadNextCustomer(Ref<WeaponRackCustomerGroupViewComponent> self) {
    if (!self->isStart || self->IsDisposed()) co_return;
    Ref<WeaponRackCustomerViewComponent> customer = self->AddChild<WeaponRackCustomerViewComponent>();
    co_await Customer::Load(customer, self->customerPoint.Get());
    // A hide during the load disposed the customer (and a show may have started the group again with a
    // new first customer): only a customer that survived its load joins.
    if (customer->IsDisposed()) co_return;
    if (self->IsDisposed() || !self->isStart) {
        customer->Dispose();
        co_return;
    }
    // The queue decides whose turn it is and loses the customer at its start; the other list keeps
    // it until it leaves, so that Clear can still reach it on its walk.
    self->customerViewComponents.push_back(customer);
    self->customerViewComponentList.push_back(customer);
}

void WeaponRackCustomerGroupViewComponentSystem::CheckNextCustomerStart(WeaponRackCustomerGroupViewComponent* self) {
    CheckNextCustomerStartAsync(self).StartDetached();
}

CoTask<> WeaponRackCustomerGroupViewComponentSystem::CheckNextCustomerStartAsync(
    Ref<WeaponRackCustomerGroupViewComponent> self) {
    // With no customer waiting yet, the check simply ends; nothing is remembered, and a later
    // check has to start the customer.
    if (!self->isStart || !self->canStartNextCustomer || self->customerViewComponents.empty()) co_return;
    WeaponRackComponentViewComponent* rackSet = RackSetOf(self);
    if (!rackSet) co_return;
    // Items already promised to customers under way still count: nothing is reserved.
    if (WeaponRackComponentViewComponentSystem::GetTotalItemCount(rackSet) <
        self->customerViewComponents.front()->wantedCount)
        co_return;
    // Lowered before the first wait, so that further checks made during the load or the cool-down
    // return at the top and cannot release a second customer.
    self->canStartNextCustomer = false;
    StartNextCustomer(self);
    // The replacement is loaded before the cool-down begins, so the gap between two starts is the
    // load time plus the spawn duration.
    co_await LoadNextCustomer(self);
    if (self->IsDisposed()) co_return;
    if (!self->isStart) {
        // Hidden meanwhile: the cool-down is over with the run it belonged to.
        self->canStartNextCustomer = true;
        co_return;
    }
    auto token = std::make_shared<CoCancellationToken>();
    self->cancellationToken1 = token;
    const float spawn = UniversalConfigTable().CustomerSpawnDuration();
    // The setting is in seconds and the timer takes milliseconds: 1.5 becomes 1500. The wait runs
    // on the scaled game clock.
    co_await ScaledTimers(self.get())->WaitAsync(SaturateCast<int64_t>(spawn * 1000.0f), token);
    // Also reached when Clear cuts the wait short, so a group that is started again is not left
    // blocked by the old cool-down.
    if (!self->IsDisposed()) self->canStartNextCustomer = true;
}

// Takes the front customer off the queue before it sets out, so the next check looks at the one
// behind it. It stays in customerViewComponentList while it shops.
void WeaponRackCustomerGroupViewComponentSystem::StartNextCustomer(WeaponRackCustomerGroupViewComponent* self) {
    if (!self->isStart || self->customerViewComponents.empty()) return;
    Ref<WeaponRackCustomerViewComponent> customer = std::move(self->customerViewComponents.front());
    self->customerViewComponents.pop_front();
    Customer::PlayBack(customer);
    Customer::StartBuy(customer).StartDetached();
}

// Drops the customer from the list of living ones without disposing it; MoveToExit does that next.
// A stopped group is left alone because Clear handles the lists itself.
void WeaponRackCustomerGroupViewComponentSystem::RemoveChild(WeaponRackCustomerGroupViewComponent* self,
                                                             WeaponRackCustomerViewComponent* customer) {
    if (!self->isStart) return;
    auto& list = self->customerViewComponentList;
    std::erase_if(list, [customer](const Ref<WeaponRackCustomerViewComponent>& c) { return c.get() == customer; });
}

// Stops the group first, so that any coroutine woken by the disposals finds isStart false. Each
// list is moved into a local before its loop, which keeps the loop independent of changes to the
// group's fields. A waiting customer is in both lists, so Dispose has to tolerate a second call.
void WeaponRackCustomerGroupViewComponentSystem::Clear(WeaponRackCustomerGroupViewComponent* self) {
    self->isStart = false;
    std::vector<Ref<WeaponRackCustomerViewComponent>> living = std::move(self->customerViewComponentList);
    self->customerViewComponentList.clear();
    for (auto& customer : living) customer->Dispose();
    std::deque<Ref<WeaponRackCustomerViewComponent>> waiting = std::move(self->customerViewComponents);
    self->customerViewComponents.clear();
    for (auto& customer : waiting) customer->Dispose();
    // A customer still loading is in neither list yet.
    std::vector<Ref<Entity>> rest;
    // The children are copied out first, so that the disposals do not alter the collection being
    // walked.
    for (auto& [id, child] : self->Children()) rest.push_back(child);
    for (auto& child : rest) child->Dispose();
    if (auto token = std::move(self->cancellationToken1)) token->Cancel();
}

// --- customer -------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(WeaponRackCustomerViewComponentAwakeSystem, WeaponRackCustomerViewComponent) {
    self->wantedCount = 0;
    self->forgingTableItems.clear();
}

FORGE_DESTROY_SYSTEM(WeaponRackCustomerViewComponentDestroySystem, WeaponRackCustomerViewComponent) {
    // The body and the armour hang under the template object, so they go back to their pools
    // before it does; otherwise the template would be pooled with them still attached.
    ViewServices::Recycle(self, self->body);
    ViewServices::Recycle(self, self->armor);
    if (eng::Node* obj = self->templateObjTransform.Get()) {
        // A tween left running would go on moving the node after the pool had handed it to someone
        // else.
        eng::KillTweens(*obj);
        ViewServices::Recycle(self, self->templateObjTransform);
    }
    self->templateObjTransform.Reset();
    self->itemPlacePoint.Reset();
    self->bodyAnimator.Reset();
    self->armorAnimator.Reset();
    // The carried items are children of the customer and have gone with it.
    self->forgingTableItems.clear();
    // Cancelled in place, so that the walk it ends reads it as cancelled.
    if (self->cancellationToken1) self->cancellationToken1->Cancel();
}

CoTask<> WeaponRackCustomerViewComponentSystem::Load(Ref<WeaponRackCustomerViewComponent> self, eng::Node* parentNode) {
    self->frontAnimationHash = eng::Animator::StringToHash(self->frontAnimationName);
    self->backAnimationHash = eng::Animator::StringToHash(self->backAnimationName);
    RefreshWantedCountRange(self);
    // The upper bound of RandomNumber is excluded, hence the + 1: a range of 1 to 3 calls
    // RandomNumber(1, 4) and yields 1, 2 or 3.
    self->wantedCount = RandomGenerator::RandomNumber(self->wantedCountRangeMin, self->wantedCountRangeMax + 1);

    ViewObjectPoolContainer* pools = ViewServices::Pools(self.get());
    eng::Ref<eng::Node> fetched = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kCustomerTemplate, parentNode);
    // The destroy step ran before templateObjTransform was set, so this node must be recycled
    // here.
    if (self->IsDisposed()) {
        ViewServices::Recycle(self.get(), fetched);
        co_return;
    }
    eng::Node* obj = fetched.Get();
    // Without a template the customer remains, but has no node; the animation, stacking and
    // walking methods below each check for that.
    if (!obj) co_return;
    self->templateObjTransform = obj;
    obj->SetLocalPosition({});

    const auto& bodies = GameTables().TbCustomer.DataList();
    if (!bodies.empty()) {
        const auto& doc = bodies[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int>(bodies.size())))];
        eng::Ref<eng::Node> made =
            co_await FetchLook(self, doc.TemplatePath, obj->Find("Root/史莱姆通用挂点"));
        // FetchLook has already recycled the node in this case, so there is nothing to give back.
        if (self->IsDisposed()) co_return;
        self->body = made;
        if (eng::Node* body = made.Get()) self->bodyAnimator = body->GetInChildren<eng::Animator>(true);
    }
    const auto& armours = GameTables().TbCustomerArmor.DataList();
    // The draw gives 0 to 9, and 6, 7, 8 and 9 qualify, which makes 4 in 10. With an empty armour
    // table nobody wears any.
    if (RandomGenerator::RandomNumber(0, 10) >= 6 && !armours.empty()) {
        const auto& doc = armours[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int>(armours.size())))];
        // Read again from the reference instead of using obj, because the node may have gone
        // during the wait for the body.
        eng::Node* mount = self->templateObjTransform ? self->templateObjTransform->Find("Root/防具通用挂点") : nullptr;
        eng::Ref<eng::Node> made = co_await FetchLook(self, doc.TemplatePath, mount);
        if (self->IsDisposed()) co_return;
        self->armor = made;
        if (eng::Node* armor = made.Get()) self->armorAnimator = armor->GetInChildren<eng::Animator>(true);
        self->armorFrontAnimationName = doc.FrontAnimationPath;
        self->armorBackAnimationName = doc.BackAnimationPath;
        self->armorFrontAnimationHash = eng::Animator::StringToHash(doc.FrontAnimationPath);
        self->armorBackAnimationHash = eng::Animator::StringToHash(doc.BackAnimationPath);
    }
    // Another wait may have passed since obj was read, so it is refreshed before use.
    obj = self->templateObjTransform.Get();
    if (!obj) co_return;
    obj->SetActive(true);
    self->itemPlacePoint = UIFindHelper::FindDeepChild(obj, "物品挂点");
}

// Sets the bounds from which Load draws wantedCount. With a configured range of 1 to 3, one
// unlocked forging table gives a maximum of 1, and two or more give 3. A missing feature component
// counts as no unlocked table, and an empty range falls back to 1 for both bounds.
void WeaponRackCustomerViewComponentSystem::RefreshWantedCountRange(WeaponRackCustomerViewComponent* self) {
    const auto& range = UniversalConfigTable().CustomerWantItemCountRange();
    Scene* scene = SceneHelper::DomainScene(self);
    auto* features = scene ? scene->GetComponent<UnlockFeatureComponent>() : nullptr;
    const int32_t unlocked = features ? features->forgingTableUnlockCount : 0;
    self->wantedCountRangeMin = range.empty() ? 1 : range[0];
    self->wantedCountRangeMax = unlocked < 2 || range.size() < 2 ? 1 : range[1];
}

// Each pass picks a random filled point, walks there and takes one item. A customer that wants 2
// makes two visits, and the third pass finds wantedCount at 0 and turns to the exit. The point is
// chosen afresh on every pass because the stock can change during a walk.
CoTask<> WeaponRackCustomerViewComponentSystem::StartBuy(Ref<WeaponRackCustomerViewComponent> self) {
    while (!self->IsDisposed()) {
        WeaponRackComponentViewComponent* rackSet = RackSetOf(GroupOf(self));
        WeaponRackPointViewComponent* found =
            self->wantedCount >= 1 && rackSet ? WeaponRackComponentViewComponentSystem::GetRandomHasItemPoint(rackSet)
                                              : nullptr;
        eng::Node* pointNode = found ? found->templateObjTransform.Get() : nullptr;
        if (!pointNode) {
            // Nothing more wanted, or nothing left to buy: the customer leaves with what it has.
            co_await MoveToExit(self);
            co_return;
        }
        // Held as a reference across the walk, so that IsDisposed can be asked afterwards even if
        // the rack point has been removed.
        Ref<WeaponRackPointViewComponent> point = found;
        // The customer stops 0.8 units below the point: for a point at height 2.0 it walks to 1.2.
        const eng::Vec3 stop = pointNode->Position() + eng::Vec3{0.0f, -0.8f, 0.0f};
        co_await MoveTo(self, stop.x, stop.y, stop.z);
        // Must come before SaleItem, or a customer whose walk was cancelled would still take an
        // item off the rack.
        if (Stopped(self)) co_return;
        // Another customer may have emptied the point meanwhile; the visit still counts.
        Ref<ForgingTableItem> item = point->IsDisposed() ? nullptr : WeaponRackPointViewComponentSystem::SaleItem(point);
        AddItemToPlace(self, item);
        --self->wantedCount;
        // The back view was set when the customer set out; from its first stop onwards it shows
        // its front, also on the walks that follow within this loop.
        PlayFront(self);
    }
}

// The body leads: if it has no animator, the armour is not played either, which keeps the two from
// showing different views.
void WeaponRackCustomerViewComponentSystem::PlayFront(WeaponRackCustomerViewComponent* self) {
    eng::Animator* body = self->bodyAnimator.Get();
    if (!body) return;
    body->Play(self->frontAnimationName);
    if (eng::Animator* armor = self->armorAnimator.Get()) armor->Play(self->armorFrontAnimationName);
}

void WeaponRackCustomerViewComponentSystem::PlayBack(WeaponRackCustomerViewComponent* self) {
    eng::Animator* body = self->bodyAnimator.Get();
    if (!body) return;
    body->Play(self->backAnimationName);
    if (eng::Animator* armor = self->armorAnimator.Get()) armor->Play(self->armorBackAnimationName);
}

// Makes the item a child of the customer, so it shares the customer's lifetime, and records it
// even if it has no view to show. A null item, from a point emptied by somebody else, changes
// nothing.
void WeaponRackCustomerViewComponentSystem::AddItemToPlace(WeaponRackCustomerViewComponent* self,
                                                           ForgingTableItem* item) {
    if (!item) return;
    self->AddChild(item);
    self->forgingTableItems.emplace_back(item);
    auto* view = item->GetComponent<ForgingItemViewComponent>();
    eng::Node* root = view ? view->templateObjTransform.Get() : nullptr;
    eng::Node* place = self->itemPlacePoint.Get();
    if (!root || !place) return;
    root->SetParent(place, true);
    // The item is already in the list, so the size is at least 1. The first lies at height 0, the
    // second at 0.3 and the third at 0.6.
    const float height = static_cast<float>(self->forgingTableItems.size() - 1) * 0.3f;
    eng::TweenLocalPosition(*root, eng::Vec3{0.0f, height, 0.0f}, 0.3f);
    eng::TweenRotation(*root, {0.0f, 0.0f, 90.0f}, 0.3f);
}

// The speed is read at the start of each walk, so a change to it takes effect from the next walk.
CoTask<> WeaponRackCustomerViewComponentSystem::MoveTo(Ref<WeaponRackCustomerViewComponent> self, float endX,
                                                       float endY, float endZ) {
    const float speed = NumericalCalculationComponentSystem::GetCustomerSpeed(Numerical());
    co_await MoveToWithSpeed(self, endX, endY, endZ, speed);
}

CoTask<> WeaponRackCustomerViewComponentSystem::MoveToWithSpeed(Ref<WeaponRackCustomerViewComponent> self, float endX,
                                                                float endY, float endZ, float speed) {
    PublishEvent(self.get(), CustomerMoveFinishedEvent{});
    // A handler of the event just published may have disposed the customer.
    if (self->IsDisposed()) co_return;
    eng::Node* obj = self->templateObjTransform.Get();
    const eng::Vec3 end{endX, endY, endZ};
    // Time is distance over speed: 6 units at speed 2 take 3 seconds, so the timer waits 3000 ms.
    // Without a node the duration is 0.
    const float duration = obj ? (end - obj->Position()).Length() / speed : 0.0f;
    if (obj) eng::TweenPosition(*obj, end, duration).SetEase(eng::Ease::Linear);
    // Each walk gets its own token, and the field holds the latest one; Stopped reads that field
    // after the walk.
    auto token = std::make_shared<CoCancellationToken>();
    self->cancellationToken1 = token;
    co_await ScaledTimers(self.get())->WaitAsync(SaturateCast<int64_t>(duration * 1000.0f), token);
    // The object may have gone back to its pool with the customer.
    if (!self->IsDisposed()) {
        // The timer, not the tween, decides when the walk is over. Pausing holds the customer
        // where it stands if the tween has not finished.
        if (eng::Node* moved = self->templateObjTransform.Get()) eng::PauseTweens(*moved);
    }
}

// Walks to the exit if there is one, offers the carried items to the battle stage, then leaves the
// group and disposes the customer. If it is stopped on the way it returns early, because whoever
// disposed it has already done the clean-up.
CoTask<> WeaponRackCustomerViewComponentSystem::MoveToExit(Ref<WeaponRackCustomerViewComponent> self) {
    PublishEvent(self.get(), CustomerLeaveWithItemEvent{});
    if (self->IsDisposed()) co_return;
    PlayFront(self);
    WeaponRackCustomerGroupViewComponent* group = GroupOf(self);
    eng::Node* exit = group ? group->customExitPoint.Get() : nullptr;
    if (exit) {
        const eng::Vec3 end = exit->Position();
        co_await MoveTo(self, end.x, end.y, end.z);
        if (Stopped(self)) co_return;
    }
    if (!self->forgingTableItems.empty()) {
        co_await MoveToBattleField(self);
        if (Stopped(self)) co_return;
    }
    if (WeaponRackCustomerGroupViewComponent* owner = GroupOf(self)) Group::RemoveChild(owner, self);
    self->Dispose();
}

// Hands the weapons over if the customer's world has the same configId as the first world and the
// stage has room. Otherwise it returns at once, and the items stay with the customer, which
// MoveToExit then disposes.
CoTask<> WeaponRackCustomerViewComponentSystem::MoveToBattleField(Ref<WeaponRackCustomerViewComponent> self) {
    Scene* scene = SceneHelper::DomainScene(self.get());
    World* world = WorldOf(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* first = worlds ? WorldComponentSystem::GetFirstWorld(worlds) : nullptr;
    if (!world || !first || world->configId != first->configId) co_return;
    if (!BattleWareHouseHelper::CanAddItemToStage(scene)) co_return;
    // The walk across the chapter (and the first walk's mark) is the battle views'; without a loaded
    // chapter view the weapons go to the stage from the exit.
    if (EventSystem* events = EventSystem::Instance()) {
        CoTask<> walk = events->PublishAsync(scene, RackCustomerToBattleStageEvent{self.get()});
        co_await walk;
        // A customer stopped during the walk across the chapter delivers nothing.
        if (Stopped(self)) co_return;
    }
    // A copy is walked, so the loop does not depend on the customer's own list staying unchanged
    // during the handover.
    std::vector<Ref<ForgingTableItem>> items = self->forgingTableItems;
    for (Ref<ForgingTableItem>& item : items) BattleWareHouseHelper::AddItemToStage(scene, item, 1);
}

}  // namespace forge
