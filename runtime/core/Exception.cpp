#include "runtime/core/Exception.h"

#include "runtime/core/StackTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace forge {

// The trace starts at the throw point: the constructors of the exception classes are left out.
Exception::Exception(const std::string& message)
    : std::runtime_error(message), stackTrace_(StackTraceText(0, {"Exception::"})) {}

Exception::Exception(const std::string& message, std::exception_ptr inner) : Exception(message) {
    inner_ = std::move(inner);
}

std::string Exception::ToString() const {
    std::string text = TypeName();
    text += ": ";
    text += what();
    if (inner_) {
        // The cause first, as a .NET exception prints its inner exception.
        std::string innerText;
        try {
            std::rethrow_exception(inner_);
        } catch (const std::exception& e) {
            innerText = ExceptionText(e);
        } catch (...) {
            innerText = "unknown exception";
        }
        text += " ---> ";
        text += innerText;
        text += "\n   --- End of inner exception stack trace ---";
    }
    if (!stackTrace_.empty()) {
        text += '\n';
        text += stackTrace_;
        if (text.back() == '\n') text.pop_back();
    }
    return text;
}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
    : Exception(message + " (Parameter '" + paramName + "')"), paramName_(paramName) {}

std::string ExceptionText(const std::exception& e) {
    if (auto* fe = dynamic_cast<const Exception*>(&e)) return fe->ToString();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
    std::string text = status == 0 && name ? name.get() : typeid(e).name();
    text += ": ";
    text += e.what();
    return text;
}

}  // namespace forge
