#pragma once
// A world and a frame loop whose tween step runs the process-wide tween manager, stepped in 1/8 s frames.

#include <gtest/gtest.h>

#include "platform/engine/core/World.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/tween/Tween.h"

namespace forge::eng::testing {

class TweenLoopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTime();
        Tweens().KillAll();
        Tweens().SetTimeScale(1.0f);
        loop.AddHook(FramePhase::Tweens, UpdateTweens);
    }
    void TearDown() override { Tweens().KillAll(); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.125) loop.RunFrame(0.125f);
    }

    World world;
    FrameLoop loop{world};
};

}  // namespace forge::eng::testing
