#pragma once
// The type registry and the entity-system dispatch. Add files every class of the class table under its
// registration attributes, makes one instance of every entity system, event handler and invoke handler
// class, and builds the registries from them; the dispatch then runs an entity class's systems at the points
// of its life, and the per-frame passes run the update and late-update systems of registered entities.
// Event publishing reads allEvents and invoking reads allInvokes, both filled here.

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "runtime/core/Log.h"
#include "runtime/core/Singleton.h"
#include "runtime/core/Type.h"
#include "runtime/core/TypeName.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/ListComponent.h"
#include "runtime/entity/SceneType.h"
#include "runtime/entity/UnOrderMultiMap.h"
#include "runtime/entity/UnOrderMultiMapSet.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/Ring.h"

namespace forge {

class Entity;
class Scene;

class EventInfo {
public:
    EventInfo(forge::IEvent* iEvent, forge::SceneType sceneType) : iEvent_(iEvent), sceneType_(sceneType) {}
    forge::IEvent* IEvent() const { return iEvent_; }
    forge::SceneType SceneType() const { return sceneType_; }

    // The handler as an AEvent<E>, or null when it is of another class. The cast is made once: the entry
    // and its handler live as long as the table that made them.
    template <typename E>
    AEvent<E>* As() const {
        if (castFor_ != &typeid(E)) {
            cast_ = dynamic_cast<AEvent<E>*>(iEvent_);
            castFor_ = &typeid(E);
        }
        return static_cast<AEvent<E>*>(cast_);
    }

private:
    forge::IEvent* iEvent_;
    forge::SceneType sceneType_;
    mutable const std::type_info* castFor_ = nullptr;
    mutable void* cast_ = nullptr;
};

class OneTypeSystems {
public:
    UnOrderMultiMap<std::type_index, ISystemType*> Map;
    std::array<bool, 3> QueueFlag{};
};

class TypeSystems {
public:
    OneTypeSystems& GetOrCreateOneTypeSystems(const TypeInfo& type);
    OneTypeSystems* GetOneTypeSystems(const TypeInfo& type);
    // The systems of one kind for one entity class, or null.
    const std::vector<ISystemType*>* GetSystems(const TypeInfo& type, std::type_index systemType);

private:
    CsDictionary<const TypeInfo*, std::unique_ptr<OneTypeSystems>> typeSystemsMap_;
};

class EventSystem final : public Singleton<EventSystem>,
                          public ISingletonUpdate,
                          public ISingletonLateUpdate {
public:
    EventSystem();
    ~EventSystem() override;

    // Rebuilds every registry from `addTypes` (full name to class). Catches nothing: a failure leaves the
    // registries as far as they were filled.
    void Add(const TypeTable& addTypes);

    // The non-abstract classes that carry an attribute of exactly class `attributeType` (the registry's own
    // set; an empty one when no class carries it).
    const CsHashSet<const TypeInfo*>& GetTypes(std::type_index attributeType) const;
    template <typename A>
    const CsHashSet<const TypeInfo*>& GetTypes() const {
        return GetTypes(typeid(A));
    }
    // The whole table of the last Add.
    const TypeTable& GetTypes() const { return allTypes_; }
    // The class of that full name; a missing name throws KeyNotFoundException.
    const TypeInfo& GetType(const std::string& typeName) const;

    // On-demand dispatch. Each runs the systems of one kind for the exact class of the entity, in
    // registration order; a failing system is logged and the others still run.
    template <typename... A>
    void Awake(Entity* component, A... a) {
        Dispatch<IAwakeSystem<A...>>(component, [&](IAwakeSystem<A...>& s) { s.Run(component, a...); });
    }
    using Singleton<EventSystem>::Destroy;  // the singleton's own Destroy stays reachable beside this one
    void Destroy(Entity* component);
    void Deserialize(Entity* component);
    // These look up the systems of the parent `entity`'s class.
    void AddComponent(Entity* entity, Entity* component);
    void GetComponent(Entity* entity, Entity* component);

    // Enters the entity into each per-frame queue its class's systems ask for, with those systems resolved.
    void RegisterSystem(Entity* component);
    // The entity leaves the registry of the per-frame queues: its entries turn stale and are dropped at their
    // next turn without running. Called as it is disposed.
    void UnregisterSystem(Entity* component);

    // An entity whose per-frame systems of that queue have nothing to do until something sets them going
    // again leaves the queue at its next turn (without running), and Wake brings it back: where it still
    // stood when it had not left yet, else next in the pass running that queue (a sleeper woken by an
    // entity of the pass stood behind it), else at the end of the queue. Only for systems whose place in the order
    // changes nothing that can be seen. Either does nothing for an entity that is not in the registry or
    // whose class has no systems of that queue.
    void Sleep(Entity* component, InstanceQueueIndex index = InstanceQueueIndex::Update);
    void Wake(Entity* component, InstanceQueueIndex index = InstanceQueueIndex::Update);

    void Update() override;
    void LateUpdate() override;
    void Load();

    // --- events and invokes ------------------------------------------------------------------------------
    // Sets every handler of record type E whose scene kind matches `scene` (or is None) going, in registry
    // order, each with its own copy of `a`, and returns without waiting for any of them. A registration whose
    // handler is no AEvent<E> logs "event error: <class>" and the others still run. `scene` is required.
    template <typename E>
    void Publish(Scene* scene, E a);

    // The same, and the returned task completes once every handler has finished (at once when none had to
    // wait or none matched). Every handler has run up to its first wait before this starts waiting.
    template <typename E>
    CoTask<> PublishAsync(Scene* scene, E a);

    // Runs the one handler registered for argument type A and kind `type`, and returns when it returns.
    // Throws "Invoke error: <A>" (no handler of A), "Invoke error: <A> <type>" (none of that kind) or "Invoke
    // error, not AInvokeHandler: <A> <type>"; the handler's own failure passes through unchanged.
    template <typename A>
    void Invoke(int32_t type, A args);

    // Read by publishing and invoking.
    const CsDictionary<std::type_index, std::vector<EventInfo>>& AllEvents() const { return allEvents_; }
    const CsDictionary<std::type_index, CsDictionary<int32_t, TypedObject*>>& AllInvokes() const {
        return allInvokes_;
    }
    TypeSystems& GetTypeSystems() { return *typeSystems_; }
    // Entries waiting in one per-frame queue (stale ones of disposed entities included until their turn).
    size_t QueueLength(InstanceQueueIndex index) const { return queues_[static_cast<size_t>(index)].size(); }

private:
    static const TypeInfo& TypeOf(Entity* entity);
    // The scene's kind; a null scene throws ArgumentNullException.
    static forge::SceneType SceneTypeOf(const Scene* scene);
    static bool Matches(const EventInfo& info, forge::SceneType sceneType) {
        return info.SceneType() == sceneType || info.SceneType() == forge::SceneType::None;
    }
    // The entry's handler as an AEvent<E>; null (with "event error: " logged) when it is of another class.
    template <typename E>
    static AEvent<E>* HandlerOf(const EventInfo& info) {
        auto* handler = info.As<E>();
        if (!handler) Log::Error("event error: " + info.IEvent()->GetType().shortName);
        return handler;
    }
    static void Report(const std::exception_ptr& e) { Log::Error(e); }

    template <typename Interface, typename Call>
    void Dispatch(Entity* entity, Call call) {
        const std::vector<ISystemType*>* list = typeSystems_->GetSystems(TypeOf(entity), typeid(Interface));
        if (!list) return;
        for (ISystemType* system : *list) {
            try {
                call(static_cast<Interface&>(*system));
            } catch (...) {
                Report(std::current_exception());
            }
        }
    }

    template <typename Interface>
    void RunPass(InstanceQueueIndex index);

    // The handlers of record type E (null: none). Publishing asks this for every event, so each record type
    // keeps the answer it found, with the number of the handler table it found it in: every event system,
    // and every change to its handler table, takes a new number, so a kept answer is reused only while the
    // table it came from stands unchanged.
    template <typename E>
    const std::vector<EventInfo>* EventsOf() const {
        struct Found {
            uint64_t table = 0;
            const std::vector<EventInfo>* list = nullptr;
        };
        static Found found;
        if (found.table != eventTable_) found = {eventTable_, allEvents_.Find(typeid(E))};
        return found.list;
    }
    void RenumberEvents() { eventTable_ = ++lastEventTable_; }

    static inline uint64_t lastEventTable_ = 0;
    uint64_t eventTable_ = ++lastEventTable_;

    TypeTable allTypes_;
    UnOrderMultiMapSet<std::type_index, const TypeInfo*> types_;
    CsDictionary<std::type_index, std::vector<EventInfo>> allEvents_;
    CsDictionary<std::type_index, CsDictionary<int32_t, TypedObject*>> allInvokes_;
    std::unique_ptr<TypeSystems> typeSystems_;

    // The per-frame queues hold handles into the slots, never the entity: a slot is emptied (and its
    // generation moved on) when its entity leaves the registry, so an entry of a gone entity no longer
    // matches and is dropped at its turn. A slot keeps its entity's systems of each queue, resolved when the
    // entity was registered (again after every Add).
    static constexpr size_t kQueues = static_cast<size_t>(InstanceQueueIndex::Max);
    struct Slot {
        Entity* entity = nullptr;
        uint32_t generation = 0;
        // Per queue: an entry of this generation stands in the queue; the entity asked to leave it.
        std::array<bool, kQueues> queued{};
        std::array<bool, kQueues> asleep{};
        std::array<const std::vector<ISystemType*>*, kQueues> systems{};
        // Per queue, the one system when there is exactly one, as for nearly every class: run without
        // reaching into the list.
        std::array<ISystemType*, kQueues> sole{};
    };
    struct QueueEntry {
        uint32_t slot;
        uint32_t generation;
    };
    Slot* SlotOf(Entity* component);
    void ResolveSystems(Slot& slot, const OneTypeSystems* one);
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::array<Ring<QueueEntry>, kQueues> queues_;
    // Per queue, while its pass runs: the entries still to run in it.
    std::array<size_t, kQueues> passLeft_{};
    // Every system and handler instance Add made.
    std::vector<std::unique_ptr<TypedObject>> instances_;
};

template <typename E>
void EventSystem::Publish(Scene* scene, E a) {
    const std::vector<EventInfo>* list = EventsOf<E>();
    if (!list) return;
    forge::SceneType sceneType = SceneTypeOf(scene);
    for (const EventInfo& info : *list) {
        if (!Matches(info, sceneType)) continue;
        AEvent<E>* handler = HandlerOf<E>(info);
        if (!handler) continue;
        handler->Dispatch(scene, a);
    }
}

template <typename E>
CoTask<> EventSystem::PublishAsync(Scene* scene, E a) {
    const std::vector<EventInfo>* list = EventsOf<E>();
    if (!list) co_return;
    auto tasks = ListComponent<CoTask<>>::Create();
    forge::SceneType sceneType = SceneTypeOf(scene);
    for (const EventInfo& info : *list) {
        if (!Matches(info, sceneType)) continue;
        AEvent<E>* handler = HandlerOf<E>(info);
        if (!handler) continue;
        tasks->push_back(handler->Handle(scene, a));
    }
    try {
        CoTask<> all = CoTaskHelper::WaitAll(*tasks);
        co_await all;
    } catch (...) {
        Log::Error(std::current_exception());
    }
}

template <typename A>
void EventSystem::Invoke(int32_t type, A args) {
    CsDictionary<int32_t, TypedObject*>* kinds = allInvokes_.Find(typeid(A));
    if (!kinds) throw Exception("Invoke error: " + ShortTypeName(typeid(A)));
    TypedObject** entry = kinds->Find(type);
    if (!entry) throw Exception("Invoke error: " + ShortTypeName(typeid(A)) + " " + std::to_string(type));
    auto* handler = dynamic_cast<AInvokeHandler<A>*>(*entry);
    if (!handler) {
        throw Exception("Invoke error, not AInvokeHandler: " + ShortTypeName(typeid(A)) + " " +
                        std::to_string(type));
    }
    handler->Handle(std::move(args));
}

}  // namespace forge
