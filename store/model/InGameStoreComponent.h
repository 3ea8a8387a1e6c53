#pragma once
// The in-game store (a saved top-level component of the client scene) and its bought profit boost, the one
// part of the store that the economy formulas read.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class InGameStoreComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(InGameStoreComponent, Entity)
};

// A component of InGameStoreComponent.
class ProfitBoostComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ProfitBoostComponent, Entity)

    // Id of the boost's countdown timer (not saved).
    int64_t actionTimerId = 0;
    // Milliseconds of boost left (saved).
    int64_t actionRestTime = 0;
    FORGE_FIELDS(actionRestTime)
};

class ProfitBoostComponentSystem {
public:
    static bool HasAction(const ProfitBoostComponent* self) {
        return self->actionTimerId >= 0 && self->actionRestTime > 0;
    }
    // The income factor: 2 while the boost runs, else 1.
    static int32_t GetValue(const ProfitBoostComponent* self) { return HasAction(self) ? 2 : 1; }
};

}  // namespace forge
