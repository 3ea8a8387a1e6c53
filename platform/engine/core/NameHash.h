#pragma once
// Stable 32-bit ids of names (animator parameters, material properties), the same in every run.

#include <cstdint>
#include <string>
#include <string_view>

namespace forge::eng {

constexpr int32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Remembers the name of a hash so that records and dumps can show names again.
int32_t RememberName(std::string_view name);
// The remembered name of a hash, or "#<hash>".
std::string NameOfHash(int32_t hash);

}  // namespace forge::eng
