#pragma once
// Status effects: configured modifiers that sit on one battle unit (their holder) and react to what happens
// to it. Each TbStatusEffect row names its handler class by `Type`; the handler says what the effect does
// when it is put on a unit and when it is applied again, and its hook classes what it does before the
// holder takes a hit, after it took one, and when the holder spawns a unit.
//
//     BattleUnit
//       StatusEffectComponent            saved with a barrack
//         StatusEffect {configId}        one per row at most
//           StatusEffectTimerComponent {restTime}   ms left; 0 for effects that are not timed
//
//     StatusEffectHelper::Apply(unit, configId);                 // on, or applied again
//     StatusEffectHelper::UnitBeforeTakeDamageEvent(unit, hit);  // the hooks may change the hit
//
// A handler class:
//
//     FORGE_CLASS(SE_Example, (), AStatusEffectHandler)
//         CoTask<> Execute(StatusEffect*, std::shared_ptr<CoCancellationToken>) override { ... }
//         void Extend(StatusEffect*) override {}
//     };
//
// and a hook of it, for one kind and argument type:
//
//     FORGE_CLASS(SE_ExampleBeforeTakeDamageEventSystem, (),
//                 StatusEffectBeforeTakeDamageEventSystem<SE_Example, AttackResult>)
//         void Trigger(SE_Example* handler, StatusEffect* effect, AttackResult& hit) override { ... }
//     };
//
// Timed effects are saved with the barrack that holds them and run on with their time left after a restart;
// effects with no time left (shields and fuses) are dropped at the load.

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "battle/model/IBattleUnitSave.h"
#include "config/records/BattleRecords.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Type.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class BattleUnit;
class StatusEffect;

// The markers that register handler classes and hook classes; subclasses inherit them.
class StatusEffectHandlerAttribute final : public BaseAttribute {};
class StatusEffectSystemAttribute final : public BaseAttribute {};

class AStatusEffectHandler : public TypedObject {
public:
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<StatusEffectHandlerAttribute>();
    }

    // What the effect does once it is on its holder; started, not awaited.
    virtual CoTask<> Execute(StatusEffect* statusEffect, std::shared_ptr<CoCancellationToken> token) = 0;
    // The effect is applied again to a unit that has it.
    virtual void Extend(StatusEffect* statusEffect) = 0;
};

// A handler that does something once when a new effect of it is made.
class IStatusEffectHandlerAwake {
public:
    virtual ~IStatusEffectHandlerAwake() = default;
    virtual void Awake(StatusEffect* statusEffect) = 0;
};

// A hook: the handler class it serves and the kind of hook it is filed under.
class IStatusEffectSystem {
public:
    virtual ~IStatusEffectSystem() = default;
    virtual const TypeInfo& Type() const = 0;
    virtual std::type_index SystemType() const = 0;
};

template <class A>
class IStatusEffectBeforeTakeDamageEventSystem : public IStatusEffectSystem {
public:
    virtual void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A& a) = 0;
};
template <class A>
class IStatusEffectAfterTakeDamageEventSystem : public IStatusEffectSystem {
public:
    virtual void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A a) = 0;
};
template <class A>
class IStatusEffectUnitSpawnUnitEventSystem : public IStatusEffectSystem {
public:
    virtual void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A a) = 0;
};

namespace detail {
// The handler as a T; a hook filed under a class its handler is not fails as a bad cast would.
template <class T>
T* HandlerAs(AStatusEffectHandler* handler) {
    auto* typed = dynamic_cast<T*>(handler);
    if (!typed) throw InvalidOperationException("status effect handler is no " + T::StaticType().shortName);
    return typed;
}
}  // namespace detail

