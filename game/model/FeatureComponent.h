#pragma once
// A feature gate: a saved component of the feature's owner (quests, daily login, the village, a world's
// cask spawner, the battle field ...) tied to one TbFeature row, which names a forging-table id and a level.
// The gate opens once some table whose id is at least that id reaches at least that level, and never closes.
//
//     owner->AddComponent<FeatureComponent>(int32_t{config.QuestFeatureId});   // checks itself at once
//     if (FeatureComponentSystem::CheckUnlock(gate, table->configId, table->level)) StartTheFeature();
//
// CheckUnlock answers true only on the call that opens the gate: whoever needs the state reads `unlock`.

#include <cstdint>

#include "config/records/LiveRecords.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class FeatureComponent final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(FeatureComponent, Entity)

    // Saved: the TbFeature row, and whether the gate has opened.
    int32_t configId = 0;
    bool unlock = false;
    FORGE_FIELDS(configId, unlock)
};

class FeatureComponentSystem {
public:
    // The gate's row, or none when TbFeature has no such row (such a gate is open from its creation).
    static const DocFeature* DocData(const FeatureComponent* self);
    // Offers one forging table: true only when this call opens the gate (table id >= Condition1 and level
    // >= Condition2, both inclusive); an open gate or a gate without a row answers false.
    static bool CheckUnlock(FeatureComponent* self, int32_t tableId, int32_t level);
    // Offers the table the gate's own row names, when its world, line and the table itself are unlocked
    // in the player's state; false otherwise. A Condition1 that is no forging-table id is an error.
    static bool SelfCheckUnlock(FeatureComponent* self);
    static bool IsUnlock(const FeatureComponent* self) { return self->unlock; }
    // The gate of an owner's FeatureComponent is open; false for a missing owner or gate.
    static bool IsUnlockOf(Entity* owner);
};

}  // namespace forge
