#include "runtime/core/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace forge {
namespace {

std::string CaptureStackTrace() {
    void* frames[48];
    int count = backtrace(frames, 48);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols) return {};
    std::string out;
    // Skip the capture itself and the exception constructor.
    for (int i = 2; i < count; ++i) {
        std::string line = symbols.get()[i];
        // "binary(mangled+0x12) [0x...]": demangle the function name where there is one.
        auto open = line.find('(');
        auto plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && name) line = name.get();
        }
        out += "   at ";
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

Exception::Exception(const std::string& message) : std::runtime_error(message), stackTrace_(CaptureStackTrace()) {}

std::string Exception::ToString() const {
    std::string text = TypeName();
    text += ": ";
    text += what();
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
