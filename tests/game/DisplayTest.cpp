#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

using DisplayTest = test::GameTest;

TEST_F(DisplayTest, NumbersPrintThreeDigitsAndTheirUnit) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::string text;
    };
    // The fixture's units are K, M and B.
    std::vector<Case> cases = {
        {1.11111111111, "1"},
        {1.64234546356, "2"},
        {11.6252345234, "12"},
        {123.7253423423, "124"},
        {2.5, "2"},
        {3.5, "4"},
        {999, "999"},
        {999.6, "1000"},
        {1000, "1000"},
        {1000.4, "1K"},
        {1233.244556633, "1.23K"},
        {1238.8925234234234, "1.24K"},
        {11243.32423252, "11.2K"},
        {11276.678252342343, "11.3K"},
        {111435.14345346342, "111K"},
        {111987.75123414124, "112K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {2.5e9, "2.5B"},
        // Past the last unit the shortened number stands alone.
        {4.56e12, "4.56"},
        {1e300, "1000"},
        {-7.5, "-8"},
        {inf, "∞"},
        {-inf, "-∞"},
        {std::nan(""), "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberUnitConversion::ToUnit(c.value, 1000), c.text) << c.value;
    }
    EXPECT_EQ(NumberUnitConversion::GetUnit(0), "");
    EXPECT_EQ(NumberUnitConversion::GetUnit(3), "B");
    EXPECT_EQ(NumberUnitConversion::GetUnit(4), "");
    EXPECT_EQ(NumberUnitConversion::KeepDecimalPlace(12.349, 1), 12.3);
    EXPECT_EQ(NumberUnitConversion::KeepDecimalPlace(-1.25, 1), -1.2);
    EXPECT_EQ(NumberUnitConversion::KeepDecimalPlace(1e20, 1), 2147483647 / 10.0);
}

// The written digits are kept by value: many values asked in turn (more than are kept, so they share
// places), and one value with two steps, each print as their own.
TEST_F(DisplayTest, NumbersAskedInTurnKeepTheirOwnText) {
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < 1000; ++i) {
            ASSERT_EQ(NumberUnitConversion::ToUnit(i, 1000), std::to_string(i)) << i;
            ASSERT_EQ(NumberUnitConversion::ToUnit(1000.0 * i + 0.5, 1000), std::to_string(i) + "K") << i;
            ASSERT_EQ(NumberUnitConversion::ToUnit(1e6 * i + 1.0, 1000), std::to_string(i) + "M") << i;
        }
    }
    EXPECT_EQ(NumberUnitConversion::ToUnit(5000, 1000), "5K");
    EXPECT_EQ(NumberUnitConversion::ToUnit(5000, 10000), "5000");
    EXPECT_EQ(NumberUnitConversion::ToUnit(5000, 1000), "5K");
    EXPECT_EQ(NumberUnitConversion::ToUnit(0.0, 1000), "0");
    EXPECT_EQ(NumberUnitConversion::ToUnit(-0.0, 1000), CsFormat("{0}", -0.0));
}

// The cut counts the digits before the point without writing the number: it must agree with the written
// form on both sides of every power of ten, and outside the counted range.
TEST(NumberCutTest, DigitCountAgreesWithTheWrittenNumber) {
    std::vector<double> values = {0.5, 0.000001234, 1e15, 1.5e15, 1e20, -3.25, 0};
    for (double p = 1.0; p <= 1e15; p *= 10.0) {
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(p);
        values.push_back(std::nextafter(p, 1e300));
        values.push_back(p * 1.2345678);
    }
    for (double v : values) {
        std::string text = CsFormat("{0}", v);
        size_t point = text.find('.');
        int digits = static_cast<int>(point == std::string::npos ? text.size() : point);
        double scale = std::pow(10.0, static_cast<double>(3 - digits));
        EXPECT_EQ(NumberUnitConversion::CutOffDecimal(v, 3), RoundHalfToEven(scale * v) / scale) << text;
    }
}

