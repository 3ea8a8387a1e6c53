#include "game/model/NumberUnitConversion.h"

#include <cmath>

#include "game/model/GameTables.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"

namespace forge {

std::string NumberUnitConversion::ToUnit(double value, int32_t g) {
    // Dividing infinity never brings it below g, and NaN has no digits: both get a sign of their own.
    if (std::isnan(value)) return "-";
    if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
    if (value <= g) return CsFormat("{0}", RoundHalfToEven(value));
    int32_t n = 0;
    while (value >= g) {
        ++n;
        value /= g;
    }
    value = CutOffDecimal(value, 3);
    return CsFormat("{0}", value) + GetUnit(n);
}

namespace {

// The characters before the point of `value` written in its shortest round-trip form.
int32_t LeadingLength(double value) {
    // From 1 up to 1e15 that form is positional and its whole part has exactly the digits of the value's
    // whole part (the powers of ten are exact doubles, and no other double is written as one), so they are
    // counted without writing the text, as every money label asks.
    if (value >= 1.0 && value < 1e15) {
        int32_t digits = 1;
        for (double p = 10.0; value >= p; p *= 10.0) ++digits;
        return digits;
    }
    std::string text = CsFormat("{0}", value);
    size_t point = text.find('.');
    return static_cast<int32_t>(point == std::string::npos ? text.size() : point);
}

}  // namespace

double NumberUnitConversion::CutOffDecimal(double value, int32_t maxNumCount) {
    int32_t digits = LeadingLength(value);
    double p = std::pow(10.0, static_cast<double>(maxNumCount - digits));
    return RoundHalfToEven(p * value) / p;
}

std::string NumberUnitConversion::GetUnit(int32_t units) {
    const TbNumberUnit& table = GameTables().TbNumberUnit;
    if (units <= 0 || static_cast<size_t>(units) > table.DataList().size()) return "";
    const DocNumberUnit* row = table.GetOrDefault(units - 1);
    return row ? row->Symbol : "";
}

double NumberUnitConversion::KeepDecimalPlace(double value, int32_t mi) {
    double scale = std::pow(10.0, static_cast<double>(mi));
    return static_cast<double>(SaturateCast<int32_t>(scale * value)) / scale;
}

}  // namespace forge