// The hook bases, over the handler class T and the argument type A.
template <class T, class A>
class StatusEffectBeforeTakeDamageEventSystem : public TypedObject,
                                                public IStatusEffectBeforeTakeDamageEventSystem<A> {
public:
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<StatusEffectSystemAttribute>();
    }
    void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A& a) final {
        Trigger(detail::HandlerAs<T>(handler), statusEffect, a);
    }
    const TypeInfo& Type() const final { return T::StaticType(); }
    std::type_index SystemType() const final { return typeid(IStatusEffectBeforeTakeDamageEventSystem<A>); }
    virtual void Trigger(T* handler, StatusEffect* statusEffect, A& a) = 0;
};
template <class T, class A>
class StatusEffectAfterTakeDamageEventSystem : public TypedObject,
                                               public IStatusEffectAfterTakeDamageEventSystem<A> {
public:
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<StatusEffectSystemAttribute>();
    }
    void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A a) final {
        Trigger(detail::HandlerAs<T>(handler), statusEffect, std::move(a));
    }
    const TypeInfo& Type() const final { return T::StaticType(); }
    std::type_index SystemType() const final { return typeid(IStatusEffectAfterTakeDamageEventSystem<A>); }
    virtual void Trigger(T* handler, StatusEffect* statusEffect, A a) = 0;
};
template <class T, class A>
class StatusEffectUnitSpawnUnitEventSystem : public TypedObject,
                                             public IStatusEffectUnitSpawnUnitEventSystem<A> {
public:
    static const AttributeList& ForgeClassAttributes() {
        return SharedAttributeList<StatusEffectSystemAttribute>();
    }
    void Run(AStatusEffectHandler* handler, StatusEffect* statusEffect, A a) final {
        Trigger(detail::HandlerAs<T>(handler), statusEffect, std::move(a));
    }
    const TypeInfo& Type() const final { return T::StaticType(); }
    std::type_index SystemType() const final { return typeid(IStatusEffectUnitSpawnUnitEventSystem<A>); }
    virtual void Trigger(T* handler, StatusEffect* statusEffect, A a) = 0;
};

class StatusEffectTimerComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(StatusEffectTimerComponent, Entity)

    // The effect's time left, in ms.
    int64_t restTime = 0;
    FORGE_FIELDS(restTime)
};

class StatusEffect final : public Entity,
                           public IAwake<int32_t>,
                           public IDeserialize,
                           public IDestroy,
                           public ISerializeToEntity {
    FORGE_ENTITY(StatusEffect, Entity)

    // Row of TbStatusEffect.
    int32_t configId = 0;
    // Not saved: the holder the effect was applied on.
    Ref<BattleUnit> caster;
    // Not saved: the token of the running Execute.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    // Not saved: the handler of the row's Type; none when the row or its class is missing.
    std::unique_ptr<TypedObject> handlerObject;
    AStatusEffectHandler* handler = nullptr;
    FORGE_FIELDS(configId)
};

// The unit's status effects: saved in a barrack's record beside the unit (not inside it), its effects as its
// children.
class StatusEffectComponent final : public Entity, public IDeserialize, public IBattleUnitSave {
    FORGE_ENTITY(StatusEffectComponent, Entity)

    // Not saved: the effects by configId, rebuilt at the load.
    std::map<int32_t, Ref<StatusEffect>> childDict;
    FORGE_FIELDS()
};

// A timed effect's timer started; the battlefield window shows its time.
struct StatusEffectTimerStartEvent {
    StatusEffectTimerComponent* data = nullptr;
};

// The registry of handler classes by name and of hooks by the handler class they serve (a component of the
// client scene, added at start-up before the save is read).
class StatusEffectComponentDispatcher final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(StatusEffectComponentDispatcher, Entity)

    static StatusEffectComponentDispatcher* Instance;
    std::map<std::string, const TypeInfo*> typeDict;
    // Handler class -> hook kind -> hooks, in the class table's order.
    std::unordered_map<const TypeInfo*, std::unordered_multimap<std::type_index, IStatusEffectSystem*>>
        typeSystems;
    std::vector<std::unique_ptr<TypedObject>> systemObjects;
};

class StatusEffectComponentDispatcherSystem {
public:
    // The handler class of that name, or none.
    static const TypeInfo* Get(StatusEffectComponentDispatcher* self, const std::string& typeName);
    // The hooks of one kind for one handler class, in registration order.
    static std::vector<IStatusEffectSystem*> GetSystems(StatusEffectComponentDispatcher* self,
                                                        const TypeInfo& handlerType,
                                                        std::type_index systemType);
    template <class A>
    static void UnitBeforeTakeDamageEvent(StatusEffectComponentDispatcher* self, StatusEffect* effect, A& a) {
        RunHooks<IStatusEffectBeforeTakeDamageEventSystem<A>>(
            self, effect, [&](auto* hook, auto* handler) { hook->Run(handler, effect, a); });
    }
    template <class A>
    static void UnitTakeDamageEvent(StatusEffectComponentDispatcher* self, StatusEffect* effect, const A& a) {
        RunHooks<IStatusEffectAfterTakeDamageEventSystem<A>>(
            self, effect, [&](auto* hook, auto* handler) { hook->Run(handler, effect, a); });
    }
    template <class A>
    static void UnitSpawnUnitEvent(StatusEffectComponentDispatcher* self, StatusEffect* effect, const A& a) {
        RunHooks<IStatusEffectUnitSpawnUnitEventSystem<A>>(
            self, effect, [&](auto* hook, auto* handler) { hook->Run(handler, effect, a); });
    }

private:
    // Each hook of kind Hook that the effect's handler class has; a failing hook is logged and the next runs.
    template <class Hook, class F>
    static void RunHooks(StatusEffectComponentDispatcher* self, StatusEffect* effect, F run) {
        if (!self || !effect->handler) return;
        for (IStatusEffectSystem* system : GetSystems(self, effect->handler->GetType(), typeid(Hook))) {
            auto* hook = dynamic_cast<Hook*>(system);
            if (!hook) continue;
            try {
                run(hook, effect->handler);
            } catch (...) {
                Log::Error(std::current_exception());
            }
        }
    }
};