TEST(TimeFormatTest, DurationsInEachForm) {
    const int64_t day = 86400, dayHourMinuteSecond = day + 3661;
    struct Case {
        std::string got;
        std::string text;
    };
    std::vector<Case> cases = {
        {TimeFormat::DayHourMinuteUnitFormatTwo(dayHourMinuteSecond), "01D 01H"},
        {TimeFormat::DayHourMinuteUnitFormatTwo(3661), "01H 01M"},
        {TimeFormat::DayHourMinuteUnitFormatTwo(61), "01M 01S"},
        {TimeFormat::DayHourMinuteUnitFormatTwo(0), "00M 00S"},
        {TimeFormat::DayHourMinuteUnitFormatTwo(120 * day), "120D 00H"},
        {TimeFormat::DayHourMinuteUnitFormatThree(3661), "01H 01M 01S"},
        {TimeFormat::DayHourMinuteUnitFormatThree(dayHourMinuteSecond), "01D 01H 01M"},
        {TimeFormat::HourMinuteSecondFormat(float(dayHourMinuteSecond)), "01:01:01"},
        {TimeFormat::MinuteSecondFormat(3725), "02:05"},
        // Rounded to whole milliseconds before the parts are cut.
        {TimeFormat::MinuteSecondFormat(59.9996f), "01:00"},
        {TimeFormat::MinuteSecondFormat(0), "00:00"},
        {TimeFormat::MinuteSecondFormat(-65), "-01:-05"},
        {TimeFormat::HourMinuteSecondFormat(-3661), "-01:-01:-01"},
        {TimeFormat::OneUnitFormat(int32_t(day + 1)).value_or("none"), "1d"},
        {TimeFormat::OneUnitFormat(3600).value_or("none"), "1h"},
        {TimeFormat::OneUnitFormat(59).value_or("none"), "59s"},
        {TimeFormat::OneUnitFormat(0).value_or("none"), "none"},
        {TimeFormat::OneUnitFullFormat(7200).value_or("none"), "2 hours"},
        {TimeFormat::OneUnitFullFormat(90).value_or("none"), "1 minutes"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.text);
    EXPECT_EQ(TimeFormat::SecondToMinute(90), 1.5f);
}

// The count-downs redraw only when the whole seconds change: spans with the same whole seconds (after the
// millisecond rounding, on both sides of zero) must print the same in both clock forms.
TEST(TimeFormatTest, SpansWithTheSameWholeSecondsPrintTheSame) {
    const std::vector<float> spans = {0.0f,   0.0004f,  0.0005f, 0.9994f,  0.9996f, 1.0f,   59.4f,   59.9996f, 60.0f,
                                      3599.9f, 3725.0f, 3725.99f, -0.0004f, -0.5f,   -0.9995f, -1.0f, -65.0f,   -65.9f,
                                      86399.5f, 90061.0f};
    int sameSecondPairs = 0;
    for (float a : spans) {
        for (float b : spans) {
            if (TimeFormat::WholeSecondsOf(a) != TimeFormat::WholeSecondsOf(b)) continue;
            if (a != b) ++sameSecondPairs;
            EXPECT_EQ(TimeFormat::MinuteSecondFormat(a), TimeFormat::MinuteSecondFormat(b)) << a << " / " << b;
            EXPECT_EQ(TimeFormat::HourMinuteSecondFormat(a), TimeFormat::HourMinuteSecondFormat(b)) << a << " / " << b;
        }
    }
    EXPECT_GT(sameSecondPairs, 0);
    // A second apart across the rounding: 0.9994 s is still 0 s, 0.9996 s already 1 s.
    EXPECT_EQ(TimeFormat::WholeSecondsOf(0.9994f), 0);
    EXPECT_EQ(TimeFormat::WholeSecondsOf(0.9996f), 1);
}

}  // namespace
}  // namespace forge
