#pragma once
// The production lines (floors) of a world. ProductionLineComponent (a saved component of World) holds
// every line of the world as a ProductionLine child, in chain order from the world's first line.

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ProductionLine;

class ProductionLineComponent final : public Entity,
                                      public IAwake<int32_t>,
                                      public IDeserialize,
                                      public ISerializeToEntity {
    FORGE_ENTITY(ProductionLineComponent, Entity)

    // Saved: the world's first line, and the line unlocked last (0 before any).
    int32_t firstConfigId = 0;
    int32_t latestUnlockChildId = 0;

    // Not saved: every line and the unlocked lines by config id, and how many are unlocked.
    CsDictionary<int32_t, Ref<ProductionLine>> childWithConfigIdDict;
    CsDictionary<int32_t, Ref<ProductionLine>> childWithConfigIdDictIsUnlock;
    int32_t UnlockChildIndex = 0;
    FORGE_FIELDS(firstConfigId, latestUnlockChildId)
};

class ProductionLine final : public Entity,
                             public IAwake<int32_t>,
                             public IDeserialize,
                             public IDestroy,
                             public ISerializeToEntity {
    FORGE_ENTITY(ProductionLine, Entity)

    // Saved.
    int32_t configId = 0;
    bool isUnlock = false;
    // Seconds left of the unlock countdown; 0 when none runs.
    float unlockCostTime = 0;
    // The countdown timer of the run that wrote it; meaningless after a load.
    int64_t unlockCostTimerId = 0;

    // Not saved: the diamonds that skip the rest of the countdown now.
    int32_t unlockCostGem = 0;
    // Not saved: unlockCostTimerId names a timer of this run. A loaded id may equal some other timer's id
    // of this run, so only an id armed here is ever removed.
    bool hasUnlockCostTimer = false;
    FORGE_FIELDS(configId, isUnlock, unlockCostTime, unlockCostTimerId)
};

}  // namespace forge
