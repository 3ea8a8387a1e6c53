#pragma once
// The boosts and pickups that every world carries (saved components of each World, made anew by a world
// reset): the floating casks, the clock pickups with their slower-stroke boost, and the two boosts that act
// on chosen forging tables. No table can be chosen yet, so the two chosen-table boosts never take effect.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ForgingTable;

class CaskCurrencyInEnvironmentComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentComponent, Entity)
};

class ClockInEnvironmentComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ClockInEnvironmentComponent, Entity)

    // Milliseconds left of the clock boost.
    float actionRestTime = 0;
    FORGE_FIELDS(actionRestTime)
};

class ChooseItemDoubleIncomeComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ChooseItemDoubleIncomeComponent, Entity)

    float actionRestTime = 0;
    // An offer waits (not saved).
    bool isSpawn = false;
    // Claims used today when ads are bought off.
    int32_t dailyTimes = 0;
    FORGE_FIELDS(actionRestTime, dailyTimes)
};

class ChooseItemReduceTimesComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(ChooseItemReduceTimesComponent, Entity)

    float actionRestTime = 0;
    bool isSpawn = false;
    int32_t dailyTimes = 0;
    FORGE_FIELDS(actionRestTime, dailyTimes)
};

class ClockInEnvironmentComponentSystem {
public:
    static bool HasActionRestTime(const ClockInEnvironmentComponent* self) {
        return self->actionRestTime > 0;
    }
    // TbUniversalConfig.ClockInEnvironmentMulValue (a factor on the strokes per item) while the boost runs,
    // else 1.
    static float GetMulValue(const ClockInEnvironmentComponent* self);
};

class ChooseItemDoubleIncomeComponentSystem {
public:
    static bool HasActionRestTime(const ChooseItemDoubleIncomeComponent* self) {
        return self->actionRestTime > 0;
    }
    // The income factor of `table`: 1, since no table is chosen.
    static int32_t GetMulValue(const ChooseItemDoubleIncomeComponent* self, const ForgingTable* table);
};

class ChooseItemReduceTimesComponentSystem {
public:
    static bool HasActionRestTime(const ChooseItemReduceTimesComponent* self) {
        return self->actionRestTime > 0;
    }
    // Whether the boost sets the strokes of `table`: never, since no table is chosen.
    static bool IsTakeEffect(const ChooseItemReduceTimesComponent* self, const ForgingTable* table);
    // The stroke count of a chosen table while the boost takes effect, else 1.
    static int32_t GetMulValue(const ChooseItemReduceTimesComponent* self, const ForgingTable* table);
};

}  // namespace forge
