/*
 * Converts between calendar readings and 100-nanosecond tick counts, and reads the device clock
 * into such values. The constructors check their input, and the date getters divide the ticks down
 * to whole days and turn those back into a civil date. The Add methods pass through an
 * overflow-checked multiplication and a range-checked addition, so a result outside the calendar
 * throws instead of wrapping. Kind is only carried along; it does not enter the arithmetic.
 */
#include "runtime/time/DateTime.h"

#include "platform/engine/time/DeviceClock.h"
#include "runtime/core/Exception.h"

namespace forge {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day falls last in the
    // shifted year and needs no special case.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March. For 1970-01-01 the shifted year is 1969, era 4, yoe
    // 369, doy 306 and doe 135080, which gives 719162 days.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days lie between 0001-01-01 and 1970-01-01; the formula counts from 0000-03-01 + 719468.
    return era * 146097 + doe - 719468 + 719162;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil, through the same 400-year eras of 146097 days. Day 719162 gives
// era 4, doe 135080, yoe 369, doy 306 and mp 10, hence 1970-01-01.
Civil CivilFromDays(int64_t days) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the shift to a March-based year: January and February belong to the next civil year.
    return {static_cast<int>(y + (m <= 2)), m, d};
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be in 1..12, since it indexes the table.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

[[noreturn]] void Unrepresentable() {
    throw ArgumentOutOfRangeException(
        "value", "The added or subtracted value results in an un-representable DateTime.");
}

int64_t CheckedTicks(int64_t base, int64_t delta) {
    int64_t out = 0;
    if (__builtin_add_overflow(base, delta, &out) || out < 0 || out > DateTime::MaxTicks) Unrepresentable();
    return out;
}

// Catches overflow before the product reaches CheckedTicks; a count beyond roughly 10.6 million
// days no longer fits in 64-bit ticks.
int64_t CheckedScale(int64_t value, int64_t scale) {
    int64_t out = 0;
    if (__builtin_mul_overflow(value, scale, &out)) Unrepresentable();
    return out;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : Ticks(ticks), Kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException(
            "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : Kind(kind) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeException(
            "", "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException(
            "", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException("millisecond", "Valid values are between 0 and 999, inclusive.");
    }
    Ticks = DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
            second * TicksPerSecond + millisecond * TicksPerMillisecond;
}

int DateTime::Year() const {
    return CivilFromDays(Ticks / TicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(Ticks / TicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(Ticks / TicksPerDay).day;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return DateTime(CheckedTicks(Ticks, ticks), Kind);
}
DateTime DateTime::AddMilliseconds(int64_t ms) const {
    return AddTicks(CheckedScale(ms, TicksPerMillisecond));
}
DateTime DateTime::AddHours(int64_t hours) const {
    return AddTicks(CheckedScale(hours, TicksPerHour));
}
DateTime DateTime::AddDays(int64_t days) const {
    return AddTicks(CheckedScale(days, TicksPerDay));
}

// Goes through AddMilliseconds, so a device clock outside the calendar throws.
DateTime DateTime::UtcNow() {
    return DateTime(UnixEpochTicks, DateTimeKind::Utc).AddMilliseconds(eng::DeviceClock().UtcNowMs());
}

DateTime DateTime::Now() {
    eng::LocalDateTime l = eng::DeviceClock().ToLocal(eng::DeviceClock().UtcNowMs());
    return DateTime(l.year, l.month, l.day, l.hour, l.minute, l.second, l.millisecond, DateTimeKind::Local);
}

}  // namespace forge
