#include "runtime/time/TimeInfo.h"

#include "platform/engine/time/DeviceClock.h"
#include "platform/engine/time/FrameTime.h"

namespace forge {

TimeInfo::TimeInfo() : dt1970_(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), dt_(dt1970_) {
    FrameTime = ClientNow();
}

void TimeInfo::TimeZone(int hours) {
    timeZone_ = hours;
    dt_ = dt1970_.AddHours(hours);
}

void TimeInfo::Update() {
    FrameTime = ClientNow();
    deltaTime = eng::Time().deltaTime;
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
