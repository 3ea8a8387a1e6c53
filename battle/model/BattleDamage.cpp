#include "battle/model/BattleDamage.h"

#include <string>
#include <utility>

#include "battle/model/BattleProgress.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleTarget.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/Numeric.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"

namespace forge {

namespace {

BattleHpComponent* NeedHp(BattleUnit* unit) {
    auto* hp = unit->GetComponent<BattleHpComponent>();
    if (!hp)
        throw InvalidOperationException("battle unit " + std::to_string(unit->Id) + " has no hit points");
    return hp;
}

int32_t FinalDamageOf(const AttackResult& result) {
    switch (result.damageInfo.damageType) {
        case DamageType::None:
            return 0;
        case DamageType::NormalDamage:
            return result.damageInfo.damage;
        case DamageType::PercentageDamage: {
            // In single precision, truncated: 10 percent of 95 takes 9.
            const float share = static_cast<float>(result.damageInfo.damage) / 100.0f *
                                static_cast<float>(NeedHp(result.defender.get())->maxHp);
            return SaturateCast<int32_t>(share);
        }
    }
    throw ArgumentOutOfRangeException(
        "damageType", "damage type " + std::to_string(static_cast<int32_t>(result.damageInfo.damageType)));
}

CoTask<> DeadAsync(Ref<Scene> scene, int64_t unitId) {
    Ref<BattleUnit> unit = BattleUnitHelper::Get(scene.get(), unitId);
    if (!unit) throw InvalidOperationException("battle unit " + std::to_string(unitId) + " is gone");
    // A blow on a unit whose death clip still plays (an explosion chain hitting it again) is no second
    // death: one death event, one count, one removal.
    if (unit->isDying) co_return;
    unit->isDying = true;
    // A dying barrack's soldiers go with its spawner, at once and without deaths of their own.
    unit->RemoveComponent<BattleSpawnComponent>();
    unit->RemoveComponent<BattleAIComponent>();
    unit->RemoveComponent<BattleSkillComponent>();
    NeedHp(unit.get())->currentHp = 0;
    Ref<Scene> domain = SceneHelper::DomainScene(unit.get());
    if (domain && EventSystem::Instance()) {
        // The unit's view plays its death clip to the end before the unit goes.
        CoTask<> handlers = EventSystem::Instance()->PublishAsync(domain.get(), BattleUnitDeadEvent{unit});
        co_await handlers;
    }
    BattleUnitHelper::Remove(scene.get(), unitId);
}

}  // namespace

void BattleUnitHelper::Dead(Scene* scene, int64_t unitId) {
    DeadAsync(Ref<Scene>(scene), unitId).StartDetached();
}

void BattleHelper::HitDamage(BattleUnit* battleUnit, DamageInfo damageInfo, const RangeInfo& rangeInfo,
                             const std::vector<int64_t>& targetList) {
    Scene* scene = SceneHelper::DomainScene(battleUnit);
    std::vector<AttackResult> results;
    results.reserve(targetList.size());
    for (int64_t id : targetList) {
        BattleUnit* target = BattleUnitHelper::Get(scene, id);
        results.push_back({Ref<BattleUnit>(battleUnit), Ref<BattleUnit>(target), damageInfo, 0,
                           CanHitTargetInRange(rangeInfo, target)});
    }
    Damage(results);
}

void BattleHelper::Damage(const std::vector<AttackResult>& attackResultList) {
    for (size_t i = 0; i < attackResultList.size(); ++i) {
        AttackResult result = attackResultList[i];
        if (!result.defender || result.defender->IsDisposed() || !result.isHit) continue;
        StatusEffectHelper::UnitBeforeTakeDamageEvent(result.defender.get(), result);
        result.finalDamage = FinalDamageOf(result);
        if (TakeDamage(result) && !result.defender->IsDisposed())
            BattleUnitHelper::Dead(SceneHelper::DomainScene(result.defender.get()), result.defender->Id);
    }
}

bool BattleHelper::TakeDamage(const AttackResult& result) {
    BattleHpComponent* hp = NeedHp(result.defender.get());
    // No upper cap: a negative damage heals past maxHp (up to the largest int).
    const int64_t left = int64_t{hp->currentHp} - result.finalDamage;
    hp->currentHp = left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
    if (Scene* scene = SceneHelper::DomainScene(result.defender.get()); scene && EventSystem::Instance())
        EventSystem::Instance()->Publish(scene, BattleUnitTakeDamageEvent{result.defender, result});
    return hp->currentHp <= 0;
}

// Every death leaves the spawners' lists of the living and every target list.
FORGE_EVENT(BattleUnitDeadEventCheck, SceneType::Client, BattleUnitDeadEvent) {
    const int64_t id = a.data->Id;
    if (auto* spawns = scene->GetComponent<BattleSpawnComponentManager>())
        BBattleSpawnComponentManagerSystem::CheckUnit(spawns, id);
    if (auto* targets = scene->GetComponent<BattleTargetComponentManager>())
        BattleTargetComponentManagerSystem::CheckUnit(targets, id);
    co_return;
}

// A stage's barrack disposed dead completes its stage; one removed alive (the chapter left, the view moved
// on) completes nothing.
FORGE_DESTROY_SYSTEM(BattleBarrackComponentSystem, BattleUnitCheckStageComponent) {
    auto* barrack = self->GetParent<BattleUnit>();
    auto* hp = barrack ? barrack->GetComponent<BattleHpComponent>() : nullptr;
    if (!hp || hp->currentHp > 0) return;
    auto* camp = barrack->GetComponent<BattleCampComponent>();
    if (!camp || camp->campType != EBattleCampType::Stage) {
        throw ArgumentOutOfRangeException("campType", "only a stage's barrack completes a stage");
    }
    Scene* scene = SceneHelper::DomainScene(self);
    BattleStage* stage = BattleStageHelper::Get(scene, self->data);
    if (!stage)
        throw InvalidOperationException("the barrack's stage " + std::to_string(self->data) + " is gone");
    BattleStageSystem::Complete(stage);
    ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldStageComplete, {self->data});
}

}  // namespace forge
