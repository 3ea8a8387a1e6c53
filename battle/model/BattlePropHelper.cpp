#include "battle/model/BattlePropHelper.h"

#include "battle/model/BattleFieldComponent.h"
#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

const Tables& BattlePropTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

}  // namespace

FORGE_AWAKE_SYSTEM(BattlePropAwakeSystem, BattleProp, int32_t configId) { self->configId = configId; }

FORGE_AWAKE_SYSTEM(BattlePropComponentAwakeSystem, BattlePropComponent) { self->childMap.clear(); }

FORGE_DESERIALIZE_SYSTEM(BattlePropComponentDeserializeSystem, BattlePropComponent) { BattlePropComponentSystem::Index(self); }

BattleProp* BattlePropFactory::CreateProp(BattlePropComponent* component, int32_t configId) {
    BattleProp* prop = component->AddChild<BattleProp>(int32_t{configId}).get();
    prop->AddComponent<BattlePropCountComponent>();
    return prop;
}

void BattlePropComponentSystem::Index(BattlePropComponent* self) {
    self->childMap.clear();
    for (auto& [id, child] : self->Children()) {
        auto* prop = dynamic_cast<BattleProp*>(child.get());
        if (!prop) continue;
        // A prop read without its counter (a damaged save) owns none until granted again.
        if (!prop->GetComponent<BattlePropCountComponent>()) prop->AddComponent<BattlePropCountComponent>();
        self->childMap[prop->configId] = prop;
    }
}

void BattlePropComponentSystem::Add(BattlePropComponent* self, int32_t configId, int32_t count) {
    (void)BattlePropTables().TbBattleProp.Get(configId);
    BattleProp* prop = Get(self, configId);
    if (!prop) {
        prop = BattlePropFactory::CreateProp(self, configId);
        self->childMap[configId] = prop;
    }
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
    if (it != self->childMap.end() && it->second == prop) self->childMap.erase(it);
    prop->Dispose();
}

BattlePropComponent* BattlePropHelper::Of(Scene* scene) {
    auto* field = scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
    return field ? field->GetComponent<BattlePropComponent>() : nullptr;
}

void BattlePropHelper::Get(Scene* scene, int32_t id, int32_t count) {
    BattlePropComponent* props = Of(scene);
    if (!props) throw InvalidOperationException("the battle field has no prop store");
    BattlePropComponentSystem::Add(props, id, count);
}

}  // namespace forge
