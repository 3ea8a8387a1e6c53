/*
 * Keeps the sent analytics events in one process-wide list, which the static methods append to,
 * expose by reference and empty.
 */
#include "store/ADSdkWrapper.h"

namespace forge {

namespace {

std::vector<ADSdkWrapper::TrackedEvent>& Events() {
    static std::vector<ADSdkWrapper::TrackedEvent> events;
    return events;
}

// A long session would otherwise keep every event it ever sent.
constexpr size_t kKept = 4096;

// At 4096 events the oldest 2048 go in one erase, so the list then holds 2049 with the new one,
// still oldest first.
void Keep(ADSdkWrapper::TrackedEvent e) {
    auto& events = Events();
    if (events.size() >= kKept) events.erase(events.begin(), events.begin() + kKept / 2);
    events.push_back(std::move(e));
}

}  // namespace

void ADSdkWrapper::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    Keep({name, std::move(values)});
}

void ADSdkWrapper::LevelTotalEvent() { Keep({"LevelTotalEvent", {}}); }

const std::vector<ADSdkWrapper::TrackedEvent>& ADSdkWrapper::Sent() { return Events(); }

void ADSdkWrapper::Clear() { Events().clear(); }

}  // namespace forge
