#pragma once
// The three weapon racks at the selling end of a world. A cart that runs into any rack's trigger hands its
// item over; the item goes to the rack point its forging table delivers to, where it lies in a visible
// stack until a customer buys it. A sale credits the table's income, pops a floating text and sends a coin
// to the world's treasure chest. All of it is view state: after a restart the racks are empty.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "game/model/ForgingTableProducingComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/physics/Collider2D.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/camera/TriggerEnter2DBinder.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kIncomeTextTemplate, "弹钱文本信息");
FORGE_USED_ADDRESS(kSaleCoinTemplate, "金币");

// The environment node that holds the racks (the layer of what rides the belts is the carts').
inline constexpr const char* kWeaponRackRootName = "武器架位置";
inline constexpr const char* kWeaponRackNameFormat = "武器架{0}";

class WeaponRackViewComponent;
class WeaponRackPointViewComponent;

// An item was sold off a rack point (after the sale was credited).
struct SellWeaponEvent {};

// The rack set of one world: a component of the world's view. It carries the customer group.
class WeaponRackComponentViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponRackComponentViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // The racks under the keys 1, 2 and 3.
    std::map<int32_t, Ref<WeaponRackViewComponent>> weaponRackViewDict;
};

// One rack: a child of the rack set.
class WeaponRackViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponRackViewComponent, Entity)

    // Carts are caught only while set (the world is shown).
    bool isStart = false;
    eng::Ref<TriggerEnter2DBinder> triggerBinder;
    eng::Ref<eng::Node> templateObjTransform;
    // The points under 0 .. n-1, one per child node of the rack's node in child order.
    std::map<int32_t, Ref<WeaponRackPointViewComponent>> pointDict;
    // The latest placement started by this rack; cancelled when the rack goes.
    std::shared_ptr<CoCancellationToken> cancellationToken3;
};

// One rack point: a child of its rack. The items on it are its children.
class WeaponRackPointViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponRackPointViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // The items on the point, oldest first; an item's index is its place in the stack. Customers buy from
    // the front.
    std::deque<Ref<ForgingTableItem>> itemQueue;
    // The latest coin flight and the latest income text.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
    std::shared_ptr<CoCancellationToken> cancellationToken2;
    // Every coin flight and income text still running, so that a clear cuts all of them short, not only
    // the latest.
    std::vector<std::shared_ptr<CoCancellationToken>> runningEffects;
};

class WeaponRackComponentViewComponentSystem {
public:
    // Binds the racks 1 to 3 under "武器架位置" of the environment, then adds and loads the customer group.
    static void Load(WeaponRackComponentViewComponent* self, eng::Node* environmentNode);
    static void NewChild(WeaponRackComponentViewComponent* self, int32_t key);
    // The racks catch carts.
    static void Start(WeaponRackComponentViewComponent* self);
    // The racks stop catching carts and every item lying on a point is disposed.
    static void Clear(WeaponRackComponentViewComponent* self);
    static int32_t GetTotalItemCount(WeaponRackComponentViewComponent* self);
    // A filled point, each with the same chance (racks in key order, points in key order); none when empty.
    static WeaponRackPointViewComponent* GetRandomHasItemPoint(WeaponRackComponentViewComponent* self);
    // The point that takes the items of `table`, or none when its rack or point does not exist.
    static WeaponRackPointViewComponent* PointOf(WeaponRackComponentViewComponent* self, const ForgingTable* table);
};

class WeaponRackViewComponentSystem {
public:
    // Binds the rack node `name` under `parentNode`, its trigger and a point per child node.
    static void Load(WeaponRackViewComponent* self, eng::Node* parentNode, const std::string& name);
    static void Clear(WeaponRackViewComponent* self);
    static int32_t GetItemCount(WeaponRackViewComponent* self);
    // A collider entered the trigger: catches the cart it belongs to (detached).
    static void TriggerEnterAction(WeaponRackViewComponent* self, eng::Collider2D& collider);
    // Catches a cart: takes its item to the item's rack point, then removes the cart.
    static CoTask<> CatchCart(Ref<WeaponRackViewComponent> self, int64_t cartInstanceId);
    // Places an item on the point its table delivers to (not necessarily on this rack); then lets the
    // customer group check whether the next customer may start.
    static CoTask<> AddNewItem(Ref<WeaponRackViewComponent> self, Ref<ForgingTableItem> item,
                               std::shared_ptr<CoCancellationToken> token);
};

class WeaponRackPointViewComponentSystem {
public:
    static void Load(WeaponRackPointViewComponent* self, eng::Node* node);
    // Stacks an item on the point: it flies to its place and is counted after a 400 ms wait. An item
    // without a usable view is disposed.
    static CoTask<> AddItem(Ref<WeaponRackPointViewComponent> self, Ref<ForgingTableItem> item,
                            std::shared_ptr<CoCancellationToken> token);
    static bool HasItem(const WeaponRackPointViewComponent* self) { return !self->itemQueue.empty(); }
    static int32_t GetCount(const WeaponRackPointViewComponent* self) {
        return static_cast<int32_t>(self->itemQueue.size());
    }
    // Sells the oldest item: credits it, starts its income text and coin, publishes SellWeaponEvent and
    // re-lays the stack. None when the point is empty. The buyer takes the item.
    static Ref<ForgingTableItem> SaleItem(WeaponRackPointViewComponent* self);
    static void ShowPeekItem(WeaponRackPointViewComponent* self);
    static CoTask<> ShowIncomeText(Ref<WeaponRackPointViewComponent> self, double income, Ref<ForgingTable> table);
    static CoTask<> ShowIncomeMoney(Ref<WeaponRackPointViewComponent> self);
    // The income text: "+{amount}", or with a boost product m >= 2 the amount with "x{m}" in colour.
    static std::string IncomeText(double income, float mul);
    // Disposes the items and cuts every running coin flight and income text short.
    static void Clear(WeaponRackPointViewComponent* self);
};

}  // namespace forge
