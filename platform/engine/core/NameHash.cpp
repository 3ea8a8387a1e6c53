/*
 * Keeps a process-wide table from hash to name; the first name remembered for a hash stays,
 * because try_emplace leaves an existing entry alone.
 */
#include "platform/engine/core/NameHash.h"

#include <map>

namespace forge::eng {
namespace {

std::map<int32_t, std::string>& HashNames() {
    static std::map<int32_t, std::string> names;
    return names;
}

}  // namespace

int32_t RememberName(std::string_view name) {
    const int32_t h = NameHash(name);
    HashNames().try_emplace(h, name);
    return h;
}

std::string NameOfHash(int32_t hash) {
    auto it = HashNames().find(hash);
    return it != HashNames().end() ? it->second : "#" + std::to_string(hash);
}

}  // namespace forge::eng
