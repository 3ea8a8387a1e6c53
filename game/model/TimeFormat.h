#pragma once
// Durations as the game prints them. The parts are those of a time span of the seconds rounded to whole
// milliseconds: days, hours 0-23, minutes 0-59, seconds 0-59, each truncated. A form that shows no days drops
// them, and MinuteSecondFormat drops the hours too (3725 s print as "02:05").

#include <cstdint>
#include <optional>
#include <string>

namespace forge {

class TimeFormat {
public:
    // "MM:SS".
    static std::string MinuteSecondFormat(float seconds);
    // "HH:MM:SS".
    static std::string HourMinuteSecondFormat(float seconds);
    // The whole seconds (truncated toward zero) of the rounded span the two forms above print: spans with
    // the same whole seconds print the same, so a count-down redraws only when this changes.
    static int64_t WholeSecondsOf(float seconds);
    // "DDD HHH MMM" with days, else "HHH MMM SSS" ("01H 01M 01S").
    static std::string DayHourMinuteUnitFormatThree(int64_t seconds);
    // The two largest of days, hours, minutes (with seconds): "01D 01H", "01H 01M", "01M 01S".
    static std::string DayHourMinuteUnitFormatTwo(int64_t seconds);
    enum class Unit { Days, Hours, Minutes, Seconds };
    struct UnitCount {
        Unit unit = Unit::Seconds;
        int64_t count = 0;
    };
    // The part the two one-unit forms print: the largest non-zero one; none when every part is 0.
    static std::optional<UnitCount> LargestUnit(int32_t seconds);
    // The largest non-zero part alone ("1d", "2h", "59s"); none when every part is 0.
    static std::optional<std::string> OneUnitFormat(int32_t seconds);
    // The same with words ("2 hours").
    static std::optional<std::string> OneUnitFullFormat(int32_t seconds);
    static float SecondToMinute(int32_t seconds);
};

}  // namespace forge
