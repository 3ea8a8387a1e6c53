#pragma once
// The game's one entry into analytics. Until the publisher's kit is built the events are kept in order in
// memory, where tests read them.

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

class ADSdkWrapper {
public:
    struct TrackedEvent {
        std::string name;
        std::vector<int32_t> values;
    };

    // Sends a custom analytics event with its integer values, in order.
    static void TrackCustomEvent(const std::string& name, std::vector<int32_t> values = {});
    // Sends the level-total event (once per table unlock).
    static void LevelTotalEvent();

    // What was sent so far in this process, oldest first; Clear forgets it.
    static const std::vector<TrackedEvent>& Sent();
    static void Clear();
};

}  // namespace forge
