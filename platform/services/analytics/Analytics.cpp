#include "platform/services/analytics/Analytics.h"

#include <fstream>

#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {

void RecordingAnalytics::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    Keep({name, std::move(values)});
}

void RecordingAnalytics::LevelTotalEvent() { Keep({"LevelTotalEvent", {}}); }

void RecordingAnalytics::Keep(AnalyticsEvent event) {
    if (sent_.size() >= kKept) sent_.pop_front();
    sent_.push_back(std::move(event));
}

void JsonLinesAnalytics::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) { Append(name, values); }

void JsonLinesAnalytics::LevelTotalEvent() { Append("level_Total_Count", {}); }

void JsonLinesAnalytics::Append(const std::string& name, const std::vector<int32_t>& values) {
    std::string line = "{\"ms\":" + std::to_string(DeviceClock().UtcNowMs()) + ",\"name\":\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') line += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        line += c;
    }
    line += "\",\"values\":[";
    for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + std::to_string(values[i]);
    line += "]}\n";
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << line;
    if (out) ++written_;
}

}  // namespace forge::eng
