#pragma once
// The customers of a world's weapon racks: slimes, some wearing armour, that wait at the entrance one at a
// time, start once the racks hold as many items as the first one wants, walk to filled rack points buying
// one item at a time and leave by the exit. After each start the group waits a cool-down before another
// may start. The customer view (look, animations, walking, carried stack) also serves the village's
// buildings. View state: nothing of it is saved.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponent.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kCustomerTemplate, "客人");

inline constexpr const char* kCustomerEntranceName = "客人出现位置";
inline constexpr const char* kCustomerExitName = "客人退出位置";

class WeaponRackCustomerViewComponent;

// A customer of the first world leaving with weapons while the battle stage takes them: the battle field's
// views walk it across the current chapter, awaited before the weapons are handed over.
struct RackCustomerToBattleStageEvent {
    WeaponRackCustomerViewComponent* customer = nullptr;
};

// Published at the start of every customer walk, before the customer moves.
struct CustomerMoveFinishedEvent {};
// Published when a customer heads for the exit, with or without items.
struct CustomerLeaveWithItemEvent {};

// The customer group of a world: a component of its rack set. The customers are its children.
class WeaponRackCustomerGroupViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponRackCustomerGroupViewComponent, Entity)

    // The group runs while its world is shown.
    bool isStart = false;
    eng::Ref<eng::Node> customerPoint;
    eng::Ref<eng::Node> customExitPoint;
    // False during the cool-down after a start.
    bool canStartNextCustomer = true;
    // The waiting customers, first come first.
    std::deque<Ref<WeaponRackCustomerViewComponent>> customerViewComponents;
    // Every living customer, waiting or under way.
    std::vector<Ref<WeaponRackCustomerViewComponent>> customerViewComponentList;
    // The running cool-down.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
};

// One customer: a child of its group (or of a village building's view).
class WeaponRackCustomerViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(WeaponRackCustomerViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // How many items the customer still wants.
    int32_t wantedCount = 0;
    std::string frontAnimationName = "通用史莱姆浮动动画";
    std::string backAnimationName = "通用史莱姆浮动背面动画";
    std::string armorFrontAnimationName;
    std::string armorBackAnimationName;
    int32_t frontAnimationHash = 0;
    int32_t backAnimationHash = 0;
    int32_t armorFrontAnimationHash = 0;
    int32_t armorBackAnimationHash = 0;
    eng::Ref<eng::Node> body;
    eng::Ref<eng::Node> armor;
    // "物品挂点": where carried items are stacked.
    eng::Ref<eng::Node> itemPlacePoint;
    // The carried items in buying order; each is a child of the customer.
    std::vector<Ref<ForgingTableItem>> forgingTableItems;
    int32_t wantedCountRangeMin = 1;
    int32_t wantedCountRangeMax = 1;
    // The current move; disposing the customer cancels it.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
    eng::Ref<eng::Animator> bodyAnimator;
    eng::Ref<eng::Animator> armorAnimator;
};

class WeaponRackCustomerGroupViewComponentSystem {
public:
    // Binds the entrance and the exit of the environment.
    static void Load(WeaponRackCustomerGroupViewComponent* self, eng::Node* environmentNode);
    // The group runs and its first customer comes to the entrance (detached).
    static void Start(WeaponRackCustomerGroupViewComponent* self);
    // Adds a customer at the entrance, who waits. Nothing while the group is not running; a customer whose
    // load outlives a hide of the world never joins.
    static CoTask<> LoadNextCustomer(Ref<WeaponRackCustomerGroupViewComponent> self);
    // The starting rule, run whenever an item has landed on a rack point (detached).
    static void CheckNextCustomerStart(WeaponRackCustomerGroupViewComponent* self);
    static CoTask<> CheckNextCustomerStartAsync(Ref<WeaponRackCustomerGroupViewComponent> self);
    static void StartNextCustomer(WeaponRackCustomerGroupViewComponent* self);
    static void RemoveChild(WeaponRackCustomerGroupViewComponent* self, WeaponRackCustomerViewComponent* customer);
    // Stops the group: every customer, waiting, walking or still loading, is disposed.
    static void Clear(WeaponRackCustomerGroupViewComponent* self);
};

class WeaponRackCustomerViewComponentSystem {
public:
    // Builds the customer under `parentNode`: wanted count, a random body and, for 4 in 10, armour.
    static CoTask<> Load(Ref<WeaponRackCustomerViewComponent> self, eng::Node* parentNode);
    static void RefreshWantedCountRange(WeaponRackCustomerViewComponent* self);
    // The buying loop, until the customer leaves.
    static CoTask<> StartBuy(Ref<WeaponRackCustomerViewComponent> self);
    static void PlayFront(WeaponRackCustomerViewComponent* self);
    static void PlayBack(WeaponRackCustomerViewComponent* self);
    // Takes a bought item onto the customer's stack.
    static void AddItemToPlace(WeaponRackCustomerViewComponent* self, ForgingTableItem* item);
    static CoTask<> MoveTo(Ref<WeaponRackCustomerViewComponent> self, float endX, float endY, float endZ);
    // A straight walk at `speed` units per second on the scaled game clock; the customer stops where it is
    // when the wait ends (or is cancelled) first.
    static CoTask<> MoveToWithSpeed(Ref<WeaponRackCustomerViewComponent> self, float endX, float endY, float endZ,
                                    float speed);
    static CoTask<> MoveToExit(Ref<WeaponRackCustomerViewComponent> self);
    static CoTask<> MoveToBattleField(Ref<WeaponRackCustomerViewComponent> self);
};

}  // namespace forge
