/*
 * Opens feature gates by comparing a forging table's id and level with the gate's TbFeature row. A
 * gate tests itself on creation and after a load through SelfCheckUnlock, which finds the named
 * table in the player's world and hands it to CheckUnlock. The shown code only ever turns `unlock`
 * on, so once set it makes both checks return early.
 */
#include "game/model/FeatureComponent.h"

#include "config/ConfigComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "runtime/entity/Scene.h"

namespace forge {

FORGE_AWAKE_SYSTEM(FeatureComponentAwakeSystem, FeatureComponent, int32_t configId) {
    self->configId = configId;
    self->unlock = false;
    // Without a row there is no condition to meet, so the gate starts open and the self check
    // below returns at once.
    if (!FeatureComponentSystem::DocData(self)) self->unlock = true;
    FeatureComponentSystem::SelfCheckUnlock(self);
}

// A gate read back closed re-examines its table, so a table that qualified meanwhile opens it at once.
FORGE_DESERIALIZE_SYSTEM(FeatureComponentDeserializeSystem, FeatureComponent) {
    FeatureComponentSystem::SelfCheckUnlock(self);
}

const DocFeature* FeatureComponentSystem::DocData(const FeatureComponent* self) {
    return GameTables().TbFeature.GetOrDefault(self->configId);
}

bool FeatureComponentSystem::CheckUnlock(FeatureComponent* self, int32_t tableId, int32_t level) {
    if (self->unlock) return false;
    const DocFeature* row = DocData(self);
    if (!row) return false;
    // With Condition1 = 1005 and Condition2 = 20, table 1006 at level 20 opens the gate, while
    // 1006 at level 19 and 1004 at level 50 do not.
    if (tableId < row->Condition1) return false;
    if (level < row->Condition2) return false;
    self->unlock = true;
    return true;
}

bool FeatureComponentSystem::SelfCheckUnlock(FeatureComponent* self) {
    if (self->unlock) return false;
    const DocFeature* row = DocData(self);
    if (!row) return false;
    const DocForgingTable& tableRow = GameTables().TbForgingTable.Get(row->Condition1);
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* world = worlds ? WorldComponentSystem::GetWorld(worlds, tableRow.WorldId) : nullptr;
    if (!world || !world->isUnlock) return false;
    auto* lines = world->GetComponent<ProductionLineComponent>();
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetChildFromDict(lines, tableRow.ProductionLineId) : nullptr;
    if (!line || !line->isUnlock) return false;
    auto* tables = line->GetComponent<ForgingTableComponent>();
    ForgingTable* table = tables ? ForgingTableComponentSystem::GetChildFromDict(tables, tableRow.Id) : nullptr;
    if (!table || !table->isUnlock) return false;
    // The id passed here equals Condition1, so only the level can still refuse.
    return CheckUnlock(self, tableRow.Id, table->level);
}

bool FeatureComponentSystem::IsUnlockOf(Entity* owner) {
    if (!owner || owner->IsDisposed()) return false;
    auto* gate = owner->GetComponent<FeatureComponent>();
    return gate && gate->unlock;
}

}  // namespace forge
