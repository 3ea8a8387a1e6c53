#pragma once
// The clock's one-time extension offer is asked for again whenever the main screen or the world's view
// shows: WorldViewComponentSystem::ShowContinueance publishes this event, and the clock's view, above game/,
// answers it with its OpenContinuance. (The chosen-table boosts answer WorldViewShowEvent and the main
// screen's show instead.)

#include "runtime/core/Ref.h"

namespace forge {

class WorldViewComponent;

struct WorldViewShowContinueanceEvent {
    Ref<WorldViewComponent> view;
};

}  // namespace forge
