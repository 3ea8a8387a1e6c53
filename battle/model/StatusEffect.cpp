/*
 * Runs status effects from creation to removal. A registry, filled once from the class table, maps
 * a row's Type to a handler class and that class to its hooks; each effect owns its own handler
 * instance. A new effect is created with its timer, woken, then applied, which starts the
 * handler's Execute detached under a cancellation token. Disposing an effect cancels that token,
 * and the end of its timer removes it, so the two paths can meet and each tolerates the other.
 * Damage and spawn events reach the hooks through a copied list of the unit's effects.
 */
#include "battle/model/StatusEffect.h"

#include <string>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleSpawn.h"
#include "battle/model/BattleUnit.h"
#include "config/ConfigComponent.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/time/TimeScaleComponent.h"

namespace forge {

StatusEffectComponentDispatcher* StatusEffectComponentDispatcher::Instance = nullptr;

namespace {

// Missing tables throw here, whereas a missing row is an ordinary null from DocData, which callers
// must check.
const Tables& EffectTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

// The handler of the effect's row, from the registry; none when the row or its class is missing.
void ResolveHandler(StatusEffect* self) {
    // Both fields are cleared first so that each early return leaves the effect without a handler.
    // Such an effect still sits on its unit, but Apply, Extend and the hooks pass it by.
    self->handler = nullptr;
    self->handlerObject.reset();
    const DocStatusEffect* row = StatusEffectSystem::DocData(self);
    if (!row) return;
    const TypeInfo* type =
        StatusEffectComponentDispatcherSystem::Get(StatusEffectComponentDispatcher::Instance, row->Type);
    if (!type) return;
    std::unique_ptr<TypedObject> made = type->CreateInstance();
    if (auto* handler = dynamic_cast<AStatusEffectHandler*>(made.get())) {
        // The raw pointer looks into the object that handlerObject owns, so the two must be set
        // and cleared together. An instance that is no AStatusEffectHandler is destroyed when this
        // function returns.
        self->handler = handler;
        self->handlerObject = std::move(made);
    }
}

}  // namespace

// --- the registry
// ------------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(StatusEffectComponentDispatcherAwakeSystem, StatusEffectComponentDispatcher) {
    StatusEffectComponentDispatcher::Instance = self;
    EventSystem* events = EventSystem::Instance();
    if (!events) throw InvalidOperationException("the event system is not running");
    for (const TypeInfo* type : events->GetTypes<StatusEffectHandlerAttribute>()) {
        // Rows find their handler by short class name alone, so two handlers of the same name in
        // different namespaces would collide; the start fails instead of picking one.
        if (!self->typeDict.emplace(type->shortName, type).second)
            throw InvalidOperationException("status effect handler registered twice: " + type->shortName);
    }
    self->typeSystems.clear();
    self->systemObjects.clear();
    for (const TypeInfo* type : events->GetTypes<StatusEffectSystemAttribute>()) {
        std::unique_ptr<TypedObject> made = type->CreateInstance();
        auto* system = dynamic_cast<IStatusEffectSystem*>(made.get());
        if (!system) continue;
        // The map holds bare pointers and systemObjects owns the hooks. Moving the unique_ptr
        // below does not move the object itself, so the pointer filed here stays valid as long as
        // the registry does.
        self->typeSystems[&system->Type()].emplace(system->SystemType(), system);
        self->systemObjects.push_back(std::move(made));
    }
}
FORGE_DESTROY_SYSTEM(StatusEffectComponentDispatcherDestroySystem, StatusEffectComponentDispatcher) {
    // Only the registry that is current clears the pointer; destroying an older one must not
    // unhook its successor.
    if (StatusEffectComponentDispatcher::Instance == self)
        StatusEffectComponentDispatcher::Instance = nullptr;
}

const TypeInfo* StatusEffectComponentDispatcherSystem::Get(StatusEffectComponentDispatcher* self,
                                                           const std::string& typeName) {
    // Without a registry no handler is found, so effects made or loaded before it exists stay
    // without behaviour. It has to be added first.
    if (!self) return nullptr;
    auto found = self->typeDict.find(typeName);
    return found == self->typeDict.end() ? nullptr : found->second;
}

