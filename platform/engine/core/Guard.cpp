/*
 * Turns caught exceptions into engine log lines through one formatter shared by the whole process;
 * while that formatter is empty, the text is the exception's own what().
 */
#include "platform/engine/core/Guard.h"

#include "platform/engine/log/EngineLog.h"

namespace forge::eng {
namespace {

ExceptionFormatter& Formatter() {
    static ExceptionFormatter formatter;
    return formatter;
}

}  // namespace

void SetExceptionFormatter(ExceptionFormatter formatter) { Formatter() = std::move(formatter); }

std::string FormatException(const std::exception& e) { return Formatter() ? Formatter()(e) : e.what(); }

void LogCaughtException(const std::exception& e) { EngineLogError(FormatException(e)); }

void LogCaughtUnknown() { EngineLogError("unknown exception"); }

void Guarded(const std::function<void()>& f) { GuardedCall(f); }

}  // namespace forge::eng
