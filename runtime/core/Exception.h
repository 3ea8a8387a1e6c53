#pragma once
// The game's exception types. Misuse of the runtime throws one of these with a fixed message; handler
// boundaries catch them and log them with Log.Error. Each exception records where it was thrown, so the log
// shows the origin of a failure that travelled through several awaits.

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

    // Extra data attached to the exception; Log.Error prints an entry "StackTrace" before the exception.
    std::map<std::string, std::string>& Data() { return data_; }
    const std::map<std::string, std::string>& Data() const { return data_; }

    // Where the exception was constructed, one frame per line (may be empty when unavailable).
    const std::string& StackTrace() const { return stackTrace_; }

    // The failure that caused this one, or null.
    const std::exception_ptr& InnerException() const { return inner_; }

    // "<TypeName>: <message>" followed by the stack trace of the throw point.
    std::string ToString() const;

private:
    std::map<std::string, std::string> data_;
    std::string stackTrace_;
    std::exception_ptr inner_;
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

// Full text of any exception: forge exceptions give ToString(), others their what().
std::string ExceptionText(const std::exception& e);

}  // namespace forge
