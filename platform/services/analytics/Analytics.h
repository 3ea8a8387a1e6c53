#pragma once
// Analytics: named events with integer values (and, for the purchase events, text values such as a product
// id), sent in order. Until the publisher's kit delivers them to its outside services, a game with a data
// folder writes them to a file there (JsonLinesAnalytics); otherwise the sink keeps the latest events in
// memory, where tests read them.

#include <sys/stat.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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
// files' worth of events stay on the disk.
//
// The file stays open from one event to the next: a busy game sends a few events a second, and opening the
// file by name for each one cost more than writing it. A file removed or moved away meanwhile (by the player,
// say) is left, and a new one made at the path at the next event.
class JsonLinesAnalytics final : public IAnalytics {
public:
    static constexpr int64_t kRotateAt = 4 << 20;

    explicit JsonLinesAnalytics(std::string path, int64_t rotateAt = kRotateAt)
        : path_(std::move(path)), rotateAt_(rotateAt) {}
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;
    void TrackCustomEvent(const std::string& name, std::vector<int32_t> values) override;
    void LevelTotalEvent() override;
    void TrackCustomTextEvent(const std::string& name, std::vector<std::string> texts) override;
    const std::string& Path() const { return path_; }
    int64_t Written() const { return written_; }

private:
    void Append(const std::string& name, const std::vector<int32_t>& values, const std::vector<std::string>& texts = {});
    // Opens the file at the path for appending and tells its state, when it is a regular file; false (and
    // nothing open) otherwise.
    bool Open(struct stat& info);
    void Close();
    std::string path_;
    int64_t rotateAt_;
    int64_t written_ = 0;
    int fd_ = -1;
    // The open file's device and number, to tell whether the path still names it.
    uint64_t dev_ = 0;
    uint64_t ino_ = 0;
};

}  // namespace forge::eng
