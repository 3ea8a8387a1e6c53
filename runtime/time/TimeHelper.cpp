/*
 * Forwards time reads to the TimeInfo singleton and derives timestamps from the device's local
 * midnight. The midnight is a wall-clock reading from DateTime::Now, which TimeInfo::Transition
 * then turns into epoch milliseconds.
 */
#include "runtime/time/TimeHelper.h"

#include "runtime/core/Exception.h"
#include "runtime/time/TimeInfo.h"

namespace forge {
namespace {

// Every read that goes through here throws until a TimeInfo exists; DateTimeNow and GetMidnight do
// without it.
TimeInfo& Clock() {
    TimeInfo* t = TimeInfo::Instance();
    if (!t) throw InvalidOperationException("no TimeInfo: the frame clock singleton is not added");
    return *t;
}

}  // namespace

int64_t TimeHelper::ClientNow() {
    return Clock().ClientNow();
}
int64_t TimeHelper::ClientNowSeconds() {
    return ClientNow() / 1000;
}
int64_t TimeHelper::ClientFrameTime() {
    return Clock().FrameTime;
}
int64_t TimeHelper::ServerNow() {
    return Clock().ServerNow();
}
int64_t TimeHelper::ServerFrameTime() {
    return Clock().ServerFrameTime();
}
DateTime TimeHelper::DateTimeNow() {
    return DateTime::Now();
}

DateTime MyTimeHelper::GetMidnight() {
    return DateTime::Now().Date();
}

int64_t MyTimeHelper::GetMidnightTimestamp() {
    return Clock().Transition(GetMidnight());
}

int64_t MyTimeHelper::GetTomorrowMidnightTimestamp() {
    return Clock().Transition(GetMidnight().AddDays(1));
}

int64_t MyTimeHelper::GetTargetTimeStamp(int addDays, int addHours) {
    if (addHours < 0 || addHours > 23) {
        throw ArgumentOutOfRangeException("addHours", "Input hours must between 0 and 23");
    }
    // Negative addDays values are accepted and reach into the past. With addDays 1 and addHours 5
    // the result stands for 05:00 tomorrow.
    return Clock().Transition(GetMidnight().AddDays(addDays).AddHours(addHours));
}

}  // namespace forge
