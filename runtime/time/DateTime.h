#pragma once
// A date and time as C# keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar, read as a wall-clock reading and tagged UTC or local. Arithmetic is plain tick arithmetic; no
// zone rule is applied when ticks are added.

#include <cstdint>

namespace forge {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    // Ticks outside 0..MaxTicks throw ArgumentOutOfRangeException.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A calendar reading; fields outside their ranges throw ArgumentOutOfRangeException.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((Ticks / TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((Ticks / TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((Ticks / TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((Ticks / TicksPerMillisecond) % 1000); }
    // The same reading at 00:00:00, same kind.
    DateTime Date() const { return DateTime(Ticks - Ticks % TicksPerDay, Kind); }

    // Results outside the calendar throw ArgumentOutOfRangeException.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(int64_t ms) const;
    DateTime AddHours(int64_t hours) const;
    DateTime AddDays(int64_t days) const;

    // The device clock's current instant as UTC, and as the device's local wall-clock reading.
    static DateTime UtcNow();
    static DateTime Now();

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks == b.Ticks; }
};

}  // namespace forge
