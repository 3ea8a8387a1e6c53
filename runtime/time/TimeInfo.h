#pragma once
// The frame clock. Once per frame, first of all per-frame singletons, TimeInfo samples the device clock into
// FrameTime (milliseconds since 1970-01-01 00:00 UTC) and the engine's frame delta into deltaTime. Every
// timer, id and daily reset reads time through it.

#include <cstdint>

#include "runtime/core/Singleton.h"
#include "runtime/time/DateTime.h"

namespace forge {

class TimeInfo final : public Singleton<TimeInfo>, public ISingletonUpdate {
public:
    TimeInfo();

    // Whole hours of the local epoch's offset from UTC; 0 until set.
    int TimeZone() const { return timeZone_; }
    void TimeZone(int hours);

    // Added by the server-time reads; nothing sets it.
    int64_t ServerMinusClientTime = 0;
    // The frame clock: ClientNow() sampled at construction and at each update.
    int64_t FrameTime = 0;
    // The engine's (scaled) frame delta of the current frame, in seconds; 0 until the first update.
    float deltaTime = 0;
    // The device clock's time that no frame played, summed since construction (ms; only differences of it
    // mean anything): where the gap between two frames is longer than the later one's unscaled step by more
    // than kStallMs (a minimised window, a machine asleep, a frame cut to the engine's longest step), the
    // excess. A clock set back adds nothing.
    int64_t StoodStillMs = 0;
    static constexpr int64_t kStallMs = 100;

    void Update() override;

    // The device clock now, read on every call (runs ahead of FrameTime within a frame).
    int64_t ClientNow() const;
    int64_t ClientFrameTime() const { return FrameTime; }
    int64_t ServerNow() const { return ClientNow() + ServerMinusClientTime; }
    int64_t ServerFrameTime() const { return FrameTime + ServerMinusClientTime; }
    // StoodStillMs with the time since the last frame, as the next frame would count it (ms).
    int64_t StoodStillNow() const;

    // The epoch-millisecond timestamp of a local wall-clock reading on a clock TimeZone() hours ahead of UTC.
    int64_t Transition(const DateTime& d) const;
    // The inverse on the wall-clock reading: dt + timeStamp, tagged UTC.
    DateTime ToDateTime(int64_t timeStamp) const;

private:
    int timeZone_ = 0;
    DateTime dt1970_;
    DateTime dt_;
};

// The hours part of the device zone's standard (non-daylight) offset, truncated toward zero (+5:30 gives 5,
// -3:30 gives -3): what the start-up writes into TimeInfo::TimeZone.
int StandardZoneHours();

}  // namespace forge
