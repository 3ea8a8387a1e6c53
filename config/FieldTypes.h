#pragma once
// Short names for the field types of the record lists (macro arguments cannot hold commas).

#include <cstdint>
#include <string>
#include <vector>

#include "config/FloatVectors.h"
#include "config/IntFloatMap.h"

namespace forge {

using IntList = std::vector<std::int32_t>;
using StringList = std::vector<std::string>;
using Float3List = std::vector<float3>;

}  // namespace forge
