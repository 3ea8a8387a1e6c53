/*
 * Turns log calls into finished texts for the engine's log. A facade call gets its logger from
 * Target, the logger checks the level and then gets its ILog from Writer, and the forms with
 * arguments format only after that check. Target and Writer each have a static fallback, so a call
 * made before set-up or after shutdown still ends in the engine's log. Errors and console texts
 * skip the level check.
 */
#include "runtime/core/Log.h"

#include "platform/engine/log/EngineLog.h"
#include "runtime/core/Exception.h"
#include "runtime/core/StackTrace.h"

namespace forge {
namespace {

// The frames of the facade and of the logger itself are left out of an error's trace.
std::string CallerStackTrace() {
    std::string trace = StackTraceText(1, {"forge::Log::", "forge::Logger::"});
    if (!trace.empty() && trace.back() == '\n') trace.pop_back();
    return trace;
}

// The whole message first, on its line, then every trace: the exception's own and a recorded one.
std::string FullText(const std::exception& e) {
    std::string text = ExceptionText(e);
    std::string trace = ExceptionTrace(e);
    if (auto* fe = dynamic_cast<const Exception*>(&e)) {
        auto it = fe->Data().find("StackTrace");
        // The line break goes in only when the exception gave a trace of its own, so a recorded
        // trace standing alone gets no blank line before it.
        if (it != fe->Data().end() && !it->second.empty()) trace += (trace.empty() ? "" : "\n") + it->second;
    }
    if (!trace.empty()) text += "\n" + trace;
    return text;
}

}  // namespace

void EngineLogger::Trace(const std::string& message) {
    eng::EngineLog(eng::LogLevel::Plain, message);
}
void EngineLogger::Warning(const std::string& message) {
    eng::EngineLog(eng::LogLevel::Warning, message);
}
void EngineLogger::Info(const std::string& message) {
    eng::EngineLog(eng::LogLevel::Plain, message);
}
void EngineLogger::Debug(const std::string& message) {
    eng::EngineLog(eng::LogLevel::Plain, message);
}
void EngineLogger::Error(const std::string& message) {
    eng::EngineLog(eng::LogLevel::Error, message);
}
void EngineLogger::Error(const std::exception& e) {
    eng::EngineLog(eng::LogLevel::Error, FullText(e));
}
void EngineLogger::Trace(const std::string& message, LogArgs args) {
    Trace(CsFormatArgs(message, args));
}
void EngineLogger::Warning(const std::string& message, LogArgs args) {
    Warning(CsFormatArgs(message, args));
}
void EngineLogger::Info(const std::string& message, LogArgs args) {
    Info(CsFormatArgs(message, args));
}
void EngineLogger::Debug(const std::string& message, LogArgs args) {
    Debug(CsFormatArgs(message, args));
}
void EngineLogger::Error(const std::string& message, LogArgs args) {
    Error(CsFormatArgs(message, args));
}

// The reference may point into the object iLog_ holds, so callers use it at once and don't keep
// it: setting another writer can destroy the old one.
forge::ILog& Logger::Writer() {
    static EngineLogger fallback;
    return iLog_ ? *iLog_ : fallback;
}

void Logger::Trace(const std::string& msg) {
    // The threshold is InfoLevel, so this tests 1 > 3 and drops the text; WarningLevel gives 4 > 3
    // and passes.
    if (!CheckLogLevel(TraceLevel)) return;
    Writer().Trace(msg);
}

void Logger::TraceInfo(const std::string& msg) {
    if (!CheckLogLevel(TraceLevel)) return;
    Writer().Trace(msg);
}

void Logger::Debug(const std::string& msg) {
    if (!CheckLogLevel(DebugLevel)) return;
    Writer().Debug(msg);
}

void Logger::Info(const std::string& msg) {
    if (!CheckLogLevel(InfoLevel)) return;
    Writer().Info(msg);
}

void Logger::Warning(const std::string& msg) {
    if (!CheckLogLevel(WarningLevel)) return;
    Writer().Warning(msg);
}

void Logger::Error(const std::string& msg) {
    Writer().Error(msg + "\n" + CallerStackTrace());
}

void Logger::Error(const std::exception& e) {
    Writer().Error(FullText(e));
}

// Has no level check, so a console text reaches the writer's Debug although Logger::Debug would
// drop it.
void Logger::Console(const std::string& message) {
    Writer().Debug(message);
}

namespace {
// The view doesn't own the arguments. The list's array lives until the caller's full expression
// ends, which covers the formatting.
LogArgs Span(std::initializer_list<FormatArg> args) {
    return LogArgs(args.begin(), args.size());
}
}  // namespace

void Logger::Trace(const std::string& message, std::initializer_list<FormatArg> args) {
    if (!CheckLogLevel(TraceLevel)) return;
    Writer().Trace(CsFormatArgs(message, Span(args)));
}

void Logger::Debug(const std::string& message, std::initializer_list<FormatArg> args) {
    if (!CheckLogLevel(DebugLevel)) return;
    Writer().Debug(CsFormatArgs(message, Span(args)));
}

void Logger::Info(const std::string& message, std::initializer_list<FormatArg> args) {
    if (!CheckLogLevel(InfoLevel)) return;
    Writer().Info(CsFormatArgs(message, Span(args)));
}

void Logger::Warning(const std::string& message, std::initializer_list<FormatArg> args) {
    if (!CheckLogLevel(WarningLevel)) return;
    Writer().Warning(CsFormatArgs(message, Span(args)));
}

void Logger::Error(const std::string& message, std::initializer_list<FormatArg> args) {
    // The trace is added after the formatting, so braces in a function name are never read as
    // placeholders.
    Writer().Error(CsFormatArgs(message, Span(args)) + "\n" + CallerStackTrace());
}

void Logger::Console(const std::string& message, std::initializer_list<FormatArg> args) {
    Writer().Debug(CsFormatArgs(message, Span(args)));
}

namespace {

// Log calls made while no Logger is registered write straight to the engine's log through the same rules.
Logger& Target() {
    // Looked up on every call, because Instance is null before Register and again after Destroy.
    // The fallback is never registered and has no writer, so Writer gives it the EngineLogger.
    if (Logger* l = Logger::Instance()) return *l;
    static Logger fallback;
    return fallback;
}

}  // namespace

void Log::Trace(const std::string& msg) {
    Target().Trace(msg);
}
void Log::Debug(const std::string& msg) {
    Target().Debug(msg);
}
void Log::Info(const std::string& msg) {
    Target().Info(msg);
}
void Log::TraceInfo(const std::string& msg) {
    Target().TraceInfo(msg);
}
void Log::Warning(const std::string& msg) {
    Target().Warning(msg);
}
void Log::Error(const std::string& msg) {
    Target().Error(msg);
}
void Log::Error(const std::exception& e) {
    Target().Error(e);
}
void Log::Console(const std::string& message) {
    Target().Console(message);
}

// Rethrowing recovers the type of the stored exception. A null pointer returns first, since
// rethrowing it is undefined behaviour.
void Log::Error(const std::exception_ptr& e) {
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Target().Error(ex);
    } catch (...) {
        // An object of another type offers no message or trace to read, so the stack added here is
        // that of this call, not of the throw.
        Target().Error(std::string("unknown exception"));
    }
}

}  // namespace forge
