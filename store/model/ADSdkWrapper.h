#pragma once
// The store's and the ads' entry into analytics; the events go to the installed analytics service
// (eng::Analytics()), which the views of the game reach directly.

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

class ADSdkWrapper {
public:
    // Sends a custom analytics event with its integer values, in order.
    static void TrackCustomEvent(const std::string& name, std::vector<int32_t> values = {});
    // Sends the level-total event (once per table unlock).
    static void LevelTotalEvent();
};

}  // namespace forge
