/*
 * Holds the one timing object, built on first use, and moves it on by a frame.
 */
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {

FrameTime& Time() {
    static FrameTime time;
    return time;
}

void BeginFrame(float unscaledSeconds) {
    FrameTime& t = Time();
    t.unscaledDeltaTime = unscaledSeconds;
    t.deltaTime = unscaledSeconds * t.timeScale;
    // Needs deltaTime set above; a timeScale of 0 freezes it.
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;
}

void ResetTime() { Time() = FrameTime{}; }

}  // namespace forge::eng
