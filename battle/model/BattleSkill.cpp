#include "battle/model/BattleSkill.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/model/BattleAnimation.h"
#include "battle/model/BattleDamage.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/IBattleStageObject.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

BattleSkillComponentDispatcher* BattleSkillComponentDispatcher::Instance = nullptr;

FORGE_AWAKE_SYSTEM(BattleSkillComponentDispatcherAwakeSystem, BattleSkillComponentDispatcher) {
    BattleSkillComponentDispatcher::Instance = self;
    self->typeDict.Clear();
    if (!EventSystem::Instance()) return;
    for (const TypeInfo* type : EventSystem::Instance()->GetTypes<BattleActionAttribute>())
        self->typeDict.Add(type->shortName, type);
}
FORGE_DESTROY_SYSTEM(BattleSkillComponentDispatcherDestroySystem, BattleSkillComponentDispatcher) {
    if (BattleSkillComponentDispatcher::Instance == self) BattleSkillComponentDispatcher::Instance = nullptr;
}

const TypeInfo* BattleSkillComponentDispatcherSystem::Get(BattleSkillComponentDispatcher* self,
                                                          const std::string& name) {
    const TypeInfo* const* found = self ? self->typeDict.Find(name) : nullptr;
    return found ? *found : nullptr;
}

// --- the skills -------------------------------------------------------------------------------------------

