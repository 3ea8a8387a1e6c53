/*
 * Creates one child grid per TbBattleGrid row when the component is first added, and after a load
 * rebuilds the unsaved configId index from the saved children.
 */
#include "battle/model/BattleFieldComponent.h"

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

FORGE_AWAKE_SYSTEM(BattleGridAwakeSystem, BattleGrid, int32_t configId) {
    self->configId = configId;
}

FORGE_AWAKE_SYSTEM(BattleGridComponentAwakeSystem, BattleGridComponent) {
    ConfigComponent* config = ConfigComponent::Instance();
    // Throws instead of leaving a new field without grids.
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    for (const DocBattleGrid& row : config->tables->TbBattleGrid.DataList()) {
        BattleGrid* grid = self->AddChild<BattleGrid>(int32_t{row.Id}).get();
        self->battleGridDict.Set(row.Id, Ref<BattleGrid>(grid));
    }
}

// Indexes just the grids the save holds; unlike creation it reads no table and adds no grid.
FORGE_DESERIALIZE_SYSTEM(BattleGridComponentDeserializeSystem, BattleGridComponent) {
    self->battleGridDict.Clear();
    for (auto& [id, child] : self->Children()) {
        if (auto* grid = Entity::Cast<BattleGrid>(child.get()))
            self->battleGridDict.Set(grid->configId, Ref<BattleGrid>(grid));
    }
}

}  // namespace forge
