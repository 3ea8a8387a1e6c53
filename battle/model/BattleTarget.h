#pragma once
// How units walk and find each other: one move step per frame of scaled game time, the camp rule that names
// a unit's enemy barrack, detection of the nearest enemies by circle tests, the target list of every
// detectable unit and the registry that purges dead units from all of them.
//
//     co_await BattleMoveComponentSystem::Move(move, targetPosition, token);   // one frame's step
//     if (BattleTargetHelper::DetectionTargetsInEnemyBarrack(unit))
//     Fight(BattleTargetComponentSystem::Target(t));
//
// Positions are the views' (BattleUnitSystem::Position), so a unit without a view stands at the origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleUnit.h"
#include "platform/engine/core/Math.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

// A circle on the battlefield: detection and hit ranges.
struct RangeInfo {
    eng::Vec3 position{};
    float range = 0;
};

// Every live target component of the scene (a component of the client scene, not saved).
class BattleTargetComponentManager final : public Entity {
    FORGE_ENTITY(BattleTargetComponentManager, Entity)

    // In registration order.
    std::vector<BattleTargetComponent*> list;
};

class BattleTargetComponentManagerSystem {
public:
    static void Add(BattleTargetComponentManager* self, BattleTargetComponent* component);
    static void Remove(BattleTargetComponentManager* self, BattleTargetComponent* component);
    // Drops the unit from every target list that holds it.
    static void CheckUnit(BattleTargetComponentManager* self, int64_t unitId);
};

class BattleTargetComponentSystem {
public:
    // The unit of the first id; none when the list is empty or that unit is gone.
    static BattleUnit* Target(BattleTargetComponent* self);
    // Target is there, alive and not disposed.
    static bool HasTarget(BattleTargetComponent* self);
    static void Clear(BattleTargetComponent* self) { self->targetList.clear(); }
    static bool ContainsUnit(const BattleTargetComponent* self, int64_t unitId);
    // Removes the first occurrence.
    static void RemoveUnit(BattleTargetComponent* self, int64_t unitId);
    static std::vector<int64_t>& TargetList(BattleTargetComponent* self) { return self->targetList; }
};

class BattleMoveComponentSystem {
public:
    // One step of one frame along `direction` (stands when it is shorter than about 0.316), then waits the
    // frame's scaled delta.
    static CoTask<> MoveDirection(Ref<BattleMoveComponent> self, eng::Vec2 direction,
                                  std::shared_ptr<CoCancellationToken> token);
    // One step towards the point.
    static CoTask<> Move(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                         std::shared_ptr<CoCancellationToken> token);
    // One step towards the point's y; x never changes.
    static CoTask<> MoveAlongAxis(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                                  std::shared_ptr<CoCancellationToken> token);
    // Steps towards the point until the token is cancelled; it does not stop on arrival.
    static CoTask<> MoveToPos(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                              std::shared_ptr<CoCancellationToken> token);
};

class BattleCampHelper {
public:
    // The player's soldiers fight the current stage's barrack, the stage's soldiers the chapter's player
    // barrack; none for a unit of no camp. A unit without a camp component fails.
    static BattleUnit* GetEnemyBarrack(BattleUnit* unit);
};

class BattleHelper {
public:
    // Appends the barrack's id and then its live soldiers' in spawn order; nothing for a missing or
    // disposed barrack.
    static void CollectUnitWithSpawn(BattleUnit* barrack, std::vector<int64_t>& unitList);
    // Puts in front of targetList every candidate in range that is nearer than all before it, so the list
    // ends as a chain of ever nearer units (the nearest first); true when the list is not empty.
    static bool DetectionTargetsInRange(Scene* scene, const RangeInfo& rangeInfo,
                                        const std::vector<int64_t>& unitList,
                                        std::vector<int64_t>& targetList);
    // The target's body circle (radius localScale.x) touches the range; false for none.
    static bool CanHitTargetInRange(const RangeInfo& rangeInfo, BattleUnit* target);
    // The unit is missing, disposed or has no hit points left.
    static bool CheckDead(Scene* scene, int64_t unitId);
    // The same test on a unit already looked up (null counts as dead).
    static bool IsDead(BattleUnit* unit);
    // Removes every dead unit from the list.
    static void CheckDeads(Scene* scene, std::vector<int64_t>& unitIdList);

    // One blow of the unit at the Ids: a target whose body the hit circle touches is hit.
    static void HitDamage(BattleUnit* battleUnit, DamageInfo damageInfo, const RangeInfo& rangeInfo,
                          const std::vector<int64_t>& targetList);
    // Lands each hit of the list on its own copy; a damage type outside the known ones throws and lands no
    // later hit.
    static void Damage(const std::vector<AttackResult>& attackResultList);
    // Lowers the defender's hit points (to 0 at least) and announces the hit; true when none are left.
    static bool TakeDamage(const AttackResult& result);
};

class BattleTargetHelper {
public:
    // Rebuilds the unit's target list from its enemy barrack and that barrack's soldiers.
    static bool DetectionTargetsInEnemyBarrack(BattleUnit* unit);
};

// Waits `ms` of scaled game time, or until the token is cancelled (at once when it is already).
CoTask<> BattleWaitScaled(int64_t ms, std::shared_ptr<CoCancellationToken> token);

}  // namespace forge
