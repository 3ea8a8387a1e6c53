/*
 * Counts each entry by level, then hands it to the one installed sink. The sink and the counts are
 * function-local statics built on first use, so logging already works during another file's static
 * initialisation. Replacing the sink leaves the counts alone.
 */
#include "platform/engine/log/EngineLog.h"

#include <array>
#include <cstdio>

namespace forge::eng {
namespace {

std::shared_ptr<ILogSink>& InstalledSink() {
    static std::shared_ptr<ILogSink> sink = std::make_shared<StdLogSink>();
    return sink;
}

std::array<int, 3>& Counts() {
    static std::array<int, 3> counts{};
    return counts;
}

}  // namespace

void StdLogSink::Write(LogLevel level, const std::string& text) {
    switch (level) {
        case LogLevel::Plain: std::fprintf(stdout, "%s\n", text.c_str()); break;
        case LogLevel::Warning: std::fprintf(stderr, "warning: %s\n", text.c_str()); break;
        case LogLevel::Error: std::fprintf(stderr, "error: %s\n", text.c_str()); break;
    }
}

int CapturingLogSink::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries) n += e.level == level;
    return n;
}

void EngineLog(LogLevel level, const std::string& text) {
    // Counted before the write, so an entry whose sink throws still shows in LoggedCount.
    ++Counts()[static_cast<size_t>(level)];
    InstalledSink()->Write(level, text);
}

std::shared_ptr<ILogSink> SetLogSink(std::shared_ptr<ILogSink> sink) {
    auto previous = InstalledSink();
    // The old sink survives this assignment because `previous` shares ownership of it.
    InstalledSink() = sink ? std::move(sink) : std::make_shared<StdLogSink>();
    return previous;
}

int LoggedCount(LogLevel level) { return Counts()[static_cast<size_t>(level)]; }

}  // namespace forge::eng
