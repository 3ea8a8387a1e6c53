#pragma once
// The boosts and pickups that every world carries (saved components of each World, made anew by a world
// reset): the floating casks, the clock pickups with their slower-stroke boost, and the two boosts that act
// on chosen forging tables. No table can be chosen yet, so the two chosen-table boosts never take effect.

#include <cstdint>

#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ForgingTable;

// One kind of cask of a world, with its spawner's gate. stand-in: no kind is made yet, so a world's casks
// never spawn; replaced by the casks.
class CaskCurrencyInEnvironmentInfo final : public Entity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentInfo, Entity)
};

class CaskCurrencyInEnvironmentComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(CaskCurrencyInEnvironmentComponent, Entity)

    // Not saved: the cask kinds by kind, in the order the unlock checks visit them (empty until the casks
    // are built).
    CsDictionary<int32_t, Ref<CaskCurrencyInEnvironmentInfo>> caskCurrencyInEnvironmentInfoDict;
};

class CaskCurrencyInEnvironmentInfoSystem {
public:
    // Starts the kind's spawn timer once its gate is open. stand-in: there is no spawner yet, so nothing
    // starts; replaced by the casks.
    static void CheckStartSpawnTimer(CaskCurrencyInEnvironmentInfo*) {}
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
    // Starts the clock's spawn timer once the world's clock gate is open. stand-in: there is no clock
    // spawner yet, so nothing starts; replaced by the clock boost.
    static void CheckStartSpawnTimer(ClockInEnvironmentComponent*) {}
};

class ChooseItemDoubleIncomeComponentSystem {
public:
    static bool HasActionRestTime(const ChooseItemDoubleIncomeComponent* self) {
        return self->actionRestTime > 0;
    }
    // The income factor of `table`: 1, since no table is chosen.
    static int32_t GetMulValue(const ChooseItemDoubleIncomeComponent* self, const ForgingTable* table);
    // Offers the boost once the world's gate for it is open. stand-in: tables cannot be chosen yet, so no
    // offer starts; replaced by the chosen-table boosts.
    static void StartNewOne(ChooseItemDoubleIncomeComponent*) {}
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
    // Offers the boost once the world's gate for it is open. stand-in: tables cannot be chosen yet, so no
    // offer starts; replaced by the chosen-table boosts.
    static void StartNewOne(ChooseItemReduceTimesComponent*) {}
};

}  // namespace forge
