/*
 * Turns a number of seconds into the strings the game shows. SpanOf rounds to milliseconds and
 * splits the result into days, hours, minutes and seconds; the string forms then choose which
 * parts to print. WholeSecondsOf repeats the rounding of SpanOf, and the two have to stay alike,
 * or a count-down that watches the one would miss changes in the other.
 */
#include "game/model/TimeFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/util/CsFormat.h"
#include "runtime/util/Numeric.h"

namespace forge {
namespace {

struct Span {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
};

// The parts of a span of `seconds`, rounded to whole milliseconds. Parts truncate toward zero, so a negative
// span has negative parts; spans beyond the 64-bit millisecond range are held at its ends.
Span SpanOf(double seconds) {
    // Rounding comes before the split, so 59.9996 s becomes 60000 ms and prints as "01:00", not
    // "00:59".
    int64_t ms = SaturateCast<int64_t>(RoundHalfToEven(seconds * 1000.0));
    // For 90061 s this gives 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second.
    return Span{ms / 86400000, ms / 3600000 % 24, ms / 60000 % 60, ms / 1000 % 60};
}

// The parts as "D2" writes them, joined by colons. The count-downs ask for these every frame, so the parts
// of a span that is not negative (each in 0..99) are written directly; a negative one goes through CsFormat.
template <size_t N>
std::string Clock(const char* format, const std::array<int64_t, N>& parts) {
    if (std::all_of(parts.begin(), parts.end(), [](int64_t p) { return p >= 0 && p < 100; })) {
        // Two digits per part and a colon between parts need 3 * N - 1 characters, 8 for three
        // parts. No terminator is written, so the string is built from the length.
        char text[3 * N];
        size_t length = 0;
        for (int64_t p : parts) {
            if (length > 0) text[length++] = ':';
            text[length++] = static_cast<char>('0' + p / 10);
            text[length++] = static_cast<char>('0' + p % 10);
        }
        return std::string(text, length);
    }
    if constexpr (N == 2) return CsFormat(format, parts[0], parts[1]);
    else return CsFormat(format, parts[0], parts[1], parts[2]);
}

}  // namespace

std::string TimeFormat::MinuteSecondFormat(float seconds) {
    Span s = SpanOf(seconds);
    return Clock<2>("{0:D2}:{1:D2}", {s.minutes, s.seconds});
}

int64_t TimeFormat::WholeSecondsOf(float seconds) {
    // 1.9 s gives 1, while 59.9996 s rounds up first and gives 60.
    return SaturateCast<int64_t>(RoundHalfToEven(seconds * 1000.0)) / 1000;
}

std::string TimeFormat::HourMinuteSecondFormat(float seconds) {
    Span s = SpanOf(seconds);
    return Clock<3>("{0:D2}:{1:D2}:{2:D2}", {s.hours, s.minutes, s.seconds});
}

std::string TimeFormat::DayHourMinuteUnitFormatThree(int64_t seconds) {
    Span s = SpanOf(static_cast<double>(seconds));
    // The seconds are dropped here: 90061 s prints as "01D 01H 01M". A negative span never takes
    // this branch, even with whole days in it.
    if (s.days > 0) return CsFormat("{0:D2}D {1:D2}H {2:D2}M", s.days, s.hours, s.minutes);
    return CsFormat("{0:D2}H {1:D2}M {2:D2}S", s.hours, s.minutes, s.seconds);
}

std::string TimeFormat::DayHourMinuteUnitFormatTwo(int64_t seconds) {
    Span s = SpanOf(static_cast<double>(seconds));
    if (s.days > 0) return CsFormat("{0:D2}D {1:D2}H", s.days, s.hours);
    if (s.hours > 0) return CsFormat("{0:D2}H {1:D2}M", s.hours, s.minutes);
    return CsFormat("{0:D2}M {1:D2}S", s.minutes, s.seconds);
}

namespace {

std::optional<std::string> OneUnit(int32_t seconds, const char* days, const char* hours, const char* minutes,
                                   const char* secs) {
    const std::optional<TimeFormat::UnitCount> part = TimeFormat::LargestUnit(seconds);
    if (!part) return std::nullopt;
    switch (part->unit) {
        case TimeFormat::Unit::Days:
            return CsFormat(days, part->count);
        case TimeFormat::Unit::Hours:
            return CsFormat(hours, part->count);
        case TimeFormat::Unit::Minutes:
            return CsFormat(minutes, part->count);
        case TimeFormat::Unit::Seconds:
            // Leaves the switch for the shared return below, so seconds are printed there.
            break;
    }
    return CsFormat(secs, part->count);
}

}  // namespace

std::optional<TimeFormat::UnitCount> TimeFormat::LargestUnit(int32_t seconds) {
    Span s = SpanOf(static_cast<double>(seconds));
    // Tested against 0 rather than for a positive value, so negative spans work too: -7200 gives
    // -2 hours. Smaller parts are cut off, not rounded: 7199 gives 1 hour.
    if (s.days != 0) return UnitCount{Unit::Days, s.days};
    if (s.hours != 0) return UnitCount{Unit::Hours, s.hours};
    if (s.minutes != 0) return UnitCount{Unit::Minutes, s.minutes};
    if (s.seconds != 0) return UnitCount{Unit::Seconds, s.seconds};
    return std::nullopt;
}

std::optional<std::string> TimeFormat::OneUnitFormat(int32_t seconds) {
    return OneUnit(seconds, "{0}d", "{0}h", "{0}m", "{0}s");
}

std::optional<std::string> TimeFormat::OneUnitFullFormat(int32_t seconds) {
    return OneUnit(seconds, "{0} days", "{0} hours", "{0} minutes", "{0} seconds");
}

float TimeFormat::SecondToMinute(int32_t seconds) {
    // Keeps the fraction: 90 s is 1.5 minutes.
    return static_cast<float>(seconds) / 60.0f;
}

}  // namespace forge