namespace {

ABattleAction* ActionOf(const Ref<Object>& object) {
    return dynamic_cast<ABattleAction*>(object.get());
}

void ReturnActions(BattleSkill* self) {
    for (auto& [id, object] : self->actions) {
        if (ObjectPool* pool = ObjectPool::Instance()) pool->Recycle(object);
    }
    self->actions.Clear();
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattleSkillComponentAwakeSystem, BattleSkillComponent, std::vector<int32_t> skillIdList) {
    self->skillIdList = std::move(skillIdList);
    if (!self->skillIdList.empty())
        self->mainSkill = self->AddChild<BattleSkill>(int32_t{self->skillIdList[0]});
}
FORGE_DESTROY_SYSTEM(BattleSkillComponentDestroySystem, BattleSkillComponent) {
    if (self->mainSkill) self->mainSkill->Dispose();
    self->mainSkill = nullptr;
}

FORGE_AWAKE_SYSTEM(BattleSkillAwakeSystem, BattleSkill, int32_t configId) {
    self->configId = configId;
    ReturnActions(self);
    for (const DocBattleAction& action : BattleSkillSystem::DocData(self).Actions) {
        const TypeInfo* type =
            BattleSkillComponentDispatcherSystem::Get(BattleSkillComponentDispatcher::Instance, action.Name);
        if (!type) throw InvalidOperationException("no battle action handler is named " + action.Name);
        Ref<Object> handler = ObjectPool::Instance()->Fetch(*type);
        if (ActionOf(handler)) self->actions.Add(action.Id, handler);
    }
}
FORGE_DESTROY_SYSTEM(BattleSkillDestroySystem, BattleSkill) {
    BattleSkillSystem::Cancel(self);
    ReturnActions(self);
}

const DocBattleSkill& BattleSkillSystem::DocData(const BattleSkill* self) {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return config->tables->TbBattleSkill.Get(self->configId);
}

std::pair<const DocBattleAction*, ABattleAction*> BattleSkillSystem::GetAction(BattleSkill* self,
                                                                               size_t index) {
    const DocBattleSkill& row = DocData(self);
    if (index >= row.Actions.size()) return {nullptr, nullptr};
    const DocBattleAction& action = row.Actions[index];
    Ref<Object>* handler = self->actions.Find(action.Id);
    return {&action, handler ? ActionOf(*handler) : nullptr};
}

bool BattleSkillSystem::CanCastAction(BattleSkill* self, BattleUnit* castUnit, size_t index) {
    auto [action, handler] = GetAction(self, index);
    return handler && handler->Check(self, *action, castUnit) == 0;
}

CoTask<> BattleSkillSystem::CastAction(Ref<BattleSkill> self, Ref<BattleUnit> castUnit, size_t index) {
    auto [action, handler] = GetAction(self.get(), index);
    if (!handler) co_return;
    // Held while the action runs: a skill destroyed meanwhile gives its handlers back to the pool.
    Ref<Object> held(handler);
    const DocBattleAction record = *action;
    Cancel(self.get());
    auto token = std::make_shared<CoCancellationToken>();
    self->cancellationToken = token;
    co_await handler->Execute(self, record, token, castUnit);
}

void BattleSkillSystem::Cancel(BattleSkill* self) {
    std::shared_ptr<CoCancellationToken> token = std::move(self->cancellationToken);
    self->cancellationToken = nullptr;
    if (token) token->Cancel();
}

namespace {

BattleSkill* MainSkillOf(BattleUnit* unit) {
    auto* skills = unit ? unit->GetComponent<BattleSkillComponent>() : nullptr;
    return skills ? skills->mainSkill.get() : nullptr;
}

}  // namespace

bool BattleSkillHelper::CanCastFirstAction(BattleUnit* castUnit) {
    BattleSkill* skill = MainSkillOf(castUnit);
    return skill && BattleSkillSystem::CanCastAction(skill, castUnit, 0);
}

CoTask<> BattleSkillHelper::CastFirstAction(Ref<BattleUnit> castUnit) {
    Ref<BattleSkill> skill = MainSkillOf(castUnit.get());
    if (!skill) co_return;
    co_await BattleSkillSystem::CastAction(skill, castUnit, 0);
}

// --- the actions ------------------------------------------------------------------------------------------

namespace {

// The unit's position shifted by the action's offset along the unit's forward axis, component by component.
eng::Vec3 ActionPos(const DocBattleAction& action, BattleUnit* castUnit) {
    const eng::Vec3 at = BattleUnitSystem::Position(castUnit);
    const eng::Vec3 forward = BattleUnitSystem::Forward(castUnit);
    return {at.x + forward.x * action.Position.x, at.y + forward.y * action.Position.y,
            at.z + forward.z * action.Position.z};
}

bool Stopped(const std::shared_ptr<CoCancellationToken>& token) {
    return !token || token->IsDispose();
}

// Strikes the caster's enemies inside the circle.
void StrikeEnemies(BattleUnit* castUnit, DamageInfo damage, const RangeInfo& range) {
    std::vector<int64_t> enemies;
    BattleHelper::CollectUnitWithSpawn(BattleCampHelper::GetEnemyBarrack(castUnit), enemies);
    std::vector<int64_t> targets;
    BattleHelper::DetectionTargetsInRange(SceneHelper::DomainScene(castUnit), range, enemies, targets);
    BattleHelper::HitDamage(castUnit, damage, range, targets);
}

int32_t ParamAt(const DocBattleAction& action, size_t index) {
    if (index >= action.Params.size()) {
        throw InvalidOperationException("battle action " + std::to_string(action.Id) + " lacks parameter " +
                                        std::to_string(index));
    }
    return action.Params[index];
}

}  // namespace

// The handler macros open class bodies, which the formatter cannot follow.
// clang-format off

// A timed hit for the unit's attack on the enemies in a circle in front of it.
FORGE_BATTLE_ACTION(Act_Attack)
    int32_t Check(BattleSkill*, const DocBattleAction& action, BattleUnit* castUnit) override {
        auto* targets = castUnit->GetComponent<BattleTargetComponent>();
        BattleUnit* target = targets ? BattleTargetComponentSystem::Target(targets) : nullptr;
        if (!target) return -1;
        const RangeInfo reach{ActionPos(action, castUnit), action.Scale.x};
        return BattleHelper::CanHitTargetInRange(reach, target) ? 0 : -1;
    }
    CoTask<> Execute(Ref<BattleSkill>, DocBattleAction action, std::shared_ptr<CoCancellationToken> token,
                     Ref<BattleUnit> castUnit) override {
        if (Stopped(token)) co_return;
        // The swing starts.
        if (auto* anim = castUnit->GetComponent<BattleAnimationComponent>())
            BattleAnimationComponentSystem::PlayAttack(anim);
        co_await BattleWaitScaled(action.InvokeTime, token);
        if (Stopped(token)) co_return;
        StrikeEnemies(castUnit.get(), {DamageType::NormalDamage, BattleUnitSystem::GetAtk(castUnit.get())},
                      {ActionPos(action, castUnit.get()), action.Scale.x});
        auto* targets = castUnit->IsDisposed() ? nullptr : castUnit->GetComponent<BattleTargetComponent>();
        // The target fell (or the caster did): the attack ends at the hit.
        if (!targets || !BattleTargetComponentSystem::HasTarget(targets)) {
            token->Cancel();
            co_return;
        }
        if (Stopped(token)) co_return;
        co_await BattleWaitScaled(int64_t{ParamAt(action, 0)} - action.InvokeTime, token);
    }
};

