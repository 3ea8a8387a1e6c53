#pragma once
// The seven-day login chain (a saved component of the client scene): one reward per day, claimed once; a
// claimed day ends at the next RefreshTime o'clock of the device's wall clock, and the chain then moves on
// to the next day, after the last day back to the first. Days the player does not claim are not skipped:
// the chain waits on an unclaimed day. A feature gate (FeatureComponent, added above the game) opens it.
//
// The claim pays through the wallet and lives above the game (live/LoginRules.h); here are the state, the
// refresh timer and the moves of the chain.

#include <cstdint>
#include <map>

#include "config/records/DailyRecords.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class DailyLogin final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    FORGE_ENTITY(DailyLogin, Entity)

    // All saved: the TbDailyLogin row; claimed; the end of the claimed day (ms since 1970 UTC).
    int32_t configId = 0;
    bool hasCollect = false;
    int64_t expiredTimeStamp = 0;
    FORGE_FIELDS(configId, hasCollect, expiredTimeStamp)

    // The real-time timer that ends the claimed day, 0 when none runs.
    int64_t timeId = 0;
};

class DailyLoginComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(DailyLoginComponent, Entity)

    // Saved: the id of the current day.
    int32_t currentDailyLoginReward = 0;
    FORGE_FIELDS(currentDailyLoginReward)

    // The days by their row id.
    std::map<int32_t, Ref<DailyLogin>> childDict;
};

// Published on the client scene.
struct DailyLoginClaimRewardEvent {
    Ref<DailyLogin> data;
};
// A claimed day ended and the next one is open.
struct DailyLoginFinishActionEvent {};
// The chain began again at its first day.
struct DailyLoginResetAllEvent {};

class DailyLoginComponentSystem {
public:
    static const DocDailyLoginConfig& Config();
    static DailyLogin* Get(DailyLoginComponent* self, int32_t configId);
    static DailyLogin* Current(DailyLoginComponent* self);
    // Claimed days over all days.
    static float GetProgress(DailyLoginComponent* self);
    // The current day waits to be claimed.
    static bool HasRedDot(DailyLoginComponent* self);
    // On to the next day of the chain, or back to the first after the last.
    static void SetNext(DailyLoginComponent* self);
    static void Reset(DailyLoginComponent* self);
};

class DailyLoginSystem {
public:
    static const DocDailyLogin& DocData(const DailyLogin* self);
    // Arms the end of a claimed day: today's RefreshTime o'clock while the frame time is before it, else
    // tomorrow's (the day after's where that has passed too).
    static void StartAction(DailyLogin* self);
    // Ends a claimed day: the chain moves on.
    static void FinishAction(DailyLogin* self);
    // At start-up: a claimed day whose end is still ahead is armed again, one whose end has passed ends now
    // (once, however long the game was closed).
    static void CheckExpired(DailyLogin* self);
    static void Reset(DailyLogin* self) { self->hasCollect = false; }
};

}  // namespace forge
