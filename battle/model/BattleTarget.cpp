/*
 * Picks a unit's targets and walks it towards a position. Detection takes the enemy barrack and
 * its soldiers as candidates, keeps those that are detectable, alive and in range, and puts the
 * nearest at the front of targetList, which Target and HasTarget then read. Targets are stored as
 * Ids and looked up at each use, and a scene-wide manager can drop one Id from every registered
 * list. Movement works in single steps: each shifts the unit by the scaled frame time and returns
 * a wait of that length, and MoveToPos repeats such steps until its token is cancelled.
 */
#include "battle/model/BattleTarget.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/model/BattleAnimation.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/MyMath.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeScaleComponent.h"

namespace forge {

namespace {

BattleTargetComponentManager* TargetManagerOf(Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<BattleTargetComponentManager>() : nullptr;
}

// A disposed clock counts as missing and throws, so callers use the result without a null check.
TimeScaleComponent* GameTime() {
    TimeScaleComponent* time = TimeScaleComponent::Instance.get();
    if (!time || time->IsDisposed()) throw InvalidOperationException("the game has no TimeScaleComponent");
    return time;
}

}  // namespace

// Not a coroutine, nor are the move steps MoveDirection, Move and MoveAlongAxis below: they hand the timer's
// own task to the waiter, so that a walking unit's frame resumes straight from the timer instead of through a
// frame per layer.
CoTask<> BattleWaitScaled(int64_t ms, std::shared_ptr<CoCancellationToken> token) {
    // A wait on a token that is cancelled already would fail; the waiter only wants to stop.
    if (token && token->IsDispose()) {
        // The task is completed before it is returned, so the waiter goes on at once. A loop
        // around this wait must test the token itself, as MoveToPos does, or it would spin without
        // ever pausing.
        CoTask<> done = CoTask<>::Create(true);
        done.SetResult();
        return done;
    }
    return GameTime()->ScaleTimerComponent->WaitAsync(ms, std::move(token));
}

// --- the target lists
// ---------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(BattleTargetComponentAwakeSystem, BattleTargetComponent) {
    // A new unit is invisible to detection until CanBeDetected is set, since DetectIn skips it
    // while the flag is false.
    self->CanBeDetected = false;
    if (BattleTargetComponentManager* manager = TargetManagerOf(self))
        BattleTargetComponentManagerSystem::Add(manager, self);
}
FORGE_DESTROY_SYSTEM(BattleTargetComponentDestroySystem, BattleTargetComponent) {
    // The manager's list holds plain pointers; a component left in it after destruction would be
    // read by the next CheckUnit.
    if (BattleTargetComponentManager* manager = TargetManagerOf(self))
        BattleTargetComponentManagerSystem::Remove(manager, self);
    self->targetList.clear();
}

void BattleTargetComponentManagerSystem::Add(BattleTargetComponentManager* self,
                                             BattleTargetComponent* component) {
    if (std::find(self->list.begin(), self->list.end(), component) == self->list.end())
        self->list.push_back(component);
}

void BattleTargetComponentManagerSystem::Remove(BattleTargetComponentManager* self,
                                                BattleTargetComponent* component) {
    std::erase(self->list, component);
}

void BattleTargetComponentManagerSystem::CheckUnit(BattleTargetComponentManager* self, int64_t unitId) {
    for (BattleTargetComponent* component : self->list) {
        if (BattleTargetComponentSystem::ContainsUnit(component, unitId))
            BattleTargetComponentSystem::RemoveUnit(component, unitId);
    }
}

// Looks only at the front Id. If that unit no longer exists the result is null, even when further
// Ids follow.
BattleUnit* BattleTargetComponentSystem::Target(BattleTargetComponent* self) {
    if (self->targetList.empty()) return nullptr;
    return BattleUnitHelper::Get(SceneHelper::DomainScene(self), self->targetList.front());
}

