/*
 * Keeps one growing list of layer names in which a name's position is its index; entries are not
 * removed or reordered, so an index keeps its meaning.
 */
#include "platform/engine/core/Layers.h"

#include <stdexcept>
#include <vector>

namespace forge::eng {
namespace {

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
    auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // Index 31 is the last one, which keeps LayerMask's shift inside its 32 bits.
    if (names.size() >= kMaxLayers) throw std::length_error("too many layers: " + std::string(name));
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::string& LayerToName(int layer) {
    static const std::string none;
    const auto& names = LayerNames();
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : none;
}

uint32_t LayerMask(std::string_view name) { return 1u << NameToLayer(name); }

}  // namespace forge::eng
