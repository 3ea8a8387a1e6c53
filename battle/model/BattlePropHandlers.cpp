// The three battle props: a shield and an explosion put their status effect (the row's Params[0]) on the
// user; the fire ball makes a unit of its own (unit row Params[0]) that casts its first action.

#include "battle/model/BattlePropHelper.h"
#include "battle/model/BattleSkill.h"
#include "battle/model/BattleUnit.h"
#include "battle/model/StatusEffect.h"
#include "config/ConfigComponent.h"
#include "runtime/entity/Scene.h"

namespace forge {

namespace {

int32_t FirstParam(const BattleProp* prop) {
    const auto& params = ConfigComponent::Instance()->tables->TbBattleProp.Get(prop->configId).Params;
    return params.empty() ? 0 : params.front();
}

}  // namespace

FORGE_CLASS(BP_Shield, (), ABattlePropHandler)
public:
CoTask<> Use(BattleProp* battleProp, Ref<BattleUnit> userUnit) override {
    if (userUnit && !userUnit->IsDisposed())
        StatusEffectHelper::Apply(userUnit.get(), FirstParam(battleProp));
    co_return;
}
};

FORGE_CLASS(BP_Explosion, (), ABattlePropHandler)
public:
CoTask<> Use(BattleProp* battleProp, Ref<BattleUnit> userUnit) override {
    if (userUnit && !userUnit->IsDisposed())
        StatusEffectHelper::Apply(userUnit.get(), FirstParam(battleProp));
    co_return;
}
}
;

FORGE_CLASS(BP_FireBall, (), ABattlePropHandler)
public:
CoTask<> Use(BattleProp* battleProp, Ref<BattleUnit>) override {
    UnitInfo info;
    info.configId = FirstParam(battleProp);
    info.unitType = UnitType::Default;
    info.campType = EBattleCampType::Player;
    Ref<Scene> scene = SceneHelper::DomainScene(battleProp);
    CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene, info);
    Ref<BattleUnit> unit = co_await made;
    CoTask<> cast = BattleSkillHelper::CastFirstAction(unit);
    co_await cast;
}
}
;

}  // namespace forge
