/*
 * Checks the conversion of values to text and of floating-point numbers to integers against fixed
 * expected results. A table drives single values through CsToString; further tests cover composite
 * format strings, appending to existing text and the errors for malformed input. The numeric tests
 * cover saturating casts and rounding to even, including NaN, infinities and values just outside a
 * type's range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/core/Exception.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"

namespace forge {
namespace {

// The C++ type of the literal that initialises value matters as much as its number: it decides the
// hex width and whether float or double digits are printed.
struct Case {
    FormatArg value;
    const char* spec;
    const char* expected;
};

TEST(CsFormat, ValuesFollowTheInvariantRules) {
    const double inf = std::numeric_limits<double>::infinity();
    // Hex width follows the type: -1 as int gives FFFFFFFF, as int8_t FF. F and N take a double to
    // 15 significant digits before rounding to the asked decimals, so 1.005, stored slightly below
    // that value, still gives 1.01, and 999999999999999.9 becomes 1,000,000,000,000,000.0 under
    // N1. A negative that rounds to zero loses its sign (-0.04 with F1 is 0.0), while -0.0 without
    // a specifier keeps it. Bools, strings and infinities ignore the specifier.
    const std::vector<Case> cases = {
        // integers of every width
        {0, "", "0"},
        {-42, "", "-42"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "", "18446744073709551615"},
        {std::uint8_t{200}, "", "200"},
        {7, "D2", "07"},
        {-7, "D3", "-007"},
        {123, "D2", "123"},
        {255, "X2", "FF"},
        {std::uint8_t{10}, "x2", "0a"},
        {-1, "X", "FFFFFFFF"},
        {std::int8_t{-1}, "X", "FF"},
        {std::int16_t{-2}, "x", "fffe"},
        {1234567, "N0", "1,234,567"},
        {-1234, "N", "-1,234.00"},
        {5, "F1", "5.0"},
        // double: shortest round trip, positional between 1E-04 and 17 digits
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {-60.0, "", "-60"},
        {1e15, "", "1000000000000000"},
        {1e17, "", "1E+17"},
        {123456789012345680.0, "", "1.2345678901234568E+17"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1.5e-300, "", "1.5E-300"},
        {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
        {-0.0, "", "-0"},
        {std::nan(""), "", "NaN"},
        {inf, "", "Infinity"},
        {-inf, "F2", "-Infinity"},
        {2.5e-5, "g", "2.5e-05"},
        // float prints as float, not as the double it widens to
        {0.1f, "", "0.1"},
        {1.0f / 3.0f, "", "0.33333334"},
        {16777216.0f, "", "16777216"},
        {3.4028235e38f, "", "3.4028235E+38"},
        // F and N: half away from zero on the decimal digits
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.01"},
        {2.675, "F2", "2.68"},
        {9.96, "F1", "10.0"},
        {0.04, "F1", "0.0"},
        {-0.04, "F1", "0.0"},
        {3.14159, "F", "3.14"},
        {1234.5, "N0", "1,235"},
        {999999.5, "N0", "1,000,000"},
        {0.1f, "F10", "0.1000000000"},
        {1.5, "f3", "1.500"},
        // the longest digit strings of each kind, signs and separators included
        {std::numeric_limits<std::uint64_t>::max(), "N0", "18,446,744,073,709,551,615"},
        {std::numeric_limits<std::int64_t>::min(), "F1", "-9223372036854775808.0"},
        {std::numeric_limits<std::int64_t>::min(), "D20", "-09223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "X", "FFFFFFFFFFFFFFFF"},
        {std::numeric_limits<std::int64_t>::min(), "x", "8000000000000000"},
        {-(0.1 + 0.2), "", "-0.30000000000000004"},
        {-std::numeric_limits<double>::max(), "", "-1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "", "5E-324"},
        {-std::numeric_limits<float>::max(), "", "-3.4028235E+38"},
        {999999999999999.9, "N1", "1,000,000,000,000,000.0"},
        {0.000123456789012345678, "F20", "0.00012345678901234600"},
        // the rest
        {true, "", "True"},
        {false, "D2", "False"},
        {"text", "F2", "text"},
        {'c', "", "c"},
    };
    for (const Case& c : cases) {
        // The expectation is not fatal, so one wrong row does not hide the others; the message
        // names the specifier because many rows share similar values.
        EXPECT_EQ(CsToString(c.value, c.spec), c.expected) << "spec '" << c.spec << "', expected " << c.expected;
    }
}

// With no EnumName overload for it, this enum is printed as its underlying number, 3.
enum class Plain { A = 3 };
enum class Named { Gold };
// An overload beside the enum is enough for the formatter to print the name instead of the number.
std::string_view EnumName(Named) { return "Gold"; }
// A class type is formatted through its ToString member.
struct Printable {
    std::string ToString() const { return "printable"; }
};

TEST(CsFormat, CompositeFormatsFillPadAndEscape) {
    EXPECT_EQ(CsFormat("{0}:{1:D2}:{2:D2}", 3, 5, 9), "3:05:09");
    EXPECT_EQ(CsFormat("{1}{0}{1}", "a", "b"), "bab");
    // A positive width pads on the left, a negative one on the right. Width is a minimum, so
    // "long" is not cut down to 2.
    EXPECT_EQ(CsFormat("[{0,5}][{0,-5}][{1,2}]", 42, "long"), "[   42][42   ][long]");
    // The text is two characters but six bytes in UTF-8; counting bytes would add no padding at
    // all.
    EXPECT_EQ(CsFormat("[{0,4}]", "金币"), "[  金币]") << "padding counts characters";
    // Read from the left: {{ gives a brace, {0} gives 1, }} gives a brace, then the space and the
    // two escaped braces.
    EXPECT_EQ(CsFormat("{{{0}}} }}{{", 1), "{1} }{");
    // Spaces are accepted between the index and the comma, though a space before the index is
    // refused below. The result already fills the width of 3.
    EXPECT_EQ(CsFormat("{0 ,3:F1}", 1.25), "1.3");
    EXPECT_EQ(CsFormat("{0}\n{1}", "msg", "trace"), "msg\ntrace");
    EXPECT_EQ(CsFormat("{0} {1} {2}", Plain::A, Named::Gold, Printable{}), "3 Gold printable");
    EXPECT_EQ(CsFormat("no arguments {{}}"), "no arguments {}");

    // Most of these are broken syntax, but {1} is well formed and fails because only argument 0 is
    // supplied.
    for (const char* bad : {"{", "}", "{0", "{a}", "{ 0}", "{1}", "{0,}", "{0:D2", "x{0}}"}) {
        EXPECT_THROW(CsFormat(bad, 1), FormatException) << bad;
    }
    // D and X apply to integers only, so a finite double refuses them. The others are an unknown
    // letter, a precision that is too large and a number without a letter.
    for (const char* badSpec : {"D2", "X", "Q", "F100", "2"}) {
        EXPECT_THROW(CsToString(1.5, badSpec), FormatException) << badSpec;
    }
}

TEST(CsFormat, AppendToWritesAfterTheTextThere) {
    std::string out = "gold: ";
    FormatArg(1234.5).AppendTo(out, "N1");
    FormatArg(-0.5f).AppendTo(out, "");
    EXPECT_EQ(out, "gold: 1,234.5-0.5");
    EXPECT_THROW(FormatArg(7).AppendTo(out, "Q"), FormatException);
    // The general format is accepted without digits, as the "g" row in the table shows, but not
    // with a precision.
    EXPECT_THROW(FormatArg(1.5).AppendTo(out, "G3"), FormatException);
    EXPECT_EQ(out, "gold: 1,234.5-0.5") << "a bad specifier writes nothing";
    // A value that is no number prints as such whatever the specifier.
    FormatArg(std::nan("")).AppendTo(out, "X");
    EXPECT_EQ(out, "gold: 1,234.5-0.5NaN");
}

TEST(Numeric, SaturateCastDefinesEveryInput) {
    const double inf = std::numeric_limits<double>::infinity();
    struct IntCase {
        double in;
        int expected;
    };
    // In-range values are cut toward zero, NaN becomes 0, and the rest clamp to the nearest limit.
    // A plain static_cast would be undefined for the out-of-range rows. 2147483647.9 still
    // truncates into range, while 2147483648.0 is the first value to clamp.
    for (IntCase c : std::vector<IntCase>{{2.9, 2},
                                          {-2.9, -2},
                                          {std::nan(""), 0},
                                          {inf, std::numeric_limits<int>::max()},
                                          {-inf, std::numeric_limits<int>::min()},
                                          {2147483647.9, 2147483647},
                                          {2147483648.0, 2147483647},
                                          {-2147483648.9, -2147483648},
                                          {1e300, 2147483647}}) {
        EXPECT_EQ(SaturateCast<int>(c.in), c.expected) << c.in;
    }
    // The int64_t maximum is about 9.22e18, so 9.3e18 clamps, while 9.2e18 below fits and converts
    // exactly.
    EXPECT_EQ(SaturateCast<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturateCast<std::int64_t>(-9.3e18f), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(SaturateCast<std::int64_t>(9.2e18), 9200000000000000000);
    // A negative input clamps to 0 for unsigned targets instead of wrapping around.
    EXPECT_EQ(SaturateCast<std::uint32_t>(-1.0), 0u);
    EXPECT_EQ(SaturateCast<std::uint64_t>(1.9e19), std::numeric_limits<std::uint64_t>::max());
    // 255.9 reaches 255 by truncation and 256 reaches it by clamping, so both sides of the limit
    // are covered.
    EXPECT_EQ(SaturateCast<std::uint8_t>(255.9f), 255);
    EXPECT_EQ(SaturateCast<std::uint8_t>(256.0f), 255);
}

TEST(Numeric, RoundHalfToEven) {
    struct RoundCase {
        double in, expected;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3.
    // EXPECT_EQ compares with ==, which treats -0.0 and 0.0 as equal.
    for (RoundCase c : std::vector<RoundCase>{
             {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {-0.4, -0.0}}) {
        EXPECT_EQ(RoundHalfToEven(c.in), c.expected) << c.in;
    }
    EXPECT_EQ(RoundHalfToEven(2.5f), 2.0f);
    // Rounding runs before the cast, and the tie goes down to the even 180; rounding half away
    // from zero would give 181.
    EXPECT_EQ(SaturateCast<int>(RoundHalfToEven(180.5)), 180);
}

}  // namespace
}  // namespace forge