std::vector<IStatusEffectSystem*> StatusEffectComponentDispatcherSystem::GetSystems(
    StatusEffectComponentDispatcher* self, const TypeInfo& handlerType, std::type_index systemType) {
    std::vector<IStatusEffectSystem*> systems;
    // The lookup is by the exact handler class: hooks filed under a base class are not found for a
    // class derived from it.
    auto byHandler = self->typeSystems.find(&handlerType);
    if (byHandler == self->typeSystems.end()) return systems;
    // A multimap keeps the hooks of one key in the order they were added.
    auto [first, last] = byHandler->second.equal_range(systemType);
    for (auto it = first; it != last; ++it)
        if (it->second) systems.push_back(it->second);
    return systems;
}

// --- the effects
// -------------------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(StatusEffectAwakeSystem, StatusEffect, int32_t configId) {
    // The id must be set before the handler is resolved, because the row is looked up by it.
    self->configId = configId;
    ResolveHandler(self);
}
FORGE_DESERIALIZE_SYSTEM(StatusEffectDeserializeSystem, StatusEffect) {
    // The handler is not saved, so it is made anew from the loaded configId. Execute is not
    // started here; that is left to CheckAllApply.
    ResolveHandler(self);
}
FORGE_DESTROY_SYSTEM(StatusEffectDestroySystem, StatusEffect) {
    // Cancelled while the handler still exists, since a coroutine woken by the token may run
    // handler code before Cancel returns.
    StatusEffectSystem::Cancel(self);
    self->handler = nullptr;
    self->handlerObject.reset();
    self->caster = nullptr;
}

// Only the timed effects with time left are carried over a restart.
FORGE_DESERIALIZE_SYSTEM(StatusEffectComponentDeserializeSystem, StatusEffectComponent) {
    self->childDict.clear();
    // Collected first and disposed after the loop, because disposing a child inside it could
    // change the collection being walked.
    std::vector<Ref<StatusEffect>> dropped;
    for (auto& [id, child] : self->Children()) {
        auto* effect = Entity::Cast<StatusEffect>(child.get());
        if (!effect) continue;
        // Of two saved effects with the same configId the first one met is kept and the later one
        // is dropped, which keeps one effect per row.
        if (StatusEffectHelper::CheckValid(effect) && !self->childDict.count(effect->configId))
            self->childDict.emplace(effect->configId, Ref<StatusEffect>(effect));
        else
            dropped.emplace_back(effect);
    }
    for (const Ref<StatusEffect>& effect : dropped) effect->Dispose();
}

const DocStatusEffect* StatusEffectSystem::DocData(const StatusEffect* self) {
    return EffectTables().TbStatusEffect.GetOrDefault(self->configId);
}

void StatusEffectSystem::Apply(StatusEffect* self, BattleUnit* caster) {
    self->caster = Ref<BattleUnit>(caster);
    // Each run gets its own token, and Cancel reaches only the latest one. The token is stored
    // before Execute starts, so a handler that removes its effect at once can already be
    // cancelled.
    self->cancellationToken = std::make_shared<CoCancellationToken>();
    if (self->handler) self->handler->Execute(self, self->cancellationToken).StartDetached();
}

void StatusEffectSystem::Extend(StatusEffect* self) {
    if (self->handler) self->handler->Extend(self);
}

void StatusEffectSystem::Cancel(StatusEffect* self) {
    // The token is taken out of the effect before it is cancelled. Cancelling can resume
    // StartTimer, which removes the effect and so calls Cancel again; that inner call then finds
    // no token and does nothing.
    std::shared_ptr<CoCancellationToken> token = std::move(self->cancellationToken);
    self->cancellationToken = nullptr;
    if (token) token->Cancel();
}

void StatusEffectSystem::Awake(StatusEffect* self) {
    // The cast gives null both for a missing handler and for one without the awake interface, so
    // neither needs a check of its own.
    if (auto* awake = dynamic_cast<IStatusEffectHandlerAwake*>(self->handler)) awake->Awake(self);
}

