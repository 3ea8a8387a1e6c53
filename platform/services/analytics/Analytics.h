#pragma once
// Analytics: named events with integer values (and, for the purchase events, text values such as a product
// id), sent in order. Until the publisher's kit delivers them to its outside services, a game with a data
// folder writes them to a file there (JsonLinesAnalytics); otherwise the sink keeps the latest events in
// memory, where tests read them.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/services/files/LineFile.h"

namespace forge::eng {

struct AnalyticsEvent {
    std::string name;
    std::vector<int32_t> values;
    std::vector<std::string> texts;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // A custom event with its values, in order.
    virtual void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) = 0;
    // The level-total event (once per forging table unlocked).
    virtual void LevelTotalEvent() = 0;
    // A custom event whose values are texts, in order.
    virtual void TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) = 0;
};

// Keeps the last `kKept` events, oldest first; older ones are dropped so a long session stays bounded.
class RecordingAnalytics final : public IAnalytics {
public:
    static constexpr size_t kKept = 4096;

    void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) override;
    void LevelTotalEvent() override;
    void TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) override;

    const std::deque<AnalyticsEvent>& Sent() const { return sent_; }
    void Clear() { sent_.clear(); }

private:
    void Keep(AnalyticsEvent event);
    std::deque<AnalyticsEvent> sent_;
};

// Appends each event as one JSON line to a file ({"ms": <device clock>, "name": ..., "values": [...]}); no
// device or player id is written. An event with text values carries them as "texts": [...] after its values.
// Used where the game runs with a data folder of its own. The file is kept bounded: a line that would take it
// past `rotateAt` bytes first moves it to `<path>.1` (replacing the one before), so at most the last two
// files' worth of events stay on the disk (see LineFile). An event the file does not take is lost.
class JsonLinesAnalytics final : public IAnalytics {
public:
    static constexpr int64_t kRotateAt = LineFile::kRotateAt;

    explicit JsonLinesAnalytics(std::string path, int64_t rotateAt = kRotateAt)
        : file_(std::move(path), rotateAt) {}
    void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) override;
    void LevelTotalEvent() override;
    void TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) override;
    const std::string& Path() const { return file_.Path(); }
    int64_t Written() const { return written_; }

private:
    void Append(const std::string& name, const std::vector<int32_t>& values, const std::vector<std::string>& texts = {});
    LineFile file_;
    int64_t written_ = 0;
    bool unwritableSaid_ = false;
};

}  // namespace forge::eng
