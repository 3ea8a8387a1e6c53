#pragma once
// The wheels' rules that reach the wallet and the worlds: the weighted draw, the payout of a slot, the
// start-up's unlock check and its payout of a spin the game was closed in the middle of. The handlers that
// keep the wheels in step with the tables, the daily reset and the ad state are in WheelRules.cpp.

#include <cstdint>
#include <utility>

#include "config/records/LiveRecords.h"
#include "live/model/WheelComponent.h"

namespace forge {

class Scene;

class TurntableHelper {
public:
    // A slot drawn by weight: r uniform in [0, sum of weights), the first slot with r below its weight
    // wins. (-1, null) when no slot has a positive weight.
    static std::pair<int32_t, const DocTurntableRewardProbability*> GetRandomReward(const DocTurntable& docTurntable);
    // Pays `slot` times `redoubleCount` to the player of `scene` and returns the amount: money at the
    // current world's income per second at this moment, diamonds as a whole number (float product,
    // truncated), a multiplier slot returns its count and pays nothing. A type outside 0..4 throws
    // ArgumentOutOfRangeException and pays nothing.
    static double AddReward(Scene* scene, const DocTurntableRewardProbability& slot, float redoubleCount);
    // Pays the lucky wheel's drawn slot and clears its pending mark; a slot that cannot be paid is logged
    // and dropped (the mark is cleared all the same, so it is never retried). False when it was not paid.
    static bool PayLucky(Scene* scene, TurntableComponent* wheels);
    // Pays the lucky wheel's last slot again times the redouble wheel's drawn slot; as PayLucky.
    static bool PayRedouble(Scene* scene, TurntableComponent* wheels);
};

class TurntableStartUp {
public:
    // The wheels' unlock against the configured table of the configured line in the first world, then the
    // payout of a spin drawn before the game was closed (written to the save at once).
    static void Run(Scene* scene);
};

}  // namespace forge
