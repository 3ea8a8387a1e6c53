/*
 * Captures the call stack as readable lines and cuts a logged text into message and trace.
 * StackTraceText writes the "   at " prefix that SplitStackTrace looks for, so the two must change
 * together.
 */
#include "runtime/core/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace forge {
namespace {

// "binary(mangled+0x12) [0x...]" becomes the demangled function name where there is one.
std::string FrameText(const char* symbol, bool& named) {
    std::string line = symbol;
    named = false;
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // In "app(_Z3foov+0x12) [0x40]" the part between "(" and "+" becomes "foo()". In "app(+0x12)
    // [0x40]" that part is empty, so the whole line is kept and named stays false.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
        std::string mangled = line.substr(open + 1, plus - open - 1);
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
        // A C function such as main has no mangled name; demangling fails and the name is used as
        // it is.
        line = status == 0 && name ? std::string(name.get()) : mangled;
        named = true;
    }
    return line;
}

}  // namespace

std::string StackTraceText(int skipFrames, std::initializer_list<std::string_view> skipNames) {
    void* frames[64];
    int count = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols) return {};
    std::string out;
    bool leading = true;
    for (int i = 1 + skipFrames; i < count; ++i) {
        bool named = false;
        std::string line = FrameText(symbols.get()[i], named);
        if (leading && named) {
            bool skip = false;
            // Only the part before the parameters is compared, so a function that merely takes a
            // logger type is kept.
            std::string_view name = std::string_view(line).substr(0, line.find('('));
            for (std::string_view p : skipNames) {
                if (name.find(p) != std::string_view::npos) skip = true;
            }
            if (skip) continue;
        }
        // After the first kept frame nothing more is skipped, so a logger frame deeper in the
        // stack still shows.
        leading = false;
        out += "   at ";
        out += line;
        out += '\n';
    }
    return out;
}

MessageAndTrace SplitStackTrace(std::string_view text) {
    MessageAndTrace out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.starts_with("   at ") || line.starts_with("   --- ")) {
            out.trace = std::string(text.substr(start));
            break;
        }
        // The message "a\r\n\r\nb" becomes "a b": the carriage returns go and the empty line adds
        // no space.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            if (!out.message.empty()) out.message += ' ';
            out.message += line;
        }
        start = end + 1;
    }
    while (!out.trace.empty() && out.trace.back() == '\n') out.trace.pop_back();
    return out;
}

}  // namespace forge
