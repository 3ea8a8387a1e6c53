#pragma once
// The main screen's shortcut buttons to the pickups floating in the current world: a tap publishes this
// event and the pickups' views (boosts/) open the window of the first such pickup, as a tap on it would.

#include "runtime/core/Ref.h"

namespace forge {

class World;

enum class PickupShortcut { CaskMoney, CaskDiamond, Clock };

struct LocatePickupEvent {
    Ref<World> world;
    PickupShortcut pickup = PickupShortcut::CaskMoney;
};

}  // namespace forge
