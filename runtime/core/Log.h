#pragma once
// Diagnostics. Everything goes through the static facade Log, which forwards to the Logger singleton. The
// logger drops trace, debug and info messages at a fixed threshold, adds a stack trace to errors and hands
// the finished text to its writer (an ILog; the game's writer is EngineLogger, the engine's log).

#include <exception>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "runtime/core/Singleton.h"
#include "runtime/util/CsFormat.h"

namespace forge {

using LogArgs = std::span<const FormatArg>;

// A writer of log texts. The forms with arguments fill a composite format ("{0}") first; Logger itself only
// ever calls the single-text forms.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void Trace(const std::string& message) = 0;
    virtual void Warning(const std::string& message) = 0;
    virtual void Info(const std::string& message) = 0;
    virtual void Debug(const std::string& message) = 0;
    virtual void Error(const std::string& message) = 0;
    virtual void Trace(const std::string& message, LogArgs args) = 0;
    virtual void Warning(const std::string& message, LogArgs args) = 0;
    virtual void Info(const std::string& message, LogArgs args) = 0;
    virtual void Debug(const std::string& message, LogArgs args) = 0;
    virtual void Error(const std::string& message, LogArgs args) = 0;
};

// Writes to the engine's log: trace, info and debug as plain entries, warnings and errors as such.
class EngineLogger final : public ILog {
public:
    void Trace(const std::string& message) override;
    void Warning(const std::string& message) override;
    void Info(const std::string& message) override;
    void Debug(const std::string& message) override;
    void Error(const std::string& message) override;
    void Trace(const std::string& message, LogArgs args) override;
    void Warning(const std::string& message, LogArgs args) override;
    void Info(const std::string& message, LogArgs args) override;
    void Debug(const std::string& message, LogArgs args) override;
    void Error(const std::string& message, LogArgs args) override;
    // The engine's exception entry.
    void Error(const std::exception& e);
};

class Logger final : public Singleton<Logger> {
public:
    static constexpr int TraceLevel = 1;
    static constexpr int DebugLevel = 2;
    static constexpr int InfoLevel = 3;
    static constexpr int WarningLevel = 4;

    // The writer; set once by the entry object before anything logs.
    void ILog(std::shared_ptr<forge::ILog> writer) { iLog_ = std::move(writer); }

    void Trace(const std::string& msg);
    void TraceInfo(const std::string& msg);
    void Debug(const std::string& msg);
    void Info(const std::string& msg);
    void Warning(const std::string& msg);
    // The text, a line break and the stack of the caller.
    void Error(const std::string& msg);
    // The exception's whole message on one line, then its stack traces and its recorded "StackTrace" entry
    // (if any).
    void Error(const std::exception& e);
    void Console(const std::string& message);

    // With a composite format and its arguments. Dropped levels return before formatting.
    void Trace(const std::string& message, std::initializer_list<FormatArg> args);
    void Debug(const std::string& message, std::initializer_list<FormatArg> args);
    void Info(const std::string& message, std::initializer_list<FormatArg> args);
    void Warning(const std::string& message, std::initializer_list<FormatArg> args);
    // The formatted text, a line break and the stack of the caller.
    void Error(const std::string& message, std::initializer_list<FormatArg> args);
    void Console(const std::string& message, std::initializer_list<FormatArg> args);

private:
    static bool CheckLogLevel(int level) { return level > InfoLevel; }
    forge::ILog& Writer();

    std::shared_ptr<forge::ILog> iLog_;
};

// The facade every caller uses. With no Logger registered (or no writer set) the texts go to the engine's
// log directly, so a warning or an error is never lost.
class Log {
public:
    static void Trace(const std::string& msg);
    static void Debug(const std::string& msg);
    static void Info(const std::string& msg);
    static void TraceInfo(const std::string& msg);
    static void Warning(const std::string& msg);
    static void Error(const std::string& msg);
    static void Error(const std::exception& e);
    // A failure caught as an exception_ptr (the form the task machinery reports).
    static void Error(const std::exception_ptr& e);
    static void Console(const std::string& message);
};

}  // namespace forge
