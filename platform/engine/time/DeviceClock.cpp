/*
 * Reads the wall clock and turns instants into local time with the C library's zone functions,
 * behind one replaceable process-wide clock. The system and fake clocks share the same conversion
 * helpers and differ in where the present instant comes from. The fake one sets its zone through
 * the TZ variable, so while it lives the system clock converts in that zone too.
 */
#include "platform/engine/time/DeviceClock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace forge::eng {
namespace {

LocalDateTime LocalFromTm(const std::tm& tm, int64_t utcMs) {
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    int64_t ms = utcMs % 1000;
    d.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    d.dayOfWeek = tm.tm_wday;
    d.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    return d;
}

LocalDateTime LocalFromZone(int64_t utcMs) {
    // Floor division so that instants before 1970 keep their millisecond part positive.
    int64_t secs = utcMs / 1000 - ((utcMs % 1000) < 0 ? 1 : 0);
    // For utcMs = -1 this is second -1, 23:59:59 UTC on 31 December 1969, and LocalFromTm turns
    // the remainder -1 into 999 ms.
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalFromTm(tm, utcMs);
}

int StandardOffsetFromZone() {
    // Refreshes timezone from TZ. For "IST-5:30" it becomes -19800, and the result is 19800.
    tzset();
    // glibc's `timezone` is the standard offset in seconds *west* of UTC.
    return static_cast<int>(-timezone);
}

std::shared_ptr<IDeviceClock>& Installed() {
    static std::shared_ptr<IDeviceClock> clock = std::make_shared<SystemDeviceClock>();
    return clock;
}

}  // namespace

SystemDeviceClock::SystemDeviceClock() { tzset(); }

int64_t SystemDeviceClock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemDeviceClock::ToLocal(int64_t utcMs) const { return LocalFromZone(utcMs); }

int SystemDeviceClock::StandardOffsetSeconds() const { return StandardOffsetFromZone(); }

FakeDeviceClock::FakeDeviceClock(int64_t utcNowMs, std::string posixZone)
    : now_(utcNowMs), zone_(std::move(posixZone)) {
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv("TZ")) {
        hadPreviousZone_ = true;
        previousZone_ = old;
    }
    setenv("TZ", zone_.c_str(), 1);
    tzset();
}

// Puts back the TZ it found, so fakes whose lives overlap must be destroyed in reverse order.
FakeDeviceClock::~FakeDeviceClock() {
    if (hadPreviousZone_) {
        setenv("TZ", previousZone_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

LocalDateTime FakeDeviceClock::ToLocal(int64_t utcMs) const { return LocalFromZone(utcMs); }

int FakeDeviceClock::StandardOffsetSeconds() const { return StandardOffsetFromZone(); }

IDeviceClock& DeviceClock() { return *Installed(); }

std::shared_ptr<IDeviceClock> SetDeviceClock(std::shared_ptr<IDeviceClock> clock) {
    // This copy keeps the replaced clock alive for the caller.
    auto previous = Installed();
    Installed() = clock ? std::move(clock) : std::make_shared<SystemDeviceClock>();
    return previous;
}

}  // namespace forge::eng
