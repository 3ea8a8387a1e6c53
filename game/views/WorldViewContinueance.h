#pragma once
// The one-time extension offers of a world's boosts (the clock, the chosen-table boosts) are asked for
// again whenever the main screen or the world's view shows: WorldViewComponentSystem::ShowContinueance
// publishes this event, and each boost's view, above game/, answers it with its own OpenContinuance.

#include "runtime/core/Ref.h"

namespace forge {

class WorldViewComponent;

struct WorldViewShowContinueanceEvent {
    Ref<WorldViewComponent> view;
};

}  // namespace forge
