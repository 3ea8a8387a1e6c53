#include "game/model/NumberUnitConversion.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "game/model/GameTables.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"

namespace forge {

namespace {

// The digits ToUnit wrote for one value and step, and how many steps it divided by.
struct WrittenNumber {
    uint64_t bits = 0;
    int32_t g = 0;
    bool used = false;
    int32_t steps = 0;
    std::string digits;
};

// The labels ask for the same few values again and again (a money change refreshes every table's panel,
// and each refresh writes the same income and cost), and writing a double is the costly part. The digits
// depend on nothing but the value and the step, so they are kept by the value's bits; the unit symbol is
// still read from the table on every call.
constexpr size_t kWrittenSlots = 64;  // the top six bits of the mixed value pick one

// One value has one place whatever the step, so a value asked with another step replaces it.
WrittenNumber& WrittenSlot(uint64_t bits) {
    thread_local WrittenNumber slots[kWrittenSlots];
    return slots[(bits * 0x9E3779B97F4A7C15ull) >> 58];
}

}  // namespace

std::string NumberUnitConversion::ToUnit(double value, int32_t g) {
    // Dividing infinity never brings it below g, and NaN has no digits: both get a sign of their own.
    if (std::isnan(value)) return "-";
    if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    WrittenNumber& slot = WrittenSlot(bits);
    if (!slot.used || slot.bits != bits || slot.g != g) {
        int32_t n = 0;
        std::string digits;
        if (value <= g) {
            digits = CsFormat("{0}", RoundHalfToEven(value));
        } else {
            while (value >= g) {
                ++n;
                value /= g;
            }
            digits = CsFormat("{0}", CutOffDecimal(value, 3));
        }
        slot.digits = std::move(digits);
        slot.steps = n;
        slot.bits = bits;
        slot.g = g;
        slot.used = true;
    }
    if (slot.steps == 0) return slot.digits;
    return slot.digits + GetUnit(slot.steps);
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