class StatusEffectComponentSystem {
public:
    // A new effect of the row, entered by its id; a second one of the same row throws.
    static StatusEffect* Create(StatusEffectComponent* self, int32_t configId);
    static StatusEffect* Get(StatusEffectComponent* self, int32_t configId);
    // Takes the effect out and disposes it.
    static void Remove(StatusEffectComponent* self, StatusEffect* statusEffect);
};

class StatusEffectSystem {
public:
    // The row, or none.
    static const DocStatusEffect* DocData(const StatusEffect* self);
    // Starts the handler's Execute on the holder with a new token (an earlier token stays as it was).
    static void Apply(StatusEffect* self, BattleUnit* caster);
    static void Extend(StatusEffect* self);
    static void Cancel(StatusEffect* self);
    static void Awake(StatusEffect* self);
};

class StatusEffectTimerComponentSystem {
public:
    // Counts restTime down a second at a time on the scaled game clock until it runs out or the token is
    // cancelled; announces itself first with StatusEffectTimerStartEvent. Nothing when no time is left.
    static CoTask<> Start(Ref<StatusEffectTimerComponent> self, std::shared_ptr<CoCancellationToken> token);
    static bool HasTime(const StatusEffectTimerComponent* self) { return self->restTime > 0; }
};

class StatusEffectFactory {
public:
    // A new effect of the row on the unit, with its timer.
    static StatusEffect* CreateStatusEffect(BattleUnit* battleUnit, int32_t configId);
};

class StatusEffectHelper {
public:
    // Puts the effect on the unit, or applies it again when the unit has it (Extend).
    static void Apply(BattleUnit* battleUnit, int32_t configId);
    // Starts every effect of a unit rebuilt from its save.
    static void CheckAllApply(BattleUnit* battleUnit);
    static void AddTime(StatusEffect* statusEffect, int64_t time);
    // Runs the effect's timer to its end, then removes the effect, however the timer ended.
    static CoTask<> StartTimer(Ref<StatusEffect> statusEffect, std::shared_ptr<CoCancellationToken> token);
    static void RemoveStatusEffect(StatusEffect* statusEffect);
    static bool CheckValid(const StatusEffect* statusEffect);

    // The unit's hooks of one kind, over a copy of its effects, so that a hook may remove effects (its own
    // or others) while the pass runs. Before a hit the hooks get the caller's own record and may change it;
    // after a hit and on a spawn they get a copy.
    template <class A>
    static void UnitBeforeTakeDamageEvent(BattleUnit* battleUnit, A& a) {
        ForEachEffect(battleUnit, [&](StatusEffectComponentDispatcher* d, StatusEffect* e) {
            StatusEffectComponentDispatcherSystem::UnitBeforeTakeDamageEvent(d, e, a);
        });
    }
    template <class A>
    static void UnitTakeDamageEvent(BattleUnit* battleUnit, const A& a) {
        ForEachEffect(battleUnit, [&](StatusEffectComponentDispatcher* d, StatusEffect* e) {
            StatusEffectComponentDispatcherSystem::UnitTakeDamageEvent(d, e, a);
        });
    }
    static void UnitSpawnUnitEvent(BattleUnit* battleUnit, BattleUnit* spawnUnit);

private:
    template <class F>
    static void ForEachEffect(BattleUnit* battleUnit, F run) {
        StatusEffectComponentDispatcher* dispatcher = StatusEffectComponentDispatcher::Instance;
        std::vector<Ref<StatusEffect>> effects = Effects(battleUnit);
        for (const Ref<StatusEffect>& effect : effects)
            if (effect && !effect->IsDisposed()) run(dispatcher, effect.get());
    }
    static std::vector<Ref<StatusEffect>> Effects(BattleUnit* battleUnit);
};

}  // namespace forge
