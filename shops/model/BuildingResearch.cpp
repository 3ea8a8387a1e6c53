/*
 * Connects the three upgrade trees to the entity lifecycle and holds the table lookup and the row
 * error they share. Creating and loading a tree both run Build, which tells the cases apart by the
 * child nodes it finds.
 */
#include "shops/model/BuildingResearch.h"

namespace forge {

namespace detail {

// DocData has no return after calling this, so it must throw on every path. The same three facts
// go into Data and into the Where text, e.g. "row index 3, field NextId".
void ThrowBuildingResearchRowError(std::string_view fileKey, const std::string& row, const char* field,
                                   const std::string& message) {
    InvalidOperationException e(message);
    e.Data()["table"] = std::string(fileKey);
    e.Data()["row"] = row;
    e.Data()["field"] = field;
    e.SetWhere("table " + std::string(fileKey) + ", row " + row + ", field " + field);
    throw e;
}

// Build gets its table through here before it clears any index, so missing tables leave an
// existing tree's indexes as they were.
const Tables& BuildingResearchTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables)
        throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

}  // namespace detail

// A new tree holds one fresh node per row; a loaded one keeps its saved nodes and gains the rows it lacks.
FORGE_AWAKE_SYSTEM(WeaponShopResearchComponentAwakeSystem, WeaponShopResearchComponent) {
    WeaponShopResearchComponentSystem::Build(self);
}
FORGE_DESERIALIZE_SYSTEM(WeaponShopResearchComponentDeserializeSystem, WeaponShopResearchComponent) {
    WeaponShopResearchComponentSystem::Build(self);
}
FORGE_AWAKE_SYSTEM(TavernResearchComponentAwakeSystem, TavernResearchComponent) {
    TavernResearchComponentSystem::Build(self);
}
FORGE_DESERIALIZE_SYSTEM(TavernResearchComponentDeserializeSystem, TavernResearchComponent) {
    TavernResearchComponentSystem::Build(self);
}
FORGE_AWAKE_SYSTEM(RepairShopResearchComponentAwakeSystem, RepairShopResearchComponent) {
    RepairShopResearchComponentSystem::Build(self);
}
FORGE_DESERIALIZE_SYSTEM(RepairShopResearchComponentDeserializeSystem, RepairShopResearchComponent) {
    RepairShopResearchComponentSystem::Build(self);
}

// Build files a new node under configId right after AddChild, so it must be set here. With
// isUpgrade false the node can be offered as the next purchase and adds nothing to its type's sum.
FORGE_AWAKE_SYSTEM(WeaponShopResearchAwakeSystem, WeaponShopResearch, int32_t configId) {
    self->configId = configId;
    self->isUpgrade = false;
}
FORGE_AWAKE_SYSTEM(TavernResearchAwakeSystem, TavernResearch, int32_t configId) {
    self->configId = configId;
    self->isUpgrade = false;
}
FORGE_AWAKE_SYSTEM(RepairShopResearchAwakeSystem, RepairShopResearch, int32_t configId) {
    self->configId = configId;
    self->isUpgrade = false;
}

}  // namespace forge
