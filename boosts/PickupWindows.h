#pragma once
// What a tap on a cask or a clock opens.
// stand-in: the cask window and the clock window are not built yet, so a tap takes their no-ad exit at
// once: a cask pays its base reward and leaves the world; a clock is claimed free the first time in its
// world, otherwise given up (its next cycle starts), and the extension offer is declined. Replaced by the
// cask window and the clock window.

#include "boosts/PickupViews.h"

namespace forge {

struct PickupClaimedEvent {
    bool clock = false;
};

class PickupWindows {
public:
    static void OpenCask(CaskCurrencyInEnvironmentViewComponent* view);
    static void OpenClock(ClockInEnvironmentComponent* clocks);
};

}  // namespace forge
