/*
 * Samples the device clock once per update, tracks the time that no frame played, and converts
 * between wall-clock readings and epoch milliseconds through an epoch shifted by the zone's hours.
 */
#include "runtime/time/TimeInfo.h"

#include <cmath>

#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"

namespace forge {

TimeInfo::TimeInfo() : dt1970_(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), dt_(dt1970_) {
    FrameTime = ClientNow();
}

void TimeInfo::TimeZone(int hours) {
    timeZone_ = hours;
    // Computed from the unshifted epoch, so repeated calls replace the offset rather than add to
    // it.
    dt_ = dt1970_.AddHours(hours);
}

namespace {

// What a gap of `gapMs` between two frames, the later one playing `ranMs`, adds to the time stood still.
int64_t Stall(int64_t gapMs, int64_t ranMs) {
    // A gap of 5000 ms with a 333 ms step counts 4667; an excess of exactly 100 counts nothing.
    const int64_t excess = gapMs - ranMs;
    return excess > TimeInfo::kStallMs ? excess : 0;
}

int64_t UnscaledStepMs() {
    return std::llround(static_cast<double>(eng::Time().unscaledDeltaTime) * 1000.0);
}

}  // namespace

void TimeInfo::Update() {
    const int64_t now = ClientNow();
    // Must run before FrameTime is overwritten, as the gap is measured from the previous sample.
    StoodStillMs += Stall(now - FrameTime, UnscaledStepMs());
    FrameTime = now;
    deltaTime = eng::Time().deltaTime;
}

int64_t TimeInfo::StoodStillNow() const {
    return StoodStillMs + Stall(ClientNow() - FrameTime, 0);
}

int64_t TimeInfo::ClientNow() const {
    return eng::DeviceClock().UtcNowMs();
}

int64_t TimeInfo::Transition(const DateTime& d) const {
    return (d.Ticks - dt_.Ticks) / DateTime::TicksPerMillisecond;
}

DateTime TimeInfo::ToDateTime(int64_t timeStamp) const {
    return DateTime(dt_.AddMilliseconds(timeStamp).Ticks, DateTimeKind::Utc);
}

int StandardZoneHours() {
    return eng::DeviceClock().StandardOffsetSeconds() / 3600;
}

}  // namespace forge
