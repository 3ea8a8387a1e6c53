#pragma once
// The base of every model, view and window object. Entities form trees: every attached entity has one parent
// and one domain (the scene at the top of its tree). A parent owns its components (at most one per exact
// class, looked up by class) and its children (looked up by Id); disposing an entity disposes its subtree.
//
// Entity classes hold data only and are declared with FORGE_ENTITY in their body; their behaviour lives in
// system classes (runtime/events/SystemTypes.h):
//
//     class Wallet : public Entity, public IAwake<int64_t>, public ISerializeToEntity {
//         FORGE_ENTITY(Wallet, Entity)
//         int64_t money = 0;
//     };
//     Ref<Wallet> w = scene->AddComponent<Wallet>(int64_t{100});
//
// Lifetimes: entities are reference counted. The parent's maps and the registry of live entities (Root)
// hold them; Dispose marks an entity disposed (InstanceId 0) and detaches it, and its memory lives on while
// anything still holds a Ref. Code that must find an entity again after a wait keeps its InstanceId and
// resolves it with Root::Get, or keeps a Ref and checks IsDisposed().

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/core/Exception.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Type.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Markers.h"
#include "runtime/entity/Object.h"
#include "runtime/events/EventSystem.h"

// Declares an entity class; put it first in the class body. The class is entered into the class table.
#define FORGE_ENTITY(Name, Base)                                                                           \
    FORGE_TYPE_MEMBERS_(Name, (::forge::detail::WithEntityFactory<Name>(::forge::MakeTypeInfo<Name, Base>( \
                                  #Name, {}, ::forge::EntityMarkersOf<Name>()))))

namespace forge {

class Entity;
class Scene;

enum class EntityStatus : uint8_t {
    None = 0,
    IsFromPool = 1,
    IsRegister = 2,
    IsComponent = 4,
    IsCreated = 8,
    IsNew = 16,
};

using ChildMap = CsDictionary<int64_t, Ref<Entity>>;
using ComponentMap = CsDictionary<const TypeInfo*, Ref<Entity>>;
using EntitySet = CsHashSet<Ref<Entity>>;

// How the save reader and writer reach the saved sets, which Entity keeps private. An entity read from a
// save is made with its class's factory (status None, so its Deserialize systems run when it is attached)
// and gets its sets filled here.
struct EntitySerializeAccess {
    static std::unique_ptr<EntitySet>& ChildrenDB(Entity& e);
    static std::unique_ptr<EntitySet>& ComponentsDB(Entity& e);
};

namespace detail {
// The awake kind of an argument: its decayed type, with string literals taken as std::string (the game's
// texts are strings, as C# literals are).
template <typename A>
using AwakeArg =
    std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                       std::string, std::decay_t<A>>;

template <typename T>
Entity* NewEntity() {
    return new T();
}
// Gives an entity class that can be made without arguments its entity factory.
template <typename T>
TypeInfo WithEntityFactory(TypeInfo info) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if (info.create) info.createEntity = &NewEntity<T>;
    }
    return info;
}

template <typename T>
constexpr void CheckEntityClass() {
    static_assert(std::is_base_of_v<Entity, T>, "not an entity class");
    static_assert(std::is_same_v<typename T::ForgeSelf, T>,
                  "the entity class must be declared with FORGE_ENTITY");
}
}  // namespace detail

class Entity : public DisposeObject {
    FORGE_ENTITY(Entity, DisposeObject)

    Entity();
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Persistent identity: chosen at creation, saved as "_id", shared by a component with its parent.
    int64_t Id = 0;

    // Run-time identity: non-zero exactly while the entity is registered with Root.
    int64_t InstanceId() const { return instanceId_; }
    bool IsDisposed() const { return instanceId_ == 0; }
    Entity* Parent() const { return parent_; }
    Entity* Domain() const { return domain_; }
    EntityStatus Status() const { return status_; }

    // The child and component maps; reading one on an entity that has none attaches an empty pooled map.
    // The component map changes only through this class, which keeps a view of its slots for the lookups.
    ChildMap& Children();
    const ComponentMap& Components();

    // GetType, remembered after the first call: an entity's class never changes, and the lookups of every
    // frame ask it often. Not for use while the entity is being constructed or destroyed.
    const TypeInfo& ExactType() const {
        if (!exactType_) exactType_ = &GetType();
        return *exactType_;
    }

    // A display name for debugging views: the short class name.
    virtual std::string ViewName() const;

    // Disposes the components' subtrees, then the children's, then runs this entity's Destroy systems and
    // leaves the parent. A second call does nothing.
    void Dispose() override;

    // --- creating and attaching -------------------------------------------------------------------------
    // A new child with a generated Id, then its Awake systems (with the arguments given).
    template <typename T>
    Ref<T> AddChild(bool isFromPool = false) {
        return MakeChild<T>(isFromPool, NewId());
    }
    template <typename T, typename A>
    Ref<T> AddChild(A a, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, NewId(), std::move(a));
    }
    template <typename T, typename A, typename B>
    Ref<T> AddChild(A a, B b, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, NewId(), std::move(a), std::move(b));
    }
    template <typename T, typename A, typename B, typename C>
    Ref<T> AddChild(A a, B b, C c, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, NewId(), std::move(a), std::move(b), std::move(c));
    }
    template <typename T, typename A, typename B, typename C, typename D>
    Ref<T> AddChild(A a, B b, C c, D d, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, NewId(), std::move(a), std::move(b), std::move(c), std::move(d));
    }

    // A new child with the given Id; an Id already among the children throws and creates nothing.
    template <typename T>
    Ref<T> AddChildWithId(int64_t id, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, id);
    }
    template <typename T, typename A>
    Ref<T> AddChildWithId(int64_t id, A a, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, id, std::move(a));
    }
    template <typename T, typename A, typename B>
    Ref<T> AddChildWithId(int64_t id, A a, B b, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, id, std::move(a), std::move(b));
    }
    template <typename T, typename A, typename B, typename C>
    Ref<T> AddChildWithId(int64_t id, A a, B b, C c, bool isFromPool = false) {
        return MakeChild<T>(isFromPool, id, std::move(a), std::move(b), std::move(c));
    }

    // A new component with this entity's Id, its Awake systems, then this entity's AddComponent systems.
    // A second component of one class throws "entity already has component: <full name>".
    template <typename K>
    Ref<K> AddComponent(bool isFromPool = false) {
        return MakeComponent<K>(isFromPool);
    }
    template <typename K, typename P1>
    Ref<K> AddComponent(P1 p1, bool isFromPool = false) {
        return MakeComponent<K>(isFromPool, std::move(p1));
    }
    template <typename K, typename P1, typename P2>
    Ref<K> AddComponent(P1 p1, P2 p2, bool isFromPool = false) {
        return MakeComponent<K>(isFromPool, std::move(p1), std::move(p2));
    }
    template <typename K, typename P1, typename P2, typename P3>
    Ref<K> AddComponent(P1 p1, P2 p2, P3 p3, bool isFromPool = false) {
        return MakeComponent<K>(isFromPool, std::move(p1), std::move(p2), std::move(p3));
    }
    // A new component of a class known at run time, without awake arguments.
    Ref<Entity> AddComponent(const TypeInfo& type, bool isFromPool = false);
    // Attaches an existing entity as a component (no Awake); this entity's AddComponent systems run.
    Entity* AddComponent(Entity* component);
    // Attaches an existing entity as a child.
    Entity* AddChild(Entity* entity);

    template <typename K>
    K* AddOrGetComponent() {
        if (K* c = GetComponent<K>()) return c;
        return AddComponent<K>(false);
    }
    template <typename K, typename P1>
    K* AddOrGetComponent(P1 p1) {
        if (K* c = GetComponent<K>()) return c;
        return AddComponent<K>(std::move(p1), false);
    }

    // --- lookup -----------------------------------------------------------------------------------------
    // The component held under exactly K (a component of a derived class is not found under its base).
    template <typename K>
    K* GetComponent() {
        detail::CheckEntityClass<K>();
        return static_cast<K*>(GetComponent(K::StaticType()));
    }
    // Inline: the game asks for components millions of times a run, and most of them are found at once in
    // the slot where their class was found last (TypeInfo::componentSlot), read through this entity's own
    // view of its map's slots; the rest, and entities carrying IGetComponent, take the call.
    Entity* GetComponent(const TypeInfo& type) {
        const uint32_t hint = std::atomic_ref<uint32_t>(type.componentSlot).load(std::memory_order_relaxed);
        if (hint < componentSlotCount_) {
            const ComponentMap::Slot& s = componentSlots_[hint];
            // A class already known to have no GetComponent systems, as nearly every one: answered here.
            if (s && s->first == &type && exactType_ && !exactType_->HasMarkers(kGetComponentMarker))
                [[likely]]
                return s->second.get();
        }
        return FindComponent(type);
    }

    template <typename K>
    K* GetChild(int64_t id) const {
        if (!children_) return nullptr;
        const Ref<Entity>* child = children_->Find(id);
        return child ? Cast<K>(child->get()) : nullptr;
    }

    template <typename T>
    T* GetParent() const {
        return Cast<T>(parent_);
    }

    // dynamic_cast<T*>(e), answered by the class records (see ClassCast): at once when e is of the declared
    // class T itself, as the parents and children looked up in every frame mostly are.
    template <typename T>
    static T* Cast(Entity* e) {
        if constexpr (std::is_base_of_v<Entity, T> && requires { typename T::ForgeSelf; }) {
            if constexpr (std::is_same_v<typename T::ForgeSelf, T>) {
                if (!e) return nullptr;
                if (&e->ExactType() == &T::StaticType()) return static_cast<T*>(e);
                if constexpr (std::is_final_v<T>) return nullptr;
                return ClassCast<T>(e, e->ExactType());
            }
        }
        return dynamic_cast<T*>(e);
    }

    // --- removal ----------------------------------------------------------------------------------------
    template <typename K>
    void RemoveComponent() {
        detail::CheckEntityClass<K>();
        if (IsDisposed() || !components_) return;
        RemoveComponent(K::StaticType());
    }
    void RemoveComponent(const TypeInfo& type);
    // Only when the component held under its class is this very one (same InstanceId).
    void RemoveComponent(Entity* component);
    void RemoveChild(int64_t id);

    // The saved sets (null when absent).
    const EntitySet* ChildrenDB() const { return childrenDB_.get(); }
    const EntitySet* ComponentsDB() const { return componentsDB_.get(); }

