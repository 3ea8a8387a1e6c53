#pragma once
// The forging tables of a production line. ForgingTableComponent (a saved component of ProductionLine)
// holds every table of the line as a ForgingTable child, in chain order from the line's first table.

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ForgingTable;

class ForgingTableComponent final : public Entity,
                                    public IAwake<int32_t>,
                                    public IDeserialize,
                                    public ISerializeToEntity {
    FORGE_ENTITY(ForgingTableComponent, Entity)

    // Saved: the line's first table, and the table unlocked last (0 before any).
    int32_t firstConfigId = 0;
    int32_t latestUnlockChildId = 0;

    // Not saved: every table and the unlocked tables by config id, and how many are unlocked.
    CsDictionary<int32_t, Ref<ForgingTable>> childWithConfigIdDict;
    CsDictionary<int32_t, Ref<ForgingTable>> childWithConfigIdDictIsUnlock;
    int32_t UnlockChildIndex = 0;
    FORGE_FIELDS(firstConfigId, latestUnlockChildId)
};

class ForgingTable final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(ForgingTable, Entity)

    // All saved.
    int32_t configId = 0;
    bool isUnlock = false;
    int32_t level = 1;
    // Medal resets done, 0 .. DocForgingTable.MaxReset.
    int32_t medal = 0;
    // The item the table forges (TbForgingItem id).
    int32_t itemId = 0;
    float forgingSpeedMul = 1;
    float itemPriceMul = 1;
    int32_t rareModifyTimes = 0;
    // The first medal reset (free) is still due.
    bool isFirstReset = true;
    // The first switch to a rare item (free) is still due.
    bool isFirstRareItemModify = true;
    FORGE_FIELDS(configId, isUnlock, level, medal, itemId, forgingSpeedMul, itemPriceMul, rareModifyTimes,
                 isFirstReset, isFirstRareItemModify)
};

}  // namespace forge
