#pragma once
// The engine's frame timing, written by the frame loop at the start of every frame and read by everyone.

#include <cstdint>

namespace forge::eng {

struct FrameTime {
    float deltaTime = 0.0f;          // scaled by timeScale
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;    // physics step
    float timeScale = 1.0f;
    double time = 0.0;               // scaled seconds since the loop started
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
};

// The process-wide frame timing. The frame loop is its only writer.
FrameTime& Time();

// Starts a new frame of `unscaledSeconds`: sets both deltas (the scaled one through timeScale), advances the
// running times and the frame count.
void BeginFrame(float unscaledSeconds);

// Puts the frame timing back to its start values (tests, and a fresh run in the same process).
void ResetTime();

}  // namespace forge::eng
