#pragma once
// The waits of presentation effects and sounds, on the game-time clocks of the client scene's
// TimeScaleComponent: effects on the unscaled clock, sounds on the scaled one. Both stand still while game
// time is paused (an advertisement shows), so an effect keeps its pooled object until the game runs again.

#include <cstdint>

#include "runtime/tasks/CoTask.h"

namespace forge {

class Entity;

class GameTimeWait {
public:
    // Milliseconds of `seconds`, multiplied in float and truncated (0.7 s is 700 ms).
    static int64_t Milliseconds(float seconds);
    // Waits `ms` on the scaled (sounds) or unscaled (effects) clock of `from`'s scene, else of the last
    // TimeScaleComponent; without any, on the real-time timer.
    static CoTask<> Scaled(Entity* from, int64_t ms);
    static CoTask<> Unscaled(Entity* from, int64_t ms);
};

}  // namespace forge
