#pragma once
// Analytics: named events with integer values, sent in order. Until the publisher's kit delivers them to
// its outside services, the installed sink keeps the latest events in memory, where tests read them.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace forge::eng {

struct AnalyticsEvent {
    std::string name;
    std::vector<int32_t> values;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // A custom event with its values, in order.
    virtual void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) = 0;
    // The level-total event (once per forging table unlocked).
    virtual void LevelTotalEvent() = 0;
};

// Keeps the last `kKept` events, oldest first; older ones are dropped so a long session stays bounded.
class RecordingAnalytics final : public IAnalytics {
public:
    static constexpr size_t kKept = 4096;

    void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) override;
    void LevelTotalEvent() override;

    const std::deque<AnalyticsEvent>& Sent() const { return sent_; }
    void Clear() { sent_.clear(); }

private:
    void Keep(AnalyticsEvent event);
    std::deque<AnalyticsEvent> sent_;
};

}  // namespace forge::eng
