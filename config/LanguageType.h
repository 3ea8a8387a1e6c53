#pragma once
// The languages of the game's texts. Any other value (0 included) reads the English column.

#include <cstdint>

namespace forge {

enum class LanguageType : std::int32_t {
    ChineseSimplified = 1,
    English = 2,
    ChineseTraditional = 3,
    German = 4,
    Spanish = 5,
    French = 6,
    Indonesian = 7,
    Italian = 8,
    Japanese = 9,
    Korean = 10,
    Portuguese = 11,
    Russian = 12,
    Thai = 13,
    Turkish = 14,
    Vietnamese = 15,
};

}  // namespace forge
