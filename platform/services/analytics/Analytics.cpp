#include "platform/services/analytics/Analytics.h"

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {

void RecordingAnalytics::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    Keep({name, std::move(values), {}});
}

void RecordingAnalytics::LevelTotalEvent() { Keep({"LevelTotalEvent", {}, {}}); }

void RecordingAnalytics::TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) {
    Keep({name, {}, std::move(texts)});
}

void RecordingAnalytics::Keep(AnalyticsEvent event) {
    if (sent_.size() >= kKept) sent_.pop_front();
    sent_.push_back(std::move(event));
}

void JsonLinesAnalytics::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) { Append(name, values); }

void JsonLinesAnalytics::LevelTotalEvent() { Append("level_Total_Count", {}); }

void JsonLinesAnalytics::TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) {
    Append(name, {}, texts);
}

namespace {

// A JSON string's body: quotes and backslashes escaped, control characters left out.
void AppendJsonTextBody(std::string& line, const std::string& text) {
    for (const char c : text) {
        if (c == '"' || c == '\\') line += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        line += c;
    }
}

}  // namespace

void JsonLinesAnalytics::Append(const std::string& name, const std::vector<int32_t>& values,
                                const std::vector<std::string>& texts) {
    std::string line = "{\"ms\":" + std::to_string(DeviceClock().UtcNowMs()) + ",\"name\":\"";
    AppendJsonTextBody(line, name);
    line += "\",\"values\":[";
    for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + std::to_string(values[i]);
    line += "]";
    if (!texts.empty()) {
        line += ",\"texts\":[";
        for (size_t i = 0; i < texts.size(); ++i) {
            line += i ? ",\"" : "\"";
            AppendJsonTextBody(line, texts[i]);
            line += "\"";
        }
        line += "]";
    }
    line += "}\n";
    // A file the data folder cannot hold (a full disk, a folder in its place) loses the events, said once
    // until a line goes on it again: the game plays on without them.
    if (auto why = file_.Append(line)) {
        if (!unwritableSaid_)
            EngineLogWarning(file_.Path() + " cannot be written (" + *why +
                             "); the game's analytics events are not kept while it cannot");
        unwritableSaid_ = true;
        return;
    }
    unwritableSaid_ = false;
    ++written_;
}

}  // namespace forge::eng
