#pragma once
// The device's wall clock and time zone. Everything in the game that reads the date or the time of day goes
// through the clock installed here, so tests can pin both the instant and the zone.

#include <cstdint>
#include <memory>
#include <string>

namespace forge::eng {

// A wall-clock reading in the device's zone, daylight saving included.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;              // 0 = Sunday
    int utcOffsetSeconds = 0;       // actual offset at this instant (standard plus daylight saving)
};

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t UtcNowMs() const = 0;
    // The wall-clock reading of the instant `utcMs` in the device's zone.
    virtual LocalDateTime ToLocal(int64_t utcMs) const = 0;
    // The zone's standard (non-daylight) offset from UTC, in seconds east of Greenwich.
    virtual int StandardOffsetSeconds() const = 0;
};

// The machine's own clock and zone (the TZ variable, else /etc/localtime).
class SystemDeviceClock final : public IDeviceClock {
public:
    SystemDeviceClock();
    int64_t UtcNowMs() const override;
    LocalDateTime ToLocal(int64_t utcMs) const override;
    int StandardOffsetSeconds() const override;
};

// The machine's clock and zone moved by a fixed number of milliseconds (the developer's "time away").
class OffsetDeviceClock final : public IDeviceClock {
public:
    explicit OffsetDeviceClock(int64_t offsetMs) : offsetMs_(offsetMs) {}
    int64_t UtcNowMs() const override { return system_.UtcNowMs() + offsetMs_; }
    LocalDateTime ToLocal(int64_t utcMs) const override { return system_.ToLocal(utcMs); }
    int StandardOffsetSeconds() const override { return system_.StandardOffsetSeconds(); }

private:
    SystemDeviceClock system_;
    int64_t offsetMs_;
};

// A clock for tests and deterministic runs: time moves only when told to. The zone is a POSIX TZ string
// ("UTC0", "IST-5:30", "CET-1CEST,M3.5.0,M10.5.0/3"); it is applied to the process while the clock lives.
class FakeDeviceClock final : public IDeviceClock {
public:
    explicit FakeDeviceClock(int64_t utcNowMs = 1767225600000 /* 2026-01-01 00:00 UTC */,
                             std::string posixZone = "UTC0");
    ~FakeDeviceClock() override;
    FakeDeviceClock(const FakeDeviceClock&) = delete;
    FakeDeviceClock& operator=(const FakeDeviceClock&) = delete;

    int64_t UtcNowMs() const override { return now_; }
    LocalDateTime ToLocal(int64_t utcMs) const override;
    int StandardOffsetSeconds() const override;

    void Set(int64_t utcNowMs) { now_ = utcNowMs; }
    void Advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_;
    std::string zone_;
    std::string previousZone_;
    bool hadPreviousZone_ = false;
};

// The clock every part of the game reads. A SystemDeviceClock until one is installed.
IDeviceClock& DeviceClock();
// Installs `clock` (null puts the system clock back). Returns the clock it replaced.
std::shared_ptr<IDeviceClock> SetDeviceClock(std::shared_ptr<IDeviceClock> clock);

}  // namespace forge::eng
