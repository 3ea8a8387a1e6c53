#pragma once
// The key under which an asset container records one asset load: the owner on whose behalf it is held and
// the asset's address, compared by value (addresses exactly, case-sensitively).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace forge {

struct HandleKey {
    int64_t Item1 = 0;  // the owner's id, normally the owning entity's Id
    std::string Item2;  // the address

    bool operator==(const HandleKey&) const = default;
};

struct HandleKeyHash {
    size_t operator()(const HandleKey& k) const noexcept {
        const size_t a = std::hash<int64_t>()(k.Item1);
        const size_t b = std::hash<std::string>()(k.Item2);
        return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
    }
};

}  // namespace forge
