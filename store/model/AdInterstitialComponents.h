#pragma once
// The state of the interstitial pacing, kept with the ad state (none of it is saved): the countdown loop with
// the keys of whoever holds it back, its idle speed-up, and the counter of declined offers.

#include <cstdint>
#include <vector>

#include "runtime/entity/Entity.h"

namespace forge {

// The countdown to the next interstitial; a component of AdComponent.
class AdInterstitialLoopComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdInterstitialLoopComponent, Entity)

    // Holders' instance ids; the countdown does not run while any is here. Duplicates are kept.
    std::vector<int64_t> spawnLockKeyList;
    // Milliseconds left of the countdown.
    int64_t spawnRestTime = 0;
    // The running countdown timer, 0 when none.
    int64_t spawnTimerId = 0;
    // Milliseconds taken off per tick: 1000, more while the player leaves the screen alone.
    int64_t timeDelta = 1000;
};

// The idle speed-up of the loop (a component of it): once five seconds pass without a touch, each expiry
// multiplies the loop's step.
class AdInterstitialLoopIdleSpeedUpComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdInterstitialLoopIdleSpeedUpComponent, Entity)

    static constexpr int64_t time = 5000;
    int64_t restTime = 0;
    int64_t timerId = 0;
};

// Declined offers; every third asks for an interstitial. A component of AdComponent.
class AdInterstitialCounterComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdInterstitialCounterComponent, Entity)

    int32_t currentCount = 0;
    int32_t maxCount = 3;
};

// A holder below the store (a timed boost) takes (`hold`) or gives back its key of the interstitial countdown;
// the pacing applies it as AddSpawnLockKey / RemoveSpawnLockKey do, making the loop first when the ad state has
// none yet (a boost resumed while the save loads).
struct AdInterstitialLockKeyEvent {
    int64_t key = 0;
    bool hold = true;
};

// An interstitial is wanted (the loop ran out or the third offer was declined); the gate shows it when it may.
struct AdInterstitialShowEvent {};

}  // namespace forge
