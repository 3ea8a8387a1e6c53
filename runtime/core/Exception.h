#pragma once
// The game's exception types. Misuse of the runtime throws one of these with a fixed message; handler
// boundaries catch them and log them with Log.Error. Each exception records where it was thrown, so the log
// shows the origin of a failure that travelled through several awaits. A text for people always puts the
// whole message first, on one line, and any stack trace after it.

#include <exception>
#include <map>
#include <stdexcept>
#include <string>

namespace forge {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    // With the failure that caused this one, printed before this exception's own trace.
    Exception(const std::string& message, std::exception_ptr inner);
    ~Exception() override = default;

    // The full class name as a log shows it ("System.Exception").
    virtual const char* TypeName() const { return "System.Exception"; }

    // Extra data attached to the exception; Log.Error prints an entry "StackTrace" after the exception's
    // own trace.
    std::map<std::string, std::string>& Data() { return data_; }
    const std::map<std::string, std::string>& Data() const { return data_; }

    // Where the exception was constructed, one frame per line (may be empty when unavailable).
    const std::string& StackTrace() const { return stackTrace_; }

    // The failure that caused this one, or null.
    const std::exception_ptr& InnerException() const { return inner_; }

    // Where in outside data the failure lies ("table file tbworld.bytes, row index 3, field Name"), set by the
    // reader of that data as the exception passes through it; empty when unknown. Shown after the message.
    const std::string& Where() const { return where_; }
    void SetWhere(std::string where) { where_ = std::move(where); }

    // The message as a person reads it: what() by default; a type whose what() is fixed empty says here
    // what went wrong.
    virtual std::string Message() const { return what(); }

    // ExceptionText, a line break, then the stack traces: the inner failure's, "   --- End of inner
    // exception stack trace ---", then the one of this throw point.
    std::string ToString() const;

private:
    std::map<std::string, std::string> data_;
    std::string stackTrace_;
    std::exception_ptr inner_;
    std::string where_;
};

#define FORGE_EXCEPTION_TYPE(Name, FullName)                                   \
    class Name : public ::forge::Exception {                                  \
    public:                                                                   \
        using ::forge::Exception::Exception;                                  \
        const char* TypeName() const override { return FullName; }            \
    }

FORGE_EXCEPTION_TYPE(InvalidOperationException, "System.InvalidOperationException");
FORGE_EXCEPTION_TYPE(NotSupportedException, "System.NotSupportedException");
FORGE_EXCEPTION_TYPE(ArgumentException, "System.ArgumentException");
FORGE_EXCEPTION_TYPE(ArgumentNullException, "System.ArgumentNullException");
FORGE_EXCEPTION_TYPE(KeyNotFoundException, "System.Collections.Generic.KeyNotFoundException");
FORGE_EXCEPTION_TYPE(IOException, "System.IO.IOException");
FORGE_EXCEPTION_TYPE(FormatException, "System.FormatException");

// An argument outside its allowed range; the message reads "<message> (Parameter '<paramName>')".
class ArgumentOutOfRangeException : public Exception {
public:
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message);
    const char* TypeName() const override { return "System.ArgumentOutOfRangeException"; }
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// The whole message of any exception, with no stack trace, to be shown alone or within a sentence:
// "<TypeName>: <message> (<where>)", followed by " ---> " and the inner failure's text when there is one.
// Other exceptions give their demangled type and what().
std::string ExceptionText(const std::exception& e);
// The stack traces an exception carries (its own and its inner failures'), one frame per line; empty for
// exceptions that are not forge's.
std::string ExceptionTrace(const std::exception& e);

}  // namespace forge