StatusEffect* StatusEffectComponentSystem::Create(StatusEffectComponent* self, int32_t configId) {
    // Checked before AddChild, so a refused duplicate leaves no stray child behind.
    if (self->childDict.count(configId))
        throw InvalidOperationException("the unit has status effect " + std::to_string(configId) +
                                        " already");
    Ref<StatusEffect> effect = self->AddChild<StatusEffect>(int32_t{configId});
    self->childDict.emplace(configId, effect);
    return effect.get();
}

StatusEffect* StatusEffectComponentSystem::Get(StatusEffectComponent* self, int32_t configId) {
    auto found = self->childDict.find(configId);
    // An entry whose effect is already disposed counts as absent.
    return found == self->childDict.end() || found->second->IsDisposed() ? nullptr : found->second.get();
}

void StatusEffectComponentSystem::Remove(StatusEffectComponent* self, StatusEffect* statusEffect) {
    // Keeps a reference of its own, as erasing the entry drops the one in the dictionary before
    // Dispose is called.
    Ref<StatusEffect> held(statusEffect);
    auto found = self->childDict.find(statusEffect->configId);
    // The pointer is compared as well as the id, so removing an effect cannot evict a different
    // one entered under the same configId.
    if (found != self->childDict.end() && found->second.get() == statusEffect) self->childDict.erase(found);
    statusEffect->Dispose();
}

CoTask<> StatusEffectTimerComponentSystem::Start(Ref<StatusEffectTimerComponent> self,
                                                 std::shared_ptr<CoCancellationToken> token) {
    // An effect without time returns before the event is published, so no timer is announced for
    // it.
    if (self->restTime < 1) co_return;
    Ref<Scene> scene = SceneHelper::DomainScene(self.get());
    PublishInScene(self.get(), StatusEffectTimerStartEvent{self.get()});
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    if (!timeScale || !timeScale->ScaleTimerComponent)
        throw InvalidOperationException("the scene has no game-time clock for a status effect");
    Ref<ScaleTimerComponent> clock = timeScale->ScaleTimerComponent;
    // restTime is read anew on each pass, so time added during a wait lengthens the running count.
    // Going a second at a time, 2500 ms takes three waits and ends at -500.
    while (self->restTime >= 1) {
        CoTask<> second = clock->WaitAsync(TimeScaleComponent::milliSecondUnit, token);
        co_await second;
        // Tested before restTime is touched: the cancel may come from the disposal of the effect
        // itself, and an interrupted second is not charged.
        if (CoTaskHelper::IsCancel(token)) co_return;
        self->restTime -= TimeScaleComponent::milliSecondUnit;
    }
}

StatusEffect* StatusEffectFactory::CreateStatusEffect(BattleUnit* battleUnit, int32_t configId) {
    auto* component = battleUnit->AddOrGetComponent<StatusEffectComponent>();
    StatusEffect* effect = StatusEffectComponentSystem::Create(component, configId);
    // The timer starts at 0, so the effect is untimed until something calls AddTime.
    effect->AddComponent<StatusEffectTimerComponent>();
    return effect;
}

// --- the helper
// --------------------------------------------------------------------------------------------------

void StatusEffectHelper::Apply(BattleUnit* battleUnit, int32_t configId) {
    auto* component = battleUnit->GetComponent<StatusEffectComponent>();
    if (StatusEffect* present = component ? StatusEffectComponentSystem::Get(component, configId) : nullptr) {
        // A repeated application only extends: no second effect is made, and neither Awake nor
        // Execute runs again.
        StatusEffectSystem::Extend(present);
        return;
    }
    StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(battleUnit, configId);
    // Awake comes before Apply, so whatever it sets up, such as time on the timer, is there when
    // Execute begins. It runs for new effects only, not for those restarted from a save.
    StatusEffectSystem::Awake(effect);
    StatusEffectSystem::Apply(effect, battleUnit);
}

