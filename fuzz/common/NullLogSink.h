#pragma once
// The log of a fuzz run: the readers log each input they refuse, and the inputs are bad on purpose.

#include <memory>
#include <string>

#include "platform/engine/log/EngineLog.h"

namespace forge::fuzz {

class NullLogSink final : public eng::ILogSink {
public:
    void Write(eng::LogLevel, const std::string&) override {}
};

// Sends the log of this process to a NullLogSink, the first time only.
inline void SilenceLog() {
    static const bool silenced = [] {
        eng::SetLogSink(std::make_shared<NullLogSink>());
        return true;
    }();
    (void)silenced;
}

}  // namespace forge::fuzz
