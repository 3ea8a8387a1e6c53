// The boost offer windows asked for by the offer pacing.

#include "boosts/model/BoostOfferEvents.h"
#include "runtime/events/AEvent.h"

namespace forge {

// stand-in: the offer windows (UIDoubleIncome, UITransportSpeedUp, UICrazyForging, UIReduceTimes) are not
// built yet, so the request opens nothing and completes at once; replaced by the boost offer windows.
FORGE_EVENT(OpenBoostOfferEventShowWindow, SceneType::Client, OpenBoostOfferEvent) { co_return; }

}  // namespace forge
