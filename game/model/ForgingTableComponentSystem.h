#pragma once
// The behaviour of the forging tables: the chain of a line's tables, buying, levels and stars, the medal
// reset, and switching to a rare item.

#include <cstdint>
#include <optional>
#include <string>

#include "config/records/EconomyRecords.h"
#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableEvents.h"

namespace forge {

class ForgingTableItem;
class Scene;
class World;
struct EntityInfo;

class ForgingTableFactory {
public:
    // A new table child of `parent` with its ForgingTableProducingComponent.
    static ForgingTable* NewChild(Entity* parent, int32_t configId);
};

class ForgingTableHelper {
public:
    // The table of that id in the scene's model, or none when its line lacks it. An id without a row, or a
    // world or line missing from the model, is an error.
    static ForgingTable* Get(Scene* scene, int32_t configId);
    // The same, or none where Get finds an error.
    static ForgingTable* Find(Scene* scene, int32_t configId);
};

class ForgingTableComponentSystem {
public:
    static ForgingTable* GetChildFromDict(ForgingTableComponent* self, int32_t configId);
    static ForgingTable* GetFirst(ForgingTableComponent* self);
    static ForgingTable* LastUnlockChild(ForgingTableComponent* self);
    // The line's first table before any is unlocked, then latestUnlockChildId + 1.
    static ForgingTable* GetNextToUnlockChild(ForgingTableComponent* self);
    static ForgingTable* AddLockChild(ForgingTableComponent* self, const DocForgingTable& docData);
    // The table becomes unlocked and is counted; a table already unlocked is not counted again.
    static void AddUnlockChild(ForgingTableComponent* self, int32_t configId);
    static bool IsAllChildUnlock(ForgingTableComponent* self);
};

class ForgingTableSystem {
public:
    static const DocForgingTable& DocData(const ForgingTable* table);
    // Levels per star: level / StarInterval and level mod StarInterval.
    static int32_t Star(const ForgingTable* table);
    static int32_t LevelSegment(const ForgingTable* table);

    // The world of the table's line, or none for a table outside a line.
    static World* GetWorld(ForgingTable* table);
    // The config ids of the table's world, line and itself, as the chosen-table boosts name a table (0 for
    // a missing world or line).
    static EntityInfo GetEntityInfo(ForgingTable* table);
    // 0 for the first table of the first line of its world.
    static double GetUnlockCost(ForgingTable* table);
    static bool IsPreUnlock(ForgingTable* table);
    static bool CanUnlock(ForgingTable* table);
    // The same, for a caller that has asked IsPreUnlock already.
    static bool CanUnlock(ForgingTable* table, bool preUnlocked);
    static bool Unlock(ForgingTable* table);
    static double GetLevelUpgradeCost(ForgingTable* table);
    static bool IsMaxLevel(const ForgingTable* table);
    static bool CanLevelUpgrade(ForgingTable* table);
    static ForgingTableLevelUpgradeEvent LevelUpgrade(ForgingTable* table);
    static bool IsMaxReset(const ForgingTable* table);
    static bool RequireResetUpgrade(const ForgingTable* table);
    static int32_t GetResetCost(ForgingTable* table);
    static bool CanResetUpgrade(ForgingTable* table);
    static bool FirstResetUpgrade(ForgingTable* table);
    static void DoResetUpgrade(ForgingTable* table);
    static bool ResetUpgrade(ForgingTable* table);
    static int32_t GetModifyToRareCost(const ForgingTable* table);
    static bool CanModifyToRare(ForgingTable* table, ForgingTableItem* item);
    static bool ModifyToRare(ForgingTable* table, ForgingTableItem* item);
    static void DoModifyToRare(ForgingTable* table, ForgingTableItem* item);
    // medal + the world's WorldForgeQualityDeviation + 1; -1 without a world.
    static int32_t GetWorldMedal(ForgingTable* table);
    // The table's sprite for its world medal; none without a world.
    static std::optional<std::string> GetTableSpritePath(ForgingTable* table);
};

}  // namespace forge