// Stricter than Target: the unit must also have health left, so currentHp 0 or a missing health
// component gives false. Later Ids are not tried.
bool BattleTargetComponentSystem::HasTarget(BattleTargetComponent* self) {
    BattleUnit* target = Target(self);
    if (!target || target->IsDisposed()) return false;
    auto* hp = target->GetComponent<BattleHpComponent>();
    return hp && hp->currentHp > 0;
}

bool BattleTargetComponentSystem::ContainsUnit(const BattleTargetComponent* self, int64_t unitId) {
    return std::find(self->targetList.begin(), self->targetList.end(), unitId) != self->targetList.end();
}

// Erasing the front Id moves the next one up, which makes it the new target.
void BattleTargetComponentSystem::RemoveUnit(BattleTargetComponent* self, int64_t unitId) {
    auto it = std::find(self->targetList.begin(), self->targetList.end(), unitId);
    if (it != self->targetList.end()) self->targetList.erase(it);
}

// --- movement ---------------------------------------------------------------------------------------------

CoTask<> BattleMoveComponentSystem::MoveDirection(Ref<BattleMoveComponent> self, eng::Vec2 direction,
                                                  std::shared_ptr<CoCancellationToken> token) {
    // The 0.1 below is compared with the squared distance, so the unit stands within about 0.316
    // of the goal: an offset of (0.3, 0) gives 0.09 and stands, (0.4, 0) gives 0.16 and runs.
    TimeScaleComponent* time = GameTime();
    // Close enough to the goal: the unit stands, but the step still lasts its frame.
    const bool runs = direction.x * direction.x + direction.y * direction.y >= 0.1f;
    auto* walker = self->GetParent<BattleUnit>();
    // Called on standing steps too, with 0, so the animation component hears about the stop as
    // well as the run.
    if (auto* anim = walker ? walker->GetComponent<BattleAnimationComponent>() : nullptr)
        BattleAnimationComponentSystem::PlayRun(anim, runs ? 1.0f : 0.0f);
    if (runs) {
        if (auto* unit = walker) {
            // Only the heading counts from here on, so speed does not depend on the distance: (3,
            // 4) becomes (0.6, 0.8), and a step of 0.1 moves the unit by (0.06, 0.08).
            if (direction.x != 0 || direction.y != 0) direction = direction.Normalized();
            const eng::Vec3 from = BattleUnitSystem::Position(unit);
            const float step = TimeScaleComponentSystem::GetDeltaTime(time) * unit->unitProperty.moveSpeed;
            BattleUnitSystem::Position(unit,
                                       {from.x + step * direction.x, from.y + step * direction.y, from.z});
        }
    }
    // The unit has already moved when the task is returned; awaiting it only spends the frame. The
    // wait uses the same scaled clock as the step.
    return BattleWaitScaled(TimeScaleComponentSystem::GetDeltaTimeMSLong(time), std::move(token));
}

namespace {

// Without a parent unit this gives the origin, which does no harm because MoveDirection then moves
// nothing and only waits.
eng::Vec3 UnitPosition(BattleMoveComponent* self) {
    auto* unit = self->GetParent<BattleUnit>();
    return unit ? BattleUnitSystem::Position(unit) : eng::Vec3{};
}

}  // namespace

CoTask<> BattleMoveComponentSystem::Move(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                                         std::shared_ptr<CoCancellationToken> token) {
    // The position must be read before self is moved from in the next statement. The offset is
    // passed at full length, since MoveDirection needs the distance to decide whether to run.
    const eng::Vec3 at = UnitPosition(self.get());
    return MoveDirection(std::move(self), {targetPosition.x - at.x, targetPosition.y - at.y},
                         std::move(token));
}

CoTask<> BattleMoveComponentSystem::MoveAlongAxis(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                                                  std::shared_ptr<CoCancellationToken> token) {
    const eng::Vec3 at = UnitPosition(self.get());
    // With x fixed at 0 the unit keeps its column, and the standing test sees only the vertical
    // gap: a goal 5 to the side and 0.2 above gives 0.04, so the unit stands.
    return MoveDirection(std::move(self), {0, targetPosition.y - at.y}, std::move(token));
}