void StatusEffectHelper::CheckAllApply(BattleUnit* battleUnit) {
    // Starting one effect may dispose another, or end it at once, so the pass goes over a copy and
    // skips those already gone.
    for (const Ref<StatusEffect>& effect : Effects(battleUnit))
        if (!effect->IsDisposed()) StatusEffectSystem::Apply(effect.get(), battleUnit);
}

void StatusEffectHelper::AddTime(StatusEffect* statusEffect, int64_t time) {
    // This only changes the number: a count in progress picks it up, but one that has ended is not
    // started again. An effect without a timer is left as it is.
    if (auto* timer = statusEffect->GetComponent<StatusEffectTimerComponent>()) timer->restTime += time;
}

CoTask<> StatusEffectHelper::StartTimer(Ref<StatusEffect> statusEffect,
                                        std::shared_ptr<CoCancellationToken> token) {
    Ref<StatusEffectTimerComponent> timer = statusEffect->GetComponent<StatusEffectTimerComponent>();
    // With no timer, or with no time on it, nothing is waited for and the effect is removed
    // straight away. Time therefore has to be added before this is called.
    if (timer) {
        CoTask<> counted = StatusEffectTimerComponentSystem::Start(timer, token);
        co_await counted;
    }
    // Whether it ran out or was cancelled (also by its holder's disposal, which removed it already).
    RemoveStatusEffect(statusEffect.get());
}

void StatusEffectHelper::RemoveStatusEffect(StatusEffect* statusEffect) {
    // A timer cancelled by the effect's disposal also ends up here, so a second removal must do
    // nothing.
    if (statusEffect->IsDisposed()) return;
    // Going through the component clears the dictionary entry too; otherwise the disposed effect
    // would stay listed under its configId.
    if (auto* component = statusEffect->GetParent<StatusEffectComponent>())
        StatusEffectComponentSystem::Remove(component, statusEffect);
    else
        statusEffect->Dispose();
}

bool StatusEffectHelper::CheckValid(const StatusEffect* statusEffect) {
    // The const_cast is only there to call GetComponent; the effect is not modified.
    auto* timer = const_cast<StatusEffect*>(statusEffect)->GetComponent<StatusEffectTimerComponent>();
    return timer && timer->restTime > 0;
}

void StatusEffectHelper::UnitSpawnUnitEvent(BattleUnit* battleUnit, BattleUnit* spawnUnit) {
    ForEachEffect(battleUnit, [&](StatusEffectComponentDispatcher* d, StatusEffect* e) {
        StatusEffectComponentDispatcherSystem::UnitSpawnUnitEvent(d, e, spawnUnit);
    });
}

// A barrack's effects act on each unit it spawns, before the spawn goes on.
FORGE_EVENT(UnitSpawnUnitEventCheckStatusEffect, SceneType::Client, UnitSpawnUnitEvent) {
    // Nothing is awaited here, so the hooks have all returned by the time this handler completes.
    StatusEffectHelper::UnitSpawnUnitEvent(a.spawner.get(), a.spawnUnit.get());
    co_return;
}

// The defender's effects act on each hit it took, before the blow goes on.
FORGE_EVENT(UnitTakeDamageEventCheckStatusEffect, SceneType::Client, BattleUnitTakeDamageEvent) {
    // The hooks get copies of the result, so what they change in it does not reach the event or
    // each other.
    StatusEffectHelper::UnitTakeDamageEvent(a.data.get(), a.attackResult);
    co_return;
}

// Copies the references in ascending configId order, the order of the map, so effect 3 acts before
// effect 12. A null unit or one without the component gives an empty list.
std::vector<Ref<StatusEffect>> StatusEffectHelper::Effects(BattleUnit* battleUnit) {
    std::vector<Ref<StatusEffect>> effects;
    auto* component = battleUnit ? battleUnit->GetComponent<StatusEffectComponent>() : nullptr;
    if (!component) return effects;
    effects.reserve(component->childDict.size());
    for (auto& [id, effect] : component->childDict) effects.push_back(effect);
    return effects;
}

}  // namespace forge