// The caster is a fire ball: it jumps, takes a share of every victim's maximum health and is removed.
FORGE_BATTLE_ACTION(Act_FireBall)
    int32_t Check(BattleSkill*, const DocBattleAction&, BattleUnit*) override { return 0; }
    CoTask<> Execute(Ref<BattleSkill> skill, DocBattleAction action,
                     std::shared_ptr<CoCancellationToken> token, Ref<BattleUnit> castUnit) override {
        if (Stopped(token)) co_return;
        BattleUnitSystem::Position(castUnit.get(), ActionPos(action, castUnit.get()));
        co_await BattleWaitScaled(action.InvokeTime, token);
        if (Stopped(token)) co_return;
        StrikeEnemies(castUnit.get(), {DamageType::PercentageDamage, ParamAt(action, 1)},
                      {ActionPos(action, castUnit.get()), action.Scale.x});
        co_await BattleWaitScaled(ParamAt(action, 0), token);
        if (Stopped(token)) co_return;
        Scene* scene = SceneHelper::DomainScene(skill.get());
        if (BattleUnitComponent* units = BattleUnitHelper::GetBattleUnitComponent(scene))
            BattleUnitComponentSystem::Remove(units, castUnit->Id);
    }
};

// Makes a fire ball, lets it run its own first action, then removes the caster.
FORGE_BATTLE_ACTION(Act_SpawnFireBall)
    int32_t Check(BattleSkill*, const DocBattleAction&, BattleUnit*) override { return 0; }
    CoTask<> Execute(Ref<BattleSkill> skill, DocBattleAction action,
                     std::shared_ptr<CoCancellationToken> token, Ref<BattleUnit> castUnit) override {
        if (Stopped(token)) co_return;
        Ref<Scene> scene = SceneHelper::DomainScene(skill.get());
        auto* camp = castUnit->GetComponent<BattleCampComponent>();
        UnitInfo info;
        info.configId = ParamAt(action, 0);
        info.unitType = UnitType::Default;
        info.campType = camp ? camp->campType : EBattleCampType::None;
        // From the current stage's object (the origin while it has none).
        info.position = IBattleStageObject::PositionOf(BattleStageHelper::GetCurrent(scene.get()));
        CoTask<Ref<BattleUnit>> made = BattleUnitFactory::CreateUnitNotSave(scene, info);
        Ref<BattleUnit> ball = co_await made;
        co_await BattleSkillHelper::CastFirstAction(ball);
        co_await BattleWaitScaled(ParamAt(action, 1), token);
        if (Stopped(token)) co_return;
        if (BattleUnitComponent* units = BattleUnitHelper::GetBattleUnitComponent(scene.get()))
            BattleUnitComponentSystem::Remove(units, castUnit->Id);
    }
};

// clang-format on

}  // namespace forge
