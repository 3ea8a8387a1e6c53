/*
 * Checks how queued touch events reach their listeners. Down, Move and Up only queue;
 * DispatchQueued then delivers in order, to the phase's subscribers before the pointer sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input/Fingers.h"

namespace forge::eng {
namespace {

TEST(FingersTest, EventsReachSubscribersThenThePointerInOrder) {
    FingerInput input;
    std::vector<std::string> log;
    auto note = [&log](const char* what) {
        return [&log, what](const Finger& f) {
            log.push_back(std::string(what) + std::to_string(f.index) + "@" + std::to_string(int(f.screenPosition.y)));
        };
    };
    input.Subscribe(FingerPhase::Down, note("down"));
    input.Subscribe(FingerPhase::Move, note("move"));
    input.Subscribe(FingerPhase::Up, [&](const Finger& f) {
        log.push_back("up" + std::to_string(f.index) + (input.Find(f.index) ? " listed" : ""));
    });
    input.SetPointerSink([&](const FingerEvent& e) { log.push_back("pointer" + std::to_string(int(e.phase))); });

    input.Down(0, {0, 10});
    input.Down(1, {0, 20});
    input.Move(0, {0, 30});
    input.Move(2, {0, 40});        // never touched down: dropped
    input.Down(1, {0, NAN});       // not a position: dropped
    input.Up(0, {0, 30});
    input.DispatchQueued();
    // Finger 1 goes down without a pointer entry, since finger 0 already drives the pointer. "up0
    // listed" shows that a lifted finger can still be found during its own Up callback; it leaves
    // the active list afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"down0@10", "pointer0", "down1@20", "move0@30", "pointer1",
                                             "up0 listed", "pointer2"}));
    ASSERT_EQ(input.Active().size(), 1u);
    EXPECT_EQ(input.Active()[0].index, 1);
    EXPECT_EQ(input.Active()[0].startScreenPosition, (Vec2{0, 20}));
}

}  // namespace
}  // namespace forge::eng
