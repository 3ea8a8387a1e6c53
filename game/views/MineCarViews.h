#pragma once
// The mine carts of a forging table. While the table forges an item, one cart stands by, empty and unseen,
// at the table's cart spawn point; the finished item is laid on it and the cart is handed to the 2D
// physics, where the belts push it to the weapon racks. Carts live only in the view: nothing of them is
// saved. The same cart view serves the weapon shop's delivery cart, which is moved by a tween.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kMineCarTemplate, "小矿车");
FORGE_USED_ADDRESS(kMineCarTrailTemplate, "小矿车拖尾");
// The physics layer of the carts' colliders, the one layer the rack triggers take.
inline constexpr const char* kConveyorObjectLayer = "运输传送带的物体";

class MineCarViewComponent;

// The carts of one forging table: a component of the table's producing view.
class MineCarComponentViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(MineCarComponentViewComponent, Entity)

    // The spawn anchor "矿车生成位置" of the table's object.
    eng::Ref<eng::Node> mineCarPoint;
    // The live carts by their InstanceId; a cart is entered before its view has loaded.
    CsDictionary<int64_t, Ref<MineCarViewComponent>> mineCarDict;
};

// One cart: a child of a cart manager (or of the weapon shop's delivery view).
class MineCarViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(MineCarViewComponent, Entity)

    std::string templatePath = kMineCarTemplate;
    // The pooled view object; none until loaded, and none when the pool gave nothing.
    eng::Ref<eng::Node> templateObjTransform;
    // The one item a forging-table cart carries (a child of the cart while it rides).
    Ref<ForgingTableItem> forgingTableItem;
    eng::Ref<eng::Node> ItemPoint;
    eng::Ref<eng::Node> carImageTrans;
    eng::Ref<eng::Rigidbody2D> rb2D;
    eng::Ref<eng::Collider2D> collider2D;
    // The token of the running tweened move.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
    // The stack of a delivery cart; each item is a child of the cart.
    std::vector<Ref<ForgingTableItem>> itemList;
    eng::Ref<eng::Node> carItemPoint;
    eng::Ref<eng::Node> carRootPoint;

    // Set while the view object is being fetched; completed (and cleared) when the load has ended, with or
    // without an object. A hand-off that finds its cart still loading waits on it.
    CoTask<> loading;
    bool isLoading = false;
};

class MineCarComponentViewComponentSystem {
public:
    // Takes the spawn anchor "矿车生成位置" of the table's object.
    static void Load(MineCarComponentViewComponent* self, eng::Node* parentNode);
    // A new cart, entered under its InstanceId, whose view is not loaded yet.
    static Ref<MineCarViewComponent> NewCar(MineCarComponentViewComponent* self);
    // Loads a cart made by NewCar at the spawn anchor with its picture hidden. Returns the cart's InstanceId,
    // or 0 when no view object could be had: such a cart is removed at once, since it could never ride.
    static CoTask<int64_t> LoadCar(MineCarComponentViewComponent* self, Ref<MineCarViewComponent> car);
    // NewCar, then LoadCar.
    static CoTask<int64_t> LoadACar(MineCarComponentViewComponent* self);
    // The cart of that id, or none.
    static MineCarViewComponent* GetACar(MineCarComponentViewComponent* self, int64_t instanceId);
    // Disposes the cart (with the item it carries) when it exists; forgets the id in every case.
    static void RemoveACar(MineCarComponentViewComponent* self, int64_t instanceId);
    // Disposes the carried item first, then the cart.
    static void RemoveACarWithItem(MineCarComponentViewComponent* self, int64_t instanceId);
    static void RemoveAllCar(MineCarComponentViewComponent* self);
    static void HideAllTrail(MineCarComponentViewComponent* self);
    static void ShowAllTrail(MineCarComponentViewComponent* self);
};

class MineCarViewComponentSystem {
public:
    static CoTask<> Load(MineCarViewComponent* self, eng::Node* parentNode);
    // Fetches the cart object of `templateAddress` under `parentNode`: visible, at the parent's origin, physics
    // off. When the pool gives nothing the cart stays without a view object.
    static CoTask<> LoadFromTemplate(MineCarViewComponent* self, eng::Node* parentNode, std::string templateAddress);
    // Body simulated and collider on (the cart rolls), with the trail while the transport speed-up runs.
    // Nothing for a cart without a view object.
    static void EnableSimulate(MineCarViewComponent* self);
    // Body and collider off, the view object hidden, the trail off.
    static void DisableSimulate(MineCarViewComponent* self);
    static void ShowTrail(MineCarViewComponent* self);
    static void HideTrail(MineCarViewComponent* self);
    // A straight tweened move at `speed` (positive) world units per second; completes when the move's time
    // has passed on the scaled game clock, or at once when cancellationToken1 is cancelled.
    static CoTask<> MoveTo(MineCarViewComponent* self, float endX, float endY, float endZ, float speed);
    // One more item on a delivery cart's stack.
    static void AddItemToList(MineCarViewComponent* self, ForgingTableItem* item);
};

}  // namespace forge
