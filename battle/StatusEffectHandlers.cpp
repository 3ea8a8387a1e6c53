// The four status effects of the battle: the shield that takes one hit, the fuse that explodes when its
// holder falls, and the two timed effects of a barrack that pass a shield or a fuse on to every soldier it
// spawns while they run.

#include "battle/model/BattleUnit.h"
#include "battle/model/StatusEffect.h"
#include "battle/views/BattleEffectViews.h"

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
