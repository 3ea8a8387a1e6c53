#pragma once
// Asking for one of the four boost offer windows from outside the boosts (the offer pacing of the store).

#include <cstdint>

#include "runtime/core/Ref.h"
#include "runtime/entity/Entity.h"

namespace forge {

enum class BoostOfferWindow : int32_t {
    DoubleIncome = 0,
    TransportSpeedUp = 1,
    // The chosen-table offers open only while the world's gate for them is open.
    CrazyForging = 2,
    ReduceTimes = 3,
};

// Published awaited on the client scene: completes once the window is shown (or at once when it may not open).
struct OpenBoostOfferEvent {
    BoostOfferWindow window = BoostOfferWindow::DoubleIncome;
    // The current world, for the chosen-table offers.
    Ref<Entity> world;
};

// Published awaited on the client scene by a rare item's info button (the item's cart already stopped and
// out of sight): the rare-item offer shows for `item`, a ForgingTableItem.
struct OpenRareItemOfferEvent {
    Ref<Entity> item;
};

}  // namespace forge
