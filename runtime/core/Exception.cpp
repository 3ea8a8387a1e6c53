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
    std::string text = ExceptionText(*this);
    if (std::string trace = ExceptionTrace(*this); !trace.empty()) text += "\n" + trace;
    return text;
}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
    : Exception(message + " (Parameter '" + paramName + "')"), paramName_(paramName) {}

namespace {

// Calls `use` with the inner failure of `e` when it has one: the std::exception, or null for a failure of
// another kind.
template <class F>
void WithInner(const Exception& e, F&& use) {
    if (!e.InnerException()) return;
    try {
        std::rethrow_exception(e.InnerException());
    } catch (const std::exception& inner) {
        use(&inner);
    } catch (...) {
        use(nullptr);
    }
}

}  // namespace

std::string ExceptionText(const std::exception& e) {
    if (auto* fe = dynamic_cast<const Exception*>(&e)) {
        std::string text = fe->TypeName();
        text += ": ";
        text += fe->Message();
        if (!fe->Where().empty()) text += " (" + fe->Where() + ")";
        // The cause after the failure, as a .NET exception prints its inner exception.
        WithInner(*fe, [&](const std::exception* inner) {
            text += " ---> ";
            text += inner ? ExceptionText(*inner) : std::string("unknown exception");
        });
        return text;
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
    std::string text = status == 0 && name ? name.get() : typeid(e).name();
    text += ": ";
    text += e.what();
    return text;
}

std::string ExceptionTrace(const std::exception& e) {
    auto* fe = dynamic_cast<const Exception*>(&e);
    if (!fe) return {};
    std::string trace;
    WithInner(*fe, [&](const std::exception* inner) {
        if (inner) trace = ExceptionTrace(*inner);
        if (!trace.empty()) trace += '\n';
        trace += "   --- End of inner exception stack trace ---";
    });
    std::string own = fe->StackTrace();
    if (!own.empty() && own.back() == '\n') own.pop_back();
    if (!own.empty()) {
        if (!trace.empty()) trace += '\n';
        trace += own;
    }
    return trace;
}

}  // namespace forge
