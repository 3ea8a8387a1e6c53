#include "platform/services/analytics/Analytics.h"

namespace forge::eng {

void RecordingAnalytics::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    Keep({name, std::move(values)});
}

void RecordingAnalytics::LevelTotalEvent() { Keep({"LevelTotalEvent", {}}); }

void RecordingAnalytics::Keep(AnalyticsEvent event) {
    if (sent_.size() >= kKept) sent_.pop_front();
    sent_.push_back(std::move(event));
}

}  // namespace forge::eng
