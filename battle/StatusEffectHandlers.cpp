// The four status effects of the battle: the shield that takes one hit, the fuse that explodes when its
// holder falls, and the two timed effects of a barrack that pass a shield or a fuse on to every soldier it
// spawns while they run.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/BattleUnit.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleEffectViews.h"
#include "runtime/entity/Scene.h"

namespace forge {

namespace {

// The row's Params[i]; 0 when the row has fewer.
int32_t Param(const StatusEffect* effect, size_t i) {
    const DocStatusEffect* row = StatusEffectSystem::DocData(effect);
    return row && i < row->Params.size() ? row->Params[i] : 0;
}

std::string Param2(const StatusEffect* effect, size_t i) {
    const DocStatusEffect* row = StatusEffectSystem::DocData(effect);
    return row && i < row->Params2.size() ? row->Params2[i] : std::string();
}

}  // namespace

FORGE_CLASS(SE_Shield, (), AStatusEffectHandler)
public:
CoTask<> Execute(StatusEffect* statusEffect, std::shared_ptr<CoCancellationToken>) override {
    Ref<BattleUnit> holder = statusEffect->caster;
    if (!holder || holder->GetComponent<BattleShieldComponentView>()) co_return;
    Ref<BattleShieldComponentView> view = holder->AddComponent<BattleShieldComponentView>();
    CoTask<> loaded = BattleShieldComponentViewSystem::Load(view, Param2(statusEffect, 0));
    co_await loaded;
}
void Extend(StatusEffect*) override {}
};

FORGE_CLASS(SE_SelfExplosion, (), AStatusEffectHandler)
public:
CoTask<> Execute(StatusEffect* statusEffect, std::shared_ptr<CoCancellationToken>) override {
    Ref<BattleUnit> holder = statusEffect->caster;
    if (!holder || holder->GetComponent<BattleSelfExplosionComponentView>()) co_return;
    Ref<BattleSelfExplosionComponentView> view = holder->AddComponent<BattleSelfExplosionComponentView>();
    CoTask<> loaded = BattleExplosionComponentViewSystem::Load(view, Ref<StatusEffect>(statusEffect), holder);
    co_await loaded;
}
void Extend(StatusEffect*) override {}
}
;

// The next hit on the holder deals nothing, whether normal or a percentage; the shield is gone then.
FORGE_CLASS(SE_ShieldBeforeTakeDamageEventSystem, (),
            StatusEffectBeforeTakeDamageEventSystem<SE_Shield, AttackResult>)
public:
void Trigger(SE_Shield*, StatusEffect* statusEffect, AttackResult& hit) override {
    hit.damageInfo.damage = 0;
    if (BattleUnit* holder = statusEffect->caster.get()) holder->RemoveComponent<BattleShieldComponentView>();
    StatusEffectHelper::RemoveStatusEffect(statusEffect);
}
}
;

// A hit that brings the holder to 0 sets the fuse off: Params[0] times the holder's attack to every enemy
// within Params3[0].x of it.
FORGE_CLASS(SE_SelfExplosionAfterTakeDamageEventSystem, (),
            StatusEffectAfterTakeDamageEventSystem<SE_SelfExplosion, AttackResult>)
public:
void Trigger(SE_SelfExplosion*, StatusEffect* statusEffect, AttackResult) override {
    Ref<BattleUnit> holder = statusEffect->caster;
    auto* hp = holder ? holder->GetComponent<BattleHpComponent>() : nullptr;
    if (!hp || hp->currentHp > 0) return;
    const DocStatusEffect* row = StatusEffectSystem::DocData(statusEffect);
    const int32_t times = Param(statusEffect, 0);
    const float radius = row && !row->Params3.empty() ? row->Params3[0].x : 0.0f;
    Ref<Scene> scene = SceneHelper::DomainScene(statusEffect);
    holder->RemoveComponent<BattleSelfExplosionComponentView>();
    // Detection passes over the fallen, so an enemy fuse that this blow sets off does not strike the holder
    // again.
    std::vector<int64_t> enemies, targets;
    BattleHelper::CollectUnitWithSpawn(BattleCampHelper::GetEnemyBarrack(holder.get()), enemies);
    const RangeInfo range{BattleUnitSystem::Position(holder.get()), radius};
    BattleHelper::DetectionTargetsInRange(scene.get(), range, enemies, targets);
    // The product wraps past the range, as the other sums of unit stats do.
    const auto damage = static_cast<int32_t>(int64_t{holder->unitProperty.attack} * times);
    BattleHelper::HitDamage(holder.get(), DamageInfo{DamageType::NormalDamage, damage}, range, targets);
    if (!statusEffect->IsDisposed()) StatusEffectHelper::RemoveStatusEffect(statusEffect);
}
}
;

// A barrack's timed effect: Params[0] ms more on every application, Params[1] the effect each soldier gets.
class ASpawnUnitAddEffect : public AStatusEffectHandler, public IStatusEffectHandlerAwake {
public:
    void Awake(StatusEffect* statusEffect) override {
        StatusEffectHelper::AddTime(statusEffect, Param(statusEffect, 0));
    }
    CoTask<> Execute(StatusEffect* statusEffect, std::shared_ptr<CoCancellationToken> token) override {
        CoTask<> timed = StatusEffectHelper::StartTimer(Ref<StatusEffect>(statusEffect), std::move(token));
        co_await timed;
    }
    void Extend(StatusEffect* statusEffect) override {
        StatusEffectHelper::AddTime(statusEffect, Param(statusEffect, 0));
    }
};

FORGE_CLASS(SE_SpawnUnitAddShield, (), ASpawnUnitAddEffect)
}
;
FORGE_CLASS(SE_SpawnUnitAddExplosion, (), ASpawnUnitAddEffect)
}
;

FORGE_CLASS(SE_SpawnUnitAddShieldUnitSpawnUnitEventSystem, (),
            StatusEffectUnitSpawnUnitEventSystem<SE_SpawnUnitAddShield, BattleUnit*>)
public:
void Trigger(SE_SpawnUnitAddShield*, StatusEffect* statusEffect, BattleUnit* spawnUnit) override {
    StatusEffectHelper::Apply(spawnUnit, Param(statusEffect, 1));
}
}
;
FORGE_CLASS(SE_SpawnUnitAddExplosionUnitSpawnUnitEventSystem, (),
            StatusEffectUnitSpawnUnitEventSystem<SE_SpawnUnitAddExplosion, BattleUnit*>)
public:
void Trigger(SE_SpawnUnitAddExplosion*, StatusEffect* statusEffect, BattleUnit* spawnUnit) override {
    StatusEffectHelper::Apply(spawnUnit, Param(statusEffect, 1));
}
}
;

}  // namespace forge
