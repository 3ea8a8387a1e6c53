#include "runtime/entity/Entity.h"

#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Root.h"

namespace forge {
namespace {

bool Carries(Entity* e, uint32_t marker) {
    return e->ExactType().HasMarkers(marker);
}

// An emptied map still remembers the slots its entries freed; cleared, it hands the next owner its entries in
// the order they are added, as a new one does.
template <typename Map>
void ReleaseIfEmpty(std::unique_ptr<Map>& map) {
    if (!map || !map->Empty()) return;
    map->Clear();
    RecyclePooled(std::move(map));
}

}  // namespace

std::unique_ptr<EntitySet>& EntitySerializeAccess::ChildrenDB(Entity& e) {
    return e.childrenDB_;
}
std::unique_ptr<EntitySet>& EntitySerializeAccess::ComponentsDB(Entity& e) {
    return e.componentsDB_;
}

Entity::Entity() = default;

Entity::~Entity() = default;

ChildMap& Entity::Children() {
    if (!children_) children_ = FetchPooled<ChildMap>();
    return *children_;
}

const ComponentMap& Entity::Components() {
    if (!components_) {
        components_ = FetchPooled<ComponentMap>();
        SyncComponentSlots();
    }
    return *components_;
}

std::string Entity::ViewName() const {
    return GetType().shortName;
}

int64_t Entity::NewId() {
    IdGenerater* ids = IdGenerater::Instance();
    if (!ids) throw InvalidOperationException("no IdGenerater: entities need the id generator singleton");
    return ids->GenerateId();
}

Ref<Entity> Entity::Create(const TypeInfo& type, bool isFromPool) {
    Ref<Object> made;
    if (isFromPool) {
        if (ObjectPool* pool = ObjectPool::Instance()) made = pool->Fetch(type);
    }
    Ref<Entity> e;
    if (made) {
        // A pooled object of exactly an entity class is that entity; anything else is asked.
        const Object& object = *made;
        if (type.createEntity && std::type_index(typeid(object)) == type.typeIndex)
            e = Ref<Entity>(static_cast<Entity*>(made.get()));
        else
            e = DynamicRefCast<Entity>(made);
    } else if (type.createEntity) {
        e = Ref<Entity>(type.createEntity());
    } else {
        std::unique_ptr<TypedObject> instance = type.CreateInstance();
        made = Ref<Object>(dynamic_cast<Object*>(instance.get()));
        if (made) instance.release();
        e = DynamicRefCast<Entity>(made);
    }
    if (!e) throw InvalidOperationException("not an entity class: " + type.fullName);
    // A class that forgot FORGE_ENTITY would answer its base's record and be filed under the wrong class.
    const Entity& entity = *e;
    if (std::type_index(typeid(entity)) != type.typeIndex) {
        throw InvalidOperationException("entity class not declared with FORGE_ENTITY: " + type.fullName);
    }
    e->Set(EntityStatus::IsFromPool, isFromPool);
    e->Set(EntityStatus::IsCreated, true);
    e->Set(EntityStatus::IsNew, true);
    e->Id = 0;
    return e;
}

void Entity::IsRegister(bool value) {
    if (IsRegister() == value) return;
    Set(EntityStatus::IsRegister, value);
    Root* root = Root::Instance();
    if (value) {
        if (root) root->Add(this);
        if (EventSystem* es = EventSystem::Instance()) es->RegisterSystem(this);
    } else {
        if (EventSystem* es = EventSystem::Instance()) es->UnregisterSystem(this);
        if (root) root->Remove(instanceId_);
    }
}

// --- attaching ---

// The two parent writers: attach as a child (keyed by Id) or as a component (keyed by class). The misuse
// checks and a taken key are refused before anything moves, so a failed attach leaves the entity where it
// was. The entity leaves whichever collection of its old parent holds it, so that one moved from one
// relation to the other never stays in both.
void Entity::Attach(Entity* parent, bool asComponent) {
    if (!parent) throw Exception("cant set parent null: " + ShortName());
    if (parent == this) throw Exception("cant set parent self: " + ShortName());
    if (!parent->domain_) {
        throw Exception("cant set parent because parent domain is null: " + ShortName() + " " +
                        parent->ShortName());
    }
    if (parent_ == parent) {
        Log::Error("重复设置了Parent: " + ShortName() + " parent: " + parent_->ShortName());
        return;
    }
    bool taken = asComponent ? parent->components_ && parent->components_->ContainsKey(&GetType())
                             : parent->children_ && parent->children_->ContainsKey(Id);
    if (taken) detail::ThrowDuplicateKey();
    Ref<Entity> keep(this);
    if (parent_) {
        if (IsComponent()) {
            parent_->RemoveFromComponents(this);
        } else {
            parent_->RemoveFromChildren(this);
        }
    }
    parent_ = parent;
    Set(EntityStatus::IsComponent, asComponent);
    if (asComponent) {
        parent->AddToComponents(this);
    } else {
        parent->AddToChildren(this);
    }
    SetDomain(parent_->domain_);
}

void Entity::SetDomain(Entity* domain) {
    if (!domain) throw Exception("domain cant set null: " + ShortName());
    if (domain_ == domain) return;
    Entity* before = domain_;
    domain_ = domain;
    if (!before) {
        IdGenerater* ids = IdGenerater::Instance();
        if (!ids) throw InvalidOperationException("no IdGenerater: entities need the id generator singleton");
        instanceId_ = ids->GenerateInstanceId();
        IsRegister(true);
        // An entity read from a save rebuilds its maps from the saved sets.
        if (componentsDB_) {
            ForgetComponentSlots();
            if (!components_) components_ = FetchPooled<ComponentMap>();
            for (const Ref<Entity>& c : *componentsDB_) {
                c->Set(EntityStatus::IsComponent, true);
                components_->Add(&c->GetType(), c);
                c->parent_ = this;
            }
            SyncComponentSlots();
        }
        if (childrenDB_) {
            for (const Ref<Entity>& c : *childrenDB_) {
                c->Set(EntityStatus::IsComponent, false);
                Children().Add(c->Id, c);
                c->parent_ = this;
            }
        }
    }
    if (children_) {
        for (auto& [id, child] : *children_) child->SetDomain(domain_);
    }
    if (components_) {
        for (auto& [type, component] : *components_) component->SetDomain(domain_);
    }
    if (!IsCreated()) {
        IsCreated(true);
        if (EventSystem* es = EventSystem::Instance()) es->Deserialize(this);
    }
}

// --- maps and sets ---
// Children and components are kept alike: a map (by Id or by class) and, for saved classes, a saved set.

namespace {

template <typename Map, typename Key>
void AddTo(std::unique_ptr<Map>& map, std::unique_ptr<EntitySet>& saved, const Key& key, Entity* e) {
    if (!map) map = FetchPooled<Map>();
    map->Add(key, Ref<Entity>(e));
    if (!Carries(e, kSerializeToEntityMarker)) return;
    if (!saved) saved = FetchPooled<EntitySet>();
    saved->Add(Ref<Entity>(e));
}

template <typename Map, typename Key>
void RemoveFrom(std::unique_ptr<Map>& map, std::unique_ptr<EntitySet>& saved, const Key& key, Entity* e,
                bool savedSetIsPooled) {
    if (!map) return;
    Ref<Entity> keep(e);
    map->Remove(key);
    ReleaseIfEmpty(map);
    if (!Carries(e, kSerializeToEntityMarker) || !saved) return;
    saved->Remove(keep);
    if (!saved->Empty()) return;
    // A set read from a save is kept, cleared like a pooled one.
    if (savedSetIsPooled) ReleaseIfEmpty(saved);
    else saved->Clear();
}

}  // namespace

void Entity::AddToChildren(Entity* e) {
    AddTo(children_, childrenDB_, e->Id, e);
}

void Entity::RemoveFromChildren(Entity* e) {
    RemoveFrom(children_, childrenDB_, e->Id, e, IsNew());
}

void Entity::AddToComponents(Entity* e) {
    ForgetComponentSlots();
    AddTo(components_, componentsDB_, &e->ExactType(), e);
    SyncComponentSlots();
}

void Entity::RemoveFromComponents(Entity* e) {
    ForgetComponentSlots();
    RemoveFrom(components_, componentsDB_, &e->ExactType(), e, IsNew());
    SyncComponentSlots();
}

// --- adding, finding, removing ---

void Entity::ThrowIfHasComponent(const TypeInfo& type) const {
    if (components_ && components_->ContainsKey(&type)) {
        throw Exception("entity already has component: " + type.fullName);
    }
}

void Entity::AfterAddComponent(Entity* component) {
    // The new part's awake or deserialize systems may have disposed this entity: a disposed one adds nothing.
    if (IsDisposed() || !Carries(this, kAddComponentMarker)) return;
    if (EventSystem* es = EventSystem::Instance()) es->AddComponent(this, component);
}

Ref<Entity> Entity::AddComponent(const TypeInfo& type, bool isFromPool) {
    ThrowIfHasComponent(type);
    Ref<Entity> component = Create(type, isFromPool);
    component->Id = Id;
    component->Attach(this, true);
    Ref<Entity> self(this);  // for the step after the awake, which may have disposed this entity
    RunAwake(component);
    AfterAddComponent(component);
    return component;
}

Entity* Entity::AddComponent(Entity* component) {
    ThrowIfHasComponent(component->ExactType());
    Ref<Entity> keep(component);
    // A loaded component's deserialize systems run as it attaches and may dispose this entity. Held only
    // once it is in a tree (a refused attach must not free an entity nobody counted).
    Ref<Entity> self(domain_ ? this : nullptr);
    component->Attach(this, true);
    AfterAddComponent(component);
    return component;
}

Entity* Entity::AddChild(Entity* entity) {
    Ref<Entity> keep(entity);
    entity->Attach(this, false);
    return entity;
}

Entity* Entity::FindComponent(const TypeInfo& type) {
    if (!components_) return nullptr;
    std::atomic_ref<uint32_t> slot(type.componentSlot);
    const uint32_t tried = slot.load(std::memory_order_relaxed);
    uint32_t hint = tried;
    Ref<Entity>* found = components_->Find(&type, hint);
    if (!found) return nullptr;
    if (hint != tried) slot.store(hint, std::memory_order_relaxed);
    return NotifyGetComponent(found->get());
}

Entity* Entity::NotifyGetComponent(Entity* component) {
    if (ExactType().HasMarkers(kGetComponentMarker)) {
        if (EventSystem* es = EventSystem::Instance()) es->GetComponent(this, component);
    }
    return component;
}

void Entity::RemoveComponent(const TypeInfo& type) {
    if (IsDisposed()) return;
    Ref<Entity> component(GetComponent(type));
    if (!component) return;
    RemoveFromComponents(component);
    component->Dispose();
}

void Entity::RemoveComponent(Entity* component) {
    if (IsDisposed() || !components_) return;
    Ref<Entity>* held = components_->Find(&component->ExactType());
    if (!held || (*held)->InstanceId() != component->InstanceId()) return;
    Ref<Entity> c = *held;
    RemoveFromComponents(c);
    c->Dispose();
}

void Entity::RemoveChild(int64_t id) {
    if (!children_) return;
    Ref<Entity>* found = children_->Find(id);
    if (!found) return;
    Ref<Entity> child = *found;
    children_->Remove(id);
    child->Dispose();
}

// --- disposal ---

void Entity::Dispose() {
    if (instanceId_ == 0) return;
    // The steps below may drop the last outside hold on this entity (its parent's map, Root's registry).
    Ref<Entity> self(this);
    // So may a destroy system on the parent, which it can dispose or have removed: the parent's memory stays
    // while this entity still points at it and checks, before leaving it, whether it is gone.
    Ref<Entity> parent(parent_);
    IsRegister(false);
    // From here on the components and children find their parent disposed and do not detach themselves,
    // so the walks below never see the maps change.
    instanceId_ = 0;
    if (components_) {
        for (auto& [type, component] : *components_) component->Dispose();
        ForgetComponentSlots();
        components_->Clear();
        RecyclePooled(std::move(components_));
        if (componentsDB_) {
            componentsDB_->Clear();
            if (IsNew()) RecyclePooled(std::move(componentsDB_));
        }
    }
    if (children_) {
        for (auto& [id, child] : *children_) child->Dispose();
        children_->Clear();
        RecyclePooled(std::move(children_));
        if (childrenDB_) {
            childrenDB_->Clear();
            if (IsNew()) RecyclePooled(std::move(childrenDB_));
        }
    }
    if (Carries(this, kDestroyMarker)) {
        if (EventSystem* es = EventSystem::Instance()) es->Destroy(this);
    }
    domain_ = nullptr;
    if (parent_ && !parent_->IsDisposed()) {
        if (IsComponent()) {
            parent_->RemoveComponent(this);
        } else {
            parent_->RemoveFromChildren(this);
        }
    }
    parent_ = nullptr;
    if (IsFromPool()) RecyclePooled(self);
    status_ = EntityStatus::None;
}

}  // namespace forge
