#pragma once
// Named layers. A node's layer is a small index; names are given indices in the order they are first used
// ("Default" is 0), so content and code refer to layers by name only.

#include <cstdint>
#include <string>
#include <string_view>

namespace forge::eng {

constexpr int kMaxLayers = 32;

// The index of a layer name, giving the name the next free index the first time it is seen. Throws
// std::length_error when more than kMaxLayers names are used.
int NameToLayer(std::string_view name);
// The name of a layer index ("" when no name has that index).
const std::string& LayerToName(int layer);
// The bit mask of one or more layer names, for casts that filter by layer.
uint32_t LayerMask(std::string_view name);

}  // namespace forge::eng
