#pragma once
// Events of the worlds, published on the client scene.

#include <cstdint>

#include "game/model/WorldComponent.h"

namespace forge {

// A world became unlocked.
struct WorldUnlockEvent {
    Ref<World> data;
};

// A world's progress rose by one.
struct WorldProgressEvent {
    Ref<WorldProgressComponent> data;
};

// A progress threshold paid diamonds.
struct WorldProgressRewardEvent {
    int32_t data = 0;
};

// A world was reset; published with PublishAsync and awaited.
struct WorldResetEvent {
    Ref<World> data;
};

}  // namespace forge
