#include "runtime/events/EventSystem.h"

#include <string>

#include "runtime/entity/Entity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/CsFormat.h"

namespace forge {

// --- TypeSystems ---

OneTypeSystems& TypeSystems::GetOrCreateOneTypeSystems(const TypeInfo& type) {
    if (std::unique_ptr<OneTypeSystems>* found = typeSystemsMap_.Find(&type)) return **found;
    return *typeSystemsMap_.Add(&type, std::make_unique<OneTypeSystems>());
}

OneTypeSystems* TypeSystems::GetOneTypeSystems(const TypeInfo& type) {
    std::unique_ptr<OneTypeSystems>* found = typeSystemsMap_.Find(&type);
    return found ? found->get() : nullptr;
}

const std::vector<ISystemType*>* TypeSystems::GetSystems(const TypeInfo& type, std::type_index systemType) {
    OneTypeSystems* one = GetOneTypeSystems(type);
    return one ? one->Map[systemType] : nullptr;
}

// --- EventSystem ---

EventSystem::EventSystem() : typeSystems_(std::make_unique<TypeSystems>()) {}

EventSystem::~EventSystem() = default;

const TypeInfo& EventSystem::TypeOf(Entity* entity) {
    return entity->ExactType();
}

forge::SceneType EventSystem::SceneTypeOf(const Scene* scene) {
    if (!scene) throw ArgumentNullException("an event is published on a scene");
    return scene->SceneType();
}

void EventSystem::Add(const TypeTable& addTypes) {
    allTypes_ = addTypes;
    types_.Clear();
    for (const auto& [name, type] : addTypes) {
        if (type->isAbstract) continue;
        for (const AttributePtr& attribute : type->attributes) {
            const BaseAttribute& a = *attribute;
            types_.Add(typeid(a), type);
        }
    }

    for (const TypeInfo* type : GetTypes<HandlerClassAttribute>()) {
        if (type->GetAttributes<EventAttribute>().empty() && type->GetAttributes<InvokeAttribute>().empty()) {
            throw Exception("handler class without EventAttribute or InvokeAttribute: " + type->shortName);
        }
    }

    // Instances are kept for the life of the registry, the ones of an earlier Add included: a handler of
    // the old table may still be running (suspended in a wait) when a new table replaces it, and a failed
    // Add leaves the registries pointing at what it made so far.
    auto create = [this](const TypeInfo& type) {
        instances_.push_back(type.CreateInstance());
        return instances_.back().get();
    };

    auto systems = std::make_unique<TypeSystems>();
    for (const TypeInfo* type : GetTypes<ObjectSystemAttribute>()) {
        auto* system = dynamic_cast<ISystemType*>(create(*type));
        if (!system) continue;
        OneTypeSystems& one = systems->GetOrCreateOneTypeSystems(system->Type());
        one.Map.Add(system->SystemType(), system);
        auto index = static_cast<int32_t>(system->GetInstanceQueueIndex());
        if (index >= 0 && index < static_cast<int32_t>(InstanceQueueIndex::Max)) one.QueueFlag[index] = true;
    }
    typeSystems_ = std::move(systems);
    // The registered entities run the systems of the new table from their next turn.
    for (Slot& slot : slots_) {
        if (slot.entity) ResolveSystems(slot, typeSystems_->GetOneTypeSystems(slot.entity->GetType()));
    }

    allEvents_.Clear();
    RenumberEvents();
    for (const TypeInfo* type : GetTypes<EventAttribute>()) {
        auto* handler = dynamic_cast<IEvent*>(create(*type));
        if (!handler) throw Exception("type not is AEvent: " + type->shortName);
        for (const EventAttribute* attribute : type->GetAttributes<EventAttribute>(false)) {
            std::type_index record = handler->Type();
            std::vector<EventInfo>* list = allEvents_.Find(record);
            if (!list) list = &allEvents_.Add(record, {});
            list->emplace_back(handler, attribute->SceneType);
            RenumberEvents();
        }
    }

    allInvokes_ = {};
    for (const TypeInfo* type : GetTypes<InvokeAttribute>()) {
        auto* handler = dynamic_cast<IInvoke*>(create(*type));
        if (!handler) throw Exception("type not is callback: " + type->shortName);
        for (const InvokeAttribute* attribute : type->GetAttributes<InvokeAttribute>(false)) {
            std::type_index argument = handler->Type();
            auto* kinds = allInvokes_.Find(argument);
            if (!kinds) kinds = &allInvokes_.Add(argument, {});
            try {
                kinds->Add(attribute->Type, handler);
            } catch (...) {
                throw Exception(CsFormat("action type duplicate: {0} {1}", ShortTypeName(handler->Type()),
                                         attribute->Type),
                                std::current_exception());
            }
        }
    }
}

const CsHashSet<const TypeInfo*>& EventSystem::GetTypes(std::type_index attributeType) const {
    return types_[attributeType];
}

const TypeInfo& EventSystem::GetType(const std::string& typeName) const {
    auto it = allTypes_.find(typeName);
    if (it == allTypes_.end()) throw KeyNotFoundException("The given key was not present in the dictionary.");
    return *it->second;
}

void EventSystem::Destroy(Entity* component) {
    Dispatch<IDestroySystem>(component, [&](IDestroySystem& s) { s.Run(component); });
}

void EventSystem::Deserialize(Entity* component) {
    Dispatch<IDeserializeSystem>(component, [&](IDeserializeSystem& s) { s.Run(component); });
}

void EventSystem::AddComponent(Entity* entity, Entity* component) {
    Dispatch<IAddComponentSystem>(entity, [&](IAddComponentSystem& s) { s.Run(entity, component); });
}

void EventSystem::GetComponent(Entity* entity, Entity* component) {
    Dispatch<IGetComponentSystem>(entity, [&](IGetComponentSystem& s) { s.Run(entity, component); });
}

void EventSystem::RegisterSystem(Entity* component) {
    // Only what Root holds runs: the registry of live entities is what keeps a queued entity alive.
    if (!Root::Instance()) return;
    OneTypeSystems* one = typeSystems_->GetOneTypeSystems(component->GetType());
    if (!one) return;
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.entity = component;
    component->frameSlot_ = static_cast<int32_t>(index);
    ResolveSystems(slot, one);
    for (size_t i = 0; i < kQueues; ++i) {
        if (!one->QueueFlag[i]) continue;
        slot.queued[i] = true;
        queues_[i].push_back({index, slot.generation});
    }
}

EventSystem::Slot* EventSystem::SlotOf(Entity* component) {
    const int32_t index = component->frameSlot_;
    if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return nullptr;
    Slot& slot = slots_[static_cast<size_t>(index)];
    // An entity registered with an earlier event system may name a slot that another entity holds here.
    return slot.entity == component ? &slot : nullptr;
}

void EventSystem::UnregisterSystem(Entity* component) {
    Slot* slot = SlotOf(component);
    component->frameSlot_ = -1;
    if (!slot) return;
    const uint32_t generation = slot->generation + 1;
    *slot = Slot{};
    slot->generation = generation;
    freeSlots_.push_back(static_cast<uint32_t>(slot - slots_.data()));
}

void EventSystem::ResolveSystems(Slot& slot, const OneTypeSystems* one) {
    static const std::array<std::type_index, kQueues> kinds{typeid(IUpdateSystem), typeid(ILateUpdateSystem),
                                                           typeid(ILoadSystem)};
    for (size_t i = 0; i < kQueues; ++i) {
        const std::vector<ISystemType*>* list = one ? one->Map[kinds[i]] : nullptr;
        slot.systems[i] = list;
        slot.sole[i] = list && list->size() == 1 ? list->front() : nullptr;
    }
}

void EventSystem::Sleep(Entity* component, InstanceQueueIndex index) {
    if (Slot* slot = SlotOf(component)) slot->asleep[static_cast<size_t>(index)] = true;
}

void EventSystem::Wake(Entity* component, InstanceQueueIndex index) {
    Slot* slot = SlotOf(component);
    const auto i = static_cast<size_t>(index);
    if (!slot || !slot->systems[i]) return;
    slot->asleep[i] = false;
    if (slot->queued[i]) return;
    slot->queued[i] = true;
    const QueueEntry entry{static_cast<uint32_t>(slot - slots_.data()), slot->generation};
    if (passLeft_[i] > 0) {
        // Woken by an entity of this very pass: the sleeper stood behind it, so it still runs in this pass.
        queues_[i].push_front(entry);
        ++passLeft_[i];
    } else {
        queues_[i].push_back(entry);
    }
}

template <typename Interface>
void EventSystem::RunPass(InstanceQueueIndex index) {
    const auto q = static_cast<size_t>(index);
    Ring<QueueEntry>& queue = queues_[q];
    // Entries queued during the pass wait behind this count for the next pass.
    size_t& count = passLeft_[q];
    const size_t outer = count;  // a pass run from inside one of its own systems ends before it goes on
    count = queue.size();
    while (count > 0) {
        --count;
        const QueueEntry entry = queue.front();
        Slot& slot = slots_[entry.slot];
        if (slot.generation != entry.generation) {  // its entity is gone
            queue.pop_front();
            continue;
        }
        const std::vector<ISystemType*>* list = slot.systems[q];
        if (!list || slot.asleep[q]) {
            queue.pop_front();
            slot.queued[q] = false;
            continue;
        }
        queue.rotate_front();
        // Keep the entity alive while its systems run, even if one of them disposes it. The slot is not
        // touched after the first run: a system may register entities, which moves the slots.
        Ref<Entity> keep(slot.entity);
        if (ISystemType* sole = slot.sole[q]) {
            try {
                static_cast<Interface&>(*sole).Run(keep.get());
            } catch (...) {
                Report(std::current_exception());
            }
            continue;
        }
        for (ISystemType* system : *list) {
            try {
                static_cast<Interface&>(*system).Run(keep.get());
            } catch (...) {
                Report(std::current_exception());
            }
        }
    }
    count = outer;
}

void EventSystem::Update() {
    RunPass<IUpdateSystem>(InstanceQueueIndex::Update);
}
void EventSystem::LateUpdate() {
    RunPass<ILateUpdateSystem>(InstanceQueueIndex::LateUpdate);
}
void EventSystem::Load() {
    RunPass<ILoadSystem>(InstanceQueueIndex::Load);
}

}  // namespace forge
