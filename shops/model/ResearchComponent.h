#pragma once
// The research of one world: the bonuses its researched items add to the forging rates. Each world holds one
// (a saved component of the world). stand-in: until the research itself is built, a world has researched nothing.

#include <cstdint>

#include "config/records/VillageRecords.h"
#include "runtime/entity/Entity.h"

namespace forge {

class ResearchComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ResearchComponent, Entity)
};

// One research item of a world.
class Research final : public Entity {
    FORGE_ENTITY(Research, Entity)

    // Row of TbResearch.
    int32_t configId = 0;
};

// A research item was unlocked.
struct ResearchUnlockEvent {
    Ref<Research> data;
};

class ResearchComponentSystem {
public:
    // The summed bonus of every researched item of `type`; for the two per-line types only the items whose
    // condition is the line `conditionValue`. Nothing is researched yet, so every sum is 0.
    static float GetTotalOneTypeSum(ResearchComponent* self, ResearchType type, int32_t conditionValue);
};

}  // namespace forge
