#pragma once
// The daily reset (a saved component of the client scene): publishes DailyMidnightResetEvent when a local
// midnight passes, at that moment while the game runs, or at the next start-up when it passed while the
// game was closed. The features with daily counters react to the event.

#include <cstdint>

#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class PeriodicResetComponent final : public Entity,
                                     public IAwake<>,
                                     public IDestroy,
                                     public ISerializeToEntity {
    FORGE_ENTITY(PeriodicResetComponent, Entity)

    // Saved: the next local midnight to announce, in epoch milliseconds.
    int64_t dailyMidnightTimestamp = 0;
    // Not saved: the pending midnight timer (real time).
    int64_t dailyZeroTimerId = 0;
    FORGE_FIELDS(dailyMidnightTimestamp)
};

struct DailyMidnightResetEvent {};

class PeriodicResetComponentSystem {
public:
    // Stores the next local midnight when it is later than the stored one, and arms the timer for it.
    static void StartNewTimer(PeriodicResetComponent* self);
    // A once timer at dailyMidnightTimestamp.
    static void StartTimer(PeriodicResetComponent* self);
    static void ContinueTimer(PeriodicResetComponent* self);
    // The midnight came: publishes the event and arms the next one.
    static void FinishTimer(PeriodicResetComponent* self);
    // Start-up's check: arms the timer before the stored midnight, else publishes the event once (however
    // many midnights passed) and arms the next one.
    static void CheckTime(PeriodicResetComponent* self);
};

}  // namespace forge
