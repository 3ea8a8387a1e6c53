#pragma once
// Display of the economy's huge numbers: at most three significant digits and a unit symbol from
// TbNumberUnit, one symbol per power of `g` (callers pass 1000).

#include <cstdint>
#include <string>

namespace forge {

class NumberUnitConversion {
public:
    // Up to `g`: the nearest whole number (ties to even). Above: the value divided down below `g`, cut to
    // three significant digits, and the unit symbol. Infinity prints as "∞" (negative: "-∞"), NaN as "-".
    static std::string ToUnit(double value, int32_t g);
    // Keeps `maxNumCount` significant digits counted from the integer part (ties to even).
    static double CutOffDecimal(double value, int32_t maxNumCount);
    // The symbol for `units` steps of g: row units - 1 of TbNumberUnit, or empty past the table.
    static std::string GetUnit(int32_t units);
    // `value` cut to `mi` decimals toward zero (through a saturating 32-bit integer).
    static double KeepDecimalPlace(double value, int32_t mi);
};

}  // namespace forge
