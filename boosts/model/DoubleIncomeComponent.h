#pragma once
// The two timed boosts of the whole game (saved top-level components of the client scene): double income
// and the faster carts. They are twins. Each keeps its milliseconds left, which a one-second countdown on the
// unscaled game clock consumes (so neither an ad on screen nor the time the game is closed uses it up);
// while the countdown runs the boost holds the interstitial countdown back with its instance id. Each claim
// also hides the boost's main-screen button for 15 s; with ads bought off the main-screen claim is free but
// limited to five a day.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class DoubleIncomeComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DoubleIncomeComponent, Entity)

    // Milliseconds of boost left; it runs while this is above 0 (always whole seconds).
    float restTime = 0;
    // The running one-second countdown, 0 when none (not saved).
    int64_t actionTimerId = 0;
    // Free claims left today when ads are bought off.
    int32_t dailyTimes = 0;
    static constexpr int32_t DailyMaxTimes = 5;
    // The wait after a claim during which the button is hidden (not saved).
    int64_t reappearTimerId = 0;
    FORGE_FIELDS(restTime, dailyTimes)
};

class TransportSpeedUpComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(TransportSpeedUpComponent, Entity)

    float restTime = 0;
    int64_t countDownTimerId = 0;
    int32_t dailyTimes = 0;
    static constexpr int32_t DailyMaxTimes = 5;
    int64_t reappearTimerId = 0;
    FORGE_FIELDS(restTime, dailyTimes)
};

// Events of the two boosts on the client scene.
struct DoubleIncomeActionStartEvent {};
struct DoubleIncomeActionStopEvent {};
struct DoubleIncomeRepearFinishEvent {};
struct DoubleIncomeDailyTimesRefreshEvent {};
// The transport speed-up has ended (it starts without an event).
struct TransportSpeedUpFinishEvent {};
struct TransportSpeedUpRepearFinishEvent {};
struct TransportSpeedUpDailyTimesRefreshEvent {};
// Time was claimed for the transport speed-up, from any button: the belts take the new speed at once and the
// carts show their trails.
struct TransportSpeedUpClaimEvent {};

class DoubleIncomeComponentSystem {
public:
    static bool HasRestTime(const DoubleIncomeComponent* self) { return self->restTime > 0; }
    // TbUniversalConfig.DoubleIncomeMulValue while the boost runs, else 1.
    static float GetMulValue(const DoubleIncomeComponent* self);
    static bool CanDailyClaim(const DoubleIncomeComponent* self) { return self->dailyTimes > 0; }
    static bool HasReappearTimer(const DoubleIncomeComponent* self) { return self->reappearTimerId > 0; }
    // Seconds of a main-screen claim, of an offer-window claim, and the diamonds of a gem claim.
    static int32_t GetRestTimeAddValue(const DoubleIncomeComponent* self);
    static int32_t GetAdRewardValue(const DoubleIncomeComponent* self);
    static int32_t GetClaimGemRewardCost(const DoubleIncomeComponent* self);

    // Adds `addValue` seconds, starts the countdown when none runs and the reappear wait when none runs.
    static void AddRestTime(DoubleIncomeComponent* self, int32_t addValue);
    // The main-screen claim: with ads bought off it takes one of the day's free claims (none left: nothing).
    static void AddRestTimeFromSelfValue(DoubleIncomeComponent* self);
    // The offer window's ad claim.
    static void CliamAdReward(DoubleIncomeComponent* self);
    static void StartActionTimer(DoubleIncomeComponent* self);
    // One tick of the countdown: exactly one second off; at 0 the boost ends.
    static void Tick(DoubleIncomeComponent* self);
    static void StopActionTimer(DoubleIncomeComponent* self);
    static void StartReappearTimer(DoubleIncomeComponent* self);
    static void FinishReappearTimer(DoubleIncomeComponent* self);
    static void DailyReset(DoubleIncomeComponent* self);
};

class TransportSpeedUpComponentSystem {
public:
    static bool HasRestTime(const TransportSpeedUpComponent* self) { return self->restTime > 0; }
    // TbUniversalConfig.TransportSpeedUpMulValue while the boost runs, else 1.
    static float GetTransportSpeedUpMulValue(const TransportSpeedUpComponent* self);
    static bool CanDailyClaim(const TransportSpeedUpComponent* self) { return self->dailyTimes > 0; }
    static bool HasReappearTimer(const TransportSpeedUpComponent* self) { return self->reappearTimerId > 0; }
    static int32_t GetRestTimeAddValue(const TransportSpeedUpComponent* self);
    static int32_t GetAdRewardValue(const TransportSpeedUpComponent* self);
    static int32_t GetClaimGemRewardCost(const TransportSpeedUpComponent* self);

    static void AddRestTime(TransportSpeedUpComponent* self, int32_t addValue);
    static void AddRestTimeFromSelfValue(TransportSpeedUpComponent* self);
    static void CliamAdReward(TransportSpeedUpComponent* self);
    static void StartTimer(TransportSpeedUpComponent* self);
    static void Tick(TransportSpeedUpComponent* self);
    static void StopTimer(TransportSpeedUpComponent* self);
    static void StartReappearTimer(TransportSpeedUpComponent* self);
    static void FinishReappearTimer(TransportSpeedUpComponent* self);
    static void DailyReset(TransportSpeedUpComponent* self);
};

}  // namespace forge