// Arriving does not end this: near the goal the unit goes on making standing steps. Only
// cancelling the token finishes it, so a null token means it runs without end.
CoTask<> BattleMoveComponentSystem::MoveToPos(Ref<BattleMoveComponent> self, eng::Vec3 targetPosition,
                                              std::shared_ptr<CoCancellationToken> token) {
    while (!token || !token->IsDispose()) {
        // self and token are passed as copies because the next round needs them again.
        co_await Move(self, targetPosition, token);
        if (token && token->IsDispose()) break;
    }
}

// --- camps and detection ----------------------------------------------------------------------------------

namespace {

// GetEnemyBarrack, giving also the current chapter's units (null with no chapter): both barracks are units of
// the current chapter, so the chapter is found once instead of again for the barrack and for detection.
BattleUnit* EnemyBarrackOf(BattleUnit* unit, BattleUnitComponent*& units) {
    // Cleared first so that the returns without a barrack leave null. The candidate list is then
    // empty too, and DetectIn never looks a unit up in the null container.
    units = nullptr;
    auto* camp = unit->GetComponent<BattleCampComponent>();
    // A missing camp component is an error, while a camp of None is a valid unit that has no
    // enemy.
    if (!camp) throw InvalidOperationException("battle unit " + std::to_string(unit->Id) + " has no camp");
    Scene* scene = SceneHelper::DomainScene(unit);
    switch (camp->campType) {
        case EBattleCampType::None:
            return nullptr;
        // The player's enemy changes with progress: it is the barrack of the chapter's current
        // stage, found anew on each call.
        case EBattleCampType::Player: {
            BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
            auto* stages = chapter ? chapter->GetComponent<BattleStageComponent>() : nullptr;
            BattleStage* stage = stages ? BattleStageComponentSystem::GetCurrent(stages) : nullptr;
            if (!stage) return nullptr;
            units = chapter->GetComponent<BattleUnitComponent>();
            return BattleUnitComponentSystem::Get(units, stage->stageBarrackId);
        }
        // Units of a stage face the chapter's one player barrack, whichever stage is current.
        case EBattleCampType::Stage: {
            BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
            if (!chapter) return nullptr;
            units = chapter->GetComponent<BattleUnitComponent>();
            return BattleUnitComponentSystem::Get(units, chapter->playerBarrackId);
        }
    }
    throw ArgumentOutOfRangeException("campType",
                                      "camp " + std::to_string(static_cast<int32_t>(camp->campType)));
}

// DetectionTargetsInRange over the units of one chapter.
bool DetectIn(BattleUnitComponent* units, const RangeInfo& rangeInfo, const std::vector<int64_t>& unitList,
              std::vector<int64_t>& targetList) {
    // Starts at the largest float, so the first unit in range is always accepted. Distances 5, 3,
    // 4 leave the units at 3 and 5 in the list, in that order: the front is the nearest, but the 4
    // is dropped, so this is not a full list of units in range.
    float nearest = 3.4028235e38f;
    for (int64_t id : unitList) {
        BattleUnit* unit = BattleUnitComponentSystem::Get(units, id);
        if (!unit) continue;
        auto* target = unit->GetComponent<BattleTargetComponent>();
        if (!target || !target->CanBeDetected || BattleHelper::IsDead(unit)) continue;
        const eng::Vec3 at = BattleUnitSystem::Position(unit);
        // The unit's x scale is passed as its size, so a large unit is found before its centre
        // lies within range.
        if (!MyMath::IsCircleIntersecting(rangeInfo.position, rangeInfo.range, at, unit->localScale.x))
            continue;
        const float distance = MyMath::Distance(rangeInfo.position, at);
        // On equal distances the earlier candidate stays in front. The barrack is collected before
        // its soldiers, so it wins such a tie.
        if (distance < nearest) {
            targetList.insert(targetList.begin(), id);
            nearest = distance;
        }
    }
    // Answers for the whole list, including Ids from before the call, so a caller wanting a fresh
    // answer has to clear targetList first.
    return !targetList.empty();
}

}  // namespace

