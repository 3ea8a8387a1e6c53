/*
 * Grants, indexes and consumes the battle props held on the battle field, and finds the handler
 * that carries out a prop's effect. The dispatcher fills its name maps when it awakes, so it has
 * to exist before a prop can be used. A grant goes from BattlePropHelper::Get to the component's
 * Add, which creates or finds the child and raises its count. A use looks up the child by row id,
 * then the handler by the row's Type, and spends one. The children are the saved state; childMap
 * is a raw-pointer index over them that has to be kept in step.
 */
#include "battle/model/BattlePropHelper.h"

#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleUnit.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "store/model/ADSdkWrapper.h"
#include "store/model/AdNames.h"

namespace forge {

namespace {

// Turns absent tables into an exception, so callers can use the returned reference without a null
// check.
const Tables& BattlePropTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

}  // namespace

BattlePropDispatcher* BattlePropDispatcher::Instance = nullptr;

FORGE_AWAKE_SYSTEM(BattlePropDispatcherAwakeSystem, BattlePropDispatcher) {
    BattlePropDispatcher::Instance = self;
    EventSystem* events = EventSystem::Instance();
    if (!events) throw InvalidOperationException("the event system is not running");
    for (const TypeInfo* type : events->GetTypes<BattlePropHandlerAttribute>()) {
        // The short class name is the key that a row's Type is matched against, so two handlers
        // sharing one would make the lookup ambiguous; a failed insertion stops the start-up
        // instead.
        if (!self->typeDict.emplace(type->shortName, type).second)
            throw InvalidOperationException("battle prop handler registered twice: " + type->shortName);
        self->handlers.emplace(type->shortName, type->CreateInstance());
    }
}
FORGE_DESTROY_SYSTEM(BattlePropDispatcherDestroySystem, BattlePropDispatcher) {
    // Clears the pointer only while it still names this dispatcher, so destroying an older one
    // leaves its successor in place.
    if (BattlePropDispatcher::Instance == self) BattlePropDispatcher::Instance = nullptr;
}

ABattlePropHandler* BattlePropDispatcherSystem::GetHandler(BattlePropDispatcher* self,
                                                           const std::string& typeName) {
    if (!self) return nullptr;
    auto found = self->handlers.find(typeName);
    // The cast also gives null for a marked class that does not derive from ABattlePropHandler.
    return found == self->handlers.end() ? nullptr : dynamic_cast<ABattlePropHandler*>(found->second.get());
}

const TypeInfo* BattlePropDispatcherSystem::Get(BattlePropDispatcher* self, const std::string& typeName) {
    if (!self) return nullptr;
    auto found = self->typeDict.find(typeName);
    return found == self->typeDict.end() ? nullptr : found->second;
}

FORGE_AWAKE_SYSTEM(BattlePropAwakeSystem, BattleProp, int32_t configId) { self->configId = configId; }

FORGE_AWAKE_SYSTEM(BattlePropComponentAwakeSystem, BattlePropComponent) { self->childMap.clear(); }

FORGE_DESERIALIZE_SYSTEM(BattlePropComponentDeserializeSystem, BattlePropComponent) { BattlePropComponentSystem::Index(self); }

// Leaves childMap and the count alone: the caller has to index the new prop and raise its count
// above zero.
BattleProp* BattlePropFactory::CreateProp(BattlePropComponent* component, int32_t configId) {
    BattleProp* prop = component->AddChild<BattleProp>(int32_t{configId}).get();
    prop->AddComponent<BattlePropCountComponent>();
    return prop;
}

void BattlePropComponentSystem::Index(BattlePropComponent* self) {
    self->childMap.clear();
    // Disposal waits until the walk has ended, so the children are not changed while they are
    // being iterated.
    std::vector<Ref<BattleProp>> spent;
    for (auto& [id, child] : self->Children()) {
        auto* prop = dynamic_cast<BattleProp*>(child.get());
        if (!prop) continue;
        // A prop is owned while its count is above 0. One read at none or fewer, or without its counter (a
        // damaged or edited save), is gone: kept, it would show on the props bar and could be used once more.
        auto* counter = prop->GetComponent<BattlePropCountComponent>();
        if (!counter || BattlePropCountComponentSystem::IsEmpty(counter)) {
            spent.emplace_back(prop);
            continue;
        }
        self->childMap[prop->configId] = prop;
    }
    for (const Ref<BattleProp>& prop : spent) prop->Dispose();
}

void BattlePropComponentSystem::Add(BattlePropComponent* self, int32_t configId, int32_t count) {
    (void)BattlePropTables().TbBattleProp.Get(configId);
    BattleProp* prop = Get(self, configId);
    if (!prop) {
        prop = BattlePropFactory::CreateProp(self, configId);
        // Assignment also replaces an entry whose prop was disposed, which Get reports as not
        // owned.
        self->childMap[configId] = prop;
    }
    // With 2 owned, granting 3 gives 5; a new prop starts from 0 and ends at 3. The event follows,
    // so its listeners read the new total.
    BattlePropCountComponentSystem::Add(prop->GetComponent<BattlePropCountComponent>(), count);
    PublishInScene(self, GetBattlePropEvent{prop});
}

BattleProp* BattlePropComponentSystem::Get(BattlePropComponent* self, int32_t configId) {
    auto it = self->childMap.find(configId);
    return it == self->childMap.end() || it->second->IsDisposed() ? nullptr : it->second;
}

int32_t BattlePropComponentSystem::Count(BattlePropComponent* self, int32_t configId) {
    BattleProp* prop = Get(self, configId);
    auto* counter = prop ? prop->GetComponent<BattlePropCountComponent>() : nullptr;
    return counter ? counter->count : 0;
}

void BattlePropComponentSystem::Remove(BattlePropComponent* self, BattleProp* prop) {
    if (!prop) return;
    auto it = self->childMap.find(prop->configId);
    // The entry goes only if it points at this very prop, and before disposal, so the index keeps
    // no pointer to it.
    if (it != self->childMap.end() && it->second == prop) self->childMap.erase(it);
    prop->Dispose();
}

BattlePropComponent* BattlePropHelper::Of(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    return field ? field->GetComponent<BattlePropComponent>() : nullptr;
}

void BattlePropHelper::Get(Scene* scene, int32_t id, int32_t count) {
    BattlePropComponent* props = Of(scene);
    // A grant without a store throws rather than losing the props unnoticed, whereas Use just
    // returns.
    if (!props) throw InvalidOperationException("the battle field has no prop store");
    BattlePropComponentSystem::Add(props, id, count);
}

void BattlePropHelper::Use(Scene* scene, int32_t configId, Ref<BattleUnit> userUnit) {
    BattlePropComponent* props = Of(scene);
    // The Ref holds the prop through the handler's start and the event's listeners.
    Ref<BattleProp> prop = props ? BattlePropComponentSystem::Get(props, configId) : nullptr;
    if (!prop) return;
    const std::string& type = BattlePropTables().TbBattleProp.Get(configId).Type;
    ABattlePropHandler* handler =
        BattlePropDispatcherSystem::GetHandler(BattlePropDispatcher::Instance, type);
    if (!handler) {
        Log::Error("battle prop " + std::to_string(configId) + " names no handler: " + type);
        return;
    }
    ADSdkWrapper::TrackCustomEvent(CustomEventType::BattleFieldUseProp, {configId});
    // Nothing waits for the handler, so its later steps may run after the prop has been disposed
    // below.
    handler->Use(prop.get(), std::move(userUnit)).StartDetached();
    props->hasUsePropGuideComplete = true;
    PublishInScene(props, UsePropEvent{prop.get()});
    // A count of 3 becomes 2 and the prop stays; 1 becomes 0, Reduce returns true and the prop is
    // removed.
    if (BattlePropCountComponentSystem::Reduce(prop->GetComponent<BattlePropCountComponent>(), 1))
        BattlePropComponentSystem::Remove(props, prop.get());
}

}  // namespace forge