protected:
    bool IsRegister() const { return Has(EntityStatus::IsRegister); }
    // Setting registers with Root and the per-frame queues; clearing unregisters.
    void IsRegister(bool value);
    bool IsCreated() const { return Has(EntityStatus::IsCreated); }
    void IsCreated(bool value) { Set(EntityStatus::IsCreated, value); }
    bool IsNew() const { return Has(EntityStatus::IsNew); }
    void IsNew(bool value) { Set(EntityStatus::IsNew, value); }

    const std::string& ShortName() const { return GetType().shortName; }

private:
    friend class Scene;
    friend class EventSystem;
    friend struct EntitySerializeAccess;

    bool Has(EntityStatus f) const { return (static_cast<uint8_t>(status_) & static_cast<uint8_t>(f)) != 0; }
    void Set(EntityStatus f, bool on) {
        auto bits = static_cast<uint8_t>(status_);
        bits = on ? (bits | static_cast<uint8_t>(f)) : (bits & ~static_cast<uint8_t>(f));
        status_ = static_cast<EntityStatus>(bits);
    }
    bool IsFromPool() const { return Has(EntityStatus::IsFromPool); }
    bool IsComponent() const { return Has(EntityStatus::IsComponent); }

    static int64_t NewId();
    static Ref<Entity> Create(const TypeInfo& type, bool isFromPool);

    template <typename T, typename... A>
    Ref<T> MakeChild(bool isFromPool, int64_t id, A... a) {
        detail::CheckEntityClass<T>();
        Ref<Entity> child = Create(T::StaticType(), isFromPool);
        child->Id = id;
        child->Attach(this, false);
        RunAwake(child, std::move(a)...);
        return StaticRefCast<T>(child);
    }

    template <typename K, typename... P>
    Ref<K> MakeComponent(bool isFromPool, P... p) {
        detail::CheckEntityClass<K>();
        ThrowIfHasComponent(K::StaticType());
        Ref<Entity> component = Create(K::StaticType(), isFromPool);
        component->Id = Id;
        component->Attach(this, true);
        Ref<Entity> keep(this);  // for the step after the awake, which may have disposed this entity
        RunAwake(component, std::move(p)...);
        AfterAddComponent(component);
        return StaticRefCast<K>(component);
    }

    template <typename... A>
    static void RunAwake(Entity* e, A... a) {
        if (EventSystem* es = EventSystem::Instance()) es->Awake<detail::AwakeArg<A>...>(e, std::move(a)...);
    }

    void ThrowIfHasComponent(const TypeInfo& type) const;
    // GetComponent past its first try: the whole lookup, then the GetComponent systems.
    Entity* FindComponent(const TypeInfo& type);
    // The view of the component map's slots that GetComponent reads: dropped before anything that changes
    // the map (whose steps may run other code), taken again once the change is done.
    void ForgetComponentSlots() {
        componentSlots_ = nullptr;
        componentSlotCount_ = 0;
    }
    void SyncComponentSlots() {
        componentSlots_ = components_ ? components_->SlotData() : nullptr;
        componentSlotCount_ = components_ ? static_cast<uint32_t>(components_->SlotCount()) : 0;
    }
    // Runs the GetComponent systems of this entity's class, if it has any, for `component`; returns it.
    Entity* NotifyGetComponent(Entity* component);
    void AfterAddComponent(Entity* component);

    // The parent writers: attach as a child or as a component, then give the domain.
    void Attach(Entity* parent, bool asComponent);
    void SetDomain(Entity* domain);

    void AddToChildren(Entity* e);
    void RemoveFromChildren(Entity* e);
    void AddToComponents(Entity* e);
    void RemoveFromComponents(Entity* e);

    int64_t instanceId_ = 0;
    // Its slot in the event system's registry of the per-frame queues, or -1.
    int32_t frameSlot_ = -1;
    uint32_t componentSlotCount_ = 0;
    const ComponentMap::Slot* componentSlots_ = nullptr;
    EntityStatus status_ = EntityStatus::None;
    Entity* parent_ = nullptr;
    Entity* domain_ = nullptr;
    mutable const TypeInfo* exactType_ = nullptr;
    std::unique_ptr<EntitySet> childrenDB_;
    std::unique_ptr<ChildMap> children_;
    std::unique_ptr<EntitySet> componentsDB_;
    std::unique_ptr<ComponentMap> components_;
};

}  // namespace forge