BattleUnit* BattleCampHelper::GetEnemyBarrack(BattleUnit* unit) {
    BattleUnitComponent* units = nullptr;
    return EnemyBarrackOf(unit, units);
}

// Appends without clearing. A null or disposed barrack adds nothing, and one without a spawner
// adds only itself.
void BattleHelper::CollectUnitWithSpawn(BattleUnit* barrack, std::vector<int64_t>& unitList) {
    if (!barrack || barrack->IsDisposed()) return;
    unitList.push_back(barrack->Id);
    if (auto* spawn = barrack->GetComponent<BattleSpawnComponent>())
        unitList.insert(unitList.end(), spawn->battleUnitIdList.begin(), spawn->battleUnitIdList.end());
}

bool BattleHelper::DetectionTargetsInRange(Scene* scene, const RangeInfo& rangeInfo,
                                           const std::vector<int64_t>& unitList,
                                           std::vector<int64_t>& targetList) {
    // Nothing below moves the current chapter: its units are looked up once.
    return DetectIn(BattleUnitHelper::GetBattleUnitComponent(scene), rangeInfo, unitList, targetList);
}

// Uses the overlap test of detection but ignores health and CanBeDetected; a caller that cares
// must check those separately.
bool BattleHelper::CanHitTargetInRange(const RangeInfo& rangeInfo, BattleUnit* target) {
    if (!target) return false;
    return MyMath::IsCircleIntersecting(rangeInfo.position, rangeInfo.range,
                                        BattleUnitSystem::Position(target), target->localScale.x);
}

bool BattleHelper::CheckDead(Scene* scene, int64_t unitId) {
    return IsDead(BattleUnitHelper::Get(scene, unitId));
}

// Anything that cannot be fought counts as dead: a null or disposed unit, one without a health
// component, or one with currentHp at 0 or below. CheckDead relies on this for Ids that no longer
// resolve.
bool BattleHelper::IsDead(BattleUnit* unit) {
    if (!unit || unit->IsDisposed()) return true;
    auto* hp = unit->GetComponent<BattleHpComponent>();
    return !hp || hp->currentHp <= 0;
}

void BattleHelper::CheckDeads(Scene* scene, std::vector<int64_t>& unitIdList) {
    // Runs from back to front so an erase shifts only entries already visited. For [7, 8, 9] with
    // 8 dead, it keeps 9, erases 8, then checks 7. Testing before decrementing keeps the unsigned
    // index from wrapping, also for an empty list.
    for (size_t i = unitIdList.size(); i-- > 0;) {
        if (CheckDead(scene, unitIdList[i]))
            unitIdList.erase(unitIdList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool BattleTargetHelper::DetectionTargetsInEnemyBarrack(BattleUnit* unit) {
    auto* target = unit->GetComponent<BattleTargetComponent>();
    if (!target) return false;
    // Old targets go first, so a search that finds nothing leaves the unit without a target and
    // the returned result speaks only of this search.
    target->targetList.clear();
    // Asked every frame by every guard and marching soldier; nothing below comes back here.
    static thread_local std::vector<int64_t> candidates;
    // The buffer outlives the call to reuse its memory, so Ids from the previous unit's search
    // must be dropped here.
    candidates.clear();
    BattleUnitComponent* units = nullptr;
    // EnemyBarrackOf also fills units, so it has to finish before DetectIn reads that variable;
    // the two calls must stay separate statements.
    BattleHelper::CollectUnitWithSpawn(EnemyBarrackOf(unit, units), candidates);
    return DetectIn(units, {BattleUnitSystem::Position(unit), unit->unitProperty.detectScale.x}, candidates,
                    target->targetList);
}

}  // namespace forge
