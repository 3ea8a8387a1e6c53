/*
 * Passes both rating requests to the ad service and swallows any exception, so callers see no
 * failure.
 */
#include "publisher/rate/QZRateMgr.h"

#include "platform/services/Services.h"

namespace forge::kit {

void QZRateMgr::ShowRate() {
    try {
        eng::Ads().ShowRate();
    } catch (...) {
    }
}

void QZRateMgr::ShowJumpRate() {
    try {
        eng::Ads().ShowJumpRate();
    } catch (...) {
    }
}

}  // namespace forge::kit
