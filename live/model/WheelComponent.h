#pragma once
// The two prize wheels (a saved component of the client scene): the lucky wheel, spun up to DailyMaxTimes a
// day (the first DailyFreeTimes free, the others for a rewarded ad), and the redouble wheel, whose slots
// multiply the lucky wheel's last prize. Both open once a table of the needed line reaches the needed level.
//
// A spin keeps its drawn slot in the save until it is paid (`isPaying`), so a game closed between the draw
// and the payout pays that slot at its next start, once. The lucky wheel's last slot and amount are saved
// too: the redouble wheel reads them after a restart.
//
// The payouts touch the wallet and live above the game (live/WheelRules.h); here are the state and the rules
// that read only it and the tables.

#include <cstdint>

#include "config/records/LiveRecords.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class LuckyTurntable final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(LuckyTurntable, Entity)

    // All saved: the TbTurntableReward row; the slot of the last spin (-1 before the first); what that spin
    // paid; the slot is drawn and not yet paid.
    int32_t configId = 0;
    int32_t rewardIndex = -1;
    double rewardTotalCount = 0;
    bool isPaying = false;
    FORGE_FIELDS(configId, rewardIndex, rewardTotalCount, isPaying)
};

class RedoubleTurntable final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(RedoubleTurntable, Entity)

    // All saved, as for the lucky wheel.
    int32_t configId = 0;
    int32_t rewardIndex = -1;
    bool isPaying = false;
    FORGE_FIELDS(configId, rewardIndex, isPaying)
};

class TurntableComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(TurntableComponent, Entity)

    // Saved: the wheels are open (for good); lucky spins started since the last daily reset.
    bool hasUnlock = false;
    int32_t dailyTimes = 0;
    FORGE_FIELDS(hasUnlock, dailyTimes)

    // Not saved: the one wheel of each kind in use (children made from the configured ids), and the free
    // lucky spins a day, which follow the ad state.
    Ref<LuckyTurntable> luckyTurntable;
    Ref<RedoubleTurntable> redoubleTurntable;
    int32_t dailyFreeTimes = 0;
};

// Published on the client scene.
struct TurntableUnlockEvent {};
struct TurntableResetDailyTimesEvent {};
struct TurntableRefreshDailyFreeTimesEvent {};

// How a press of a wheel's spin button is answered.
enum class TurntableAdmission { Free, Ad, Refused };

class TurntableComponentSystem {
public:
    static const DocTurntableConfig& Config();
    static int32_t DailyMaxTimes();
    // The wheels open when a table of line NeededProductLineId is at least at NeededForgingLevel (whatever
    // the table's id); an open wheel answers false.
    static bool CanUnlock(const TurntableComponent* self, int32_t productionLineId, int32_t level);
    // Opens the wheels when CanUnlock holds and publishes TurntableUnlockEvent; true when it opened now.
    static bool Unlock(TurntableComponent* self, int32_t productionLineId, int32_t level);
    static void ResetDailyTimes(TurntableComponent* self);
    // DailyMaxTimes free spins while ads are bought off, else DailyFreeTimes; TurntableRefreshDailyFreeTimesEvent.
    static void RefreshDailyFreeTimes(TurntableComponent* self);
    static TurntableAdmission LuckyAdmission(const TurntableComponent* self);
    // A redouble right after a free lucky spin is free too (that spin has already been counted).
    static TurntableAdmission RedoubleAdmission(const TurntableComponent* self);
    // The main screen's wheel button shows.
    static bool HasSpinsLeft(const TurntableComponent* self);
};

class LuckyTurntableSystem {
public:
    static const DocTurntable& DocData(const LuckyTurntable* self);
    // The slot of the last spin, or none.
    static const DocTurntableRewardProbability* Reward(const LuckyTurntable* self);
};

class RedoubleTurntableSystem {
public:
    static const DocTurntable& DocData(const RedoubleTurntable* self);
    static const DocTurntableRewardProbability* Reward(const RedoubleTurntable* self);
};

}  // namespace forge
