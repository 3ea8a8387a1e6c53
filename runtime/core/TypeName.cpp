/*
 * Turns a type_info into readable text: one function demangles through the C++ ABI, the other
 * trims that result to its last top-level name.
 */
#include "runtime/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace forge {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must go back through free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledTypeName(type);
    // Cut after the last "::" that is not inside template brackets.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "forge::Box<forge::Item>" cut becomes 7; the inner "::" is at depth 1 and is
            // passed over.
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}

}  // namespace forge
