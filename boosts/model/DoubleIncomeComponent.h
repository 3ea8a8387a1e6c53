#pragma once
// The two timed boosts of the whole game (saved top-level components of the client scene): double income
// and the faster carts. Each runs while it has rest time; the economy formulas read their factors.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class DoubleIncomeComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(DoubleIncomeComponent, Entity)

    // Milliseconds of boost left; it runs while this is above 0.
    float restTime = 0;
    // Free claims left today when ads are bought off.
    int32_t dailyTimes = 0;
    // The wait after a claim during which the button is hidden (not saved).
    int64_t reappearTimerId = 0;
    FORGE_FIELDS(restTime, dailyTimes)
};

class TransportSpeedUpComponent final : public Entity, public ISerializeToEntity {
    FORGE_ENTITY(TransportSpeedUpComponent, Entity)

    float restTime = 0;
    int32_t dailyTimes = 0;
    int64_t reappearTimerId = 0;
    FORGE_FIELDS(restTime, dailyTimes)
};

// The transport speed-up has ended.
struct TransportSpeedUpFinishEvent {};

class DoubleIncomeComponentSystem {
public:
    static bool HasRestTime(const DoubleIncomeComponent* self) { return self->restTime > 0; }
    // TbUniversalConfig.DoubleIncomeMulValue while the boost runs, else 1.
    static float GetMulValue(const DoubleIncomeComponent* self);
};

class TransportSpeedUpComponentSystem {
public:
    static bool HasRestTime(const TransportSpeedUpComponent* self) { return self->restTime > 0; }
    // TbUniversalConfig.TransportSpeedUpMulValue while the boost runs, else 1.
    static float GetTransportSpeedUpMulValue(const TransportSpeedUpComponent* self);
};

}  // namespace forge
