#pragma once
// The engine's log: plain, warning and error entries go to one installed sink. The runtime's Logger writes
// through it; tests install a capturing sink and read what was written.

#include <memory>
#include <string>
#include <vector>

namespace forge::eng {

enum class LogLevel { Plain, Warning, Error };

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, const std::string& text) = 0;
};

// Writes warnings and errors to standard error, plain entries to standard output.
class StdLogSink final : public ILogSink {
public:
    void Write(LogLevel level, const std::string& text) override;
};

// Keeps every entry; also counts errors so a run can report them.
class CapturingLogSink final : public ILogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, const std::string& text) override { entries.push_back({level, text}); }
    int Count(LogLevel level) const;
    std::vector<Entry> entries;
};

void EngineLog(LogLevel level, const std::string& text);
inline void EngineLogWarning(const std::string& text) { EngineLog(LogLevel::Warning, text); }
inline void EngineLogError(const std::string& text) { EngineLog(LogLevel::Error, text); }

// Installs `sink` (null puts the standard sink back); returns the one it replaced.
std::shared_ptr<ILogSink> SetLogSink(std::shared_ptr<ILogSink> sink);

// Entries of each level written since the process started, whatever the sink.
int LoggedCount(LogLevel level);

}  // namespace forge::eng
