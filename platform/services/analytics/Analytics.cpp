#include "platform/services/analytics/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    struct stat info {};
    // The open file must still be the one at the path: one removed since the last event would swallow the
    // lines unseen, and one moved away (kept by a tool that gathers logs, say) would grow past the bound in
    // someone else's place. Its number cannot go to another file while it is open, so the path's state alone
    // tells, and is the open file's state when they match.
    if (fd_ >= 0 && (::stat(path_.c_str(), &info) != 0 || static_cast<uint64_t>(info.st_dev) != dev_ ||
                     static_cast<uint64_t>(info.st_ino) != ino_)) {
        Close();
    }
    if (fd_ < 0 && !Open(info)) return;
    // A full file makes way for a new one. If it cannot be moved, the line goes on the end of it after all.
    if (info.st_size > 0 && info.st_size + static_cast<int64_t>(line.size()) > rotateAt_ &&
        ::rename(path_.c_str(), (path_ + ".1").c_str()) == 0) {
        Close();
        if (!Open(info)) return;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // A line cut short (the disk is full) is taken back: the next one would run on from it, and neither would
    // read as JSON. The folder's one game is the only writer, so the file ended where this line began.
    if (!ok && done > 0 && ::ftruncate(fd_, info.st_size) != 0) {
        // The half line stays; nothing better can be done with a disk that refuses.
    }
    if (ok) ++written_;
}

bool JsonLinesAnalytics::Open(struct stat& info) {
    // Not blocking, and only into a regular file: a named pipe in the file's place, with nobody reading it,
    // would hold the game in its open for ever (a quit signal only restarts the call).
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
        dev_ = static_cast<uint64_t>(info.st_dev);
        ino_ = static_cast<uint64_t>(info.st_ino);
        return true;
    }
    Close();
    return false;
}

void JsonLinesAnalytics::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

JsonLinesAnalytics::~JsonLinesAnalytics() { Close(); }

}  // namespace forge::eng
