#pragma once
// The log of a fuzz run: the readers log each input they refuse, and the inputs are bad on purpose.

#include <string>

#include "platform/engine/log/EngineLog.h"

namespace forge::fuzz {

class NullLogSink final : public eng::ILogSink {
public:
    void Write(eng::LogLevel, const std::string&) override {}
};

}  // namespace forge::fuzz
