/*
 * Runs tweens on real nodes through the frame loop and checks where the nodes stand after a known
 * time. A tween is made by a helper such as TweenPosition, stepped by Run or loop.RunFrame, and
 * then read back through the node or its handle. The tests cover end values, exact arithmetic,
 * rotation, killing by node, and what happens when a node, a liveness check or a setter fails
 * midway. Because Tweens() is shared by the whole process, tweens that outlive a test body are
 * killed by the fixture, and counts start from zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/tween/NodeTweens.h"
#include "tests/platform/engine/tween/TweenLoopFixture.h"

namespace forge::eng {
namespace {

// Allows 1e-4 on each axis. A failure is reported at these lines and not at the caller's, so what
// has to tell the calls apart.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class NodeTweenTest : public testing::TweenLoopFixture {};

TEST_F(NodeTweenTest, PlacementTweensReachTheirEnds) {
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    Node* item = Node::Create("item", parent);
    item->SetLocalScale({0.5f, 0.5f, 0.5f});

    // The parent stands at x = 10, so reaching world (0, 5, 0) takes a local position of (-10, 5,
    // 0), as checked below.
    TweenPosition(*item, {0, 5, 0}, 0.5f);  // world position, under a moved parent
    TweenScale(*item, 0.9f, 0.5f);
    TweenLocalRotation(*item, {0, 0, 90}, 0.5f);
    Run(0.5);
    ExpectNear(item->Position(), {0, 5, 0}, "world position");
    ExpectNear(item->LocalPosition(), {-10, 5, 0}, "local position");
    ExpectNear(item->LocalScale(), {0.9f, 0.9f, 0.9f}, "scale");
    EXPECT_NEAR(item->LocalEulerAngles().z, 90.0f, 1e-3f);

    // Relative adds the value to the place the node has now: (-10, 5, 0) plus (1, 1, 0) ends at
    // (-9, 6, 0).
    TweenLocalPosition(*item, {1, 1, 0}, 0.25f).SetRelative();
    // From turns the tween round: it starts at 0 and ends at the 0.9 the node had. The 0 is
    // written during this call, which is why it is checked before another Run.
    TweenScale(*item, 0.0f, 0.25f).From();
    ExpectNear(item->LocalScale(), {0, 0, 0}, "from shows at once");
    Run(0.25);
    ExpectNear(item->LocalPosition(), {-9, 6, 0}, "by");
    ExpectNear(item->LocalScale(), {0.9f, 0.9f, 0.9f}, "from returns");
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

// A node's vector value, stepped in line with its size known, lands on the same bits as a value stepped
// through accessors, in every loop of every loop type and at the loop ends.
TEST_F(NodeTweenTest, VectorStepsMatchTheGeneralStepBitForBit) {
    struct Case {
        LoopType type;
        Ease ease;
    };
    // OutBack runs past the end before it settles, so values outside the two ends are compared
    // too.
    const Case cases[] = {{LoopType::Restart, Ease::OutQuad},
                          {LoopType::Yoyo, Ease::InOutSine},
                          {LoopType::Incremental, Ease::Linear},
                          {LoopType::Yoyo, Ease::OutBack}};
    for (const Case& c : cases) {
        Node* node = Node::Create("node");
        node->SetLocalPosition({1.5f, -2.0f, 0.0f});
        // Must equal the node's start, because both tweens take their start value from what they
        // move.
        Vec3 plain{1.5f, -2.0f, 0.0f};
        TweenLocalPosition(*node, {4.0f, 3.0f, 0.0f}, 0.3f).SetEase(c.ease).SetLoops(5, c.type);
        // The same move through plain getter and setter lambdas. They refer to plain, so this
        // tween has to be over before the pass ends and plain goes away.
        Tweens()
            .To(
                TweenTarget{tween_target::kValue, 99}, [&] { return plain; }, [&](Vec3 v) { plain = v; },
                Vec3{4.0f, 3.0f, 0.0f}, 0.3f)
            .SetEase(c.ease)
            .SetLoops(5, c.type);
        // Five loops of 0.3 s last 1.5 s. Sixteen frames of 0.1 s run past that, so the final
        // landing is compared as well and both tweens are finished.
        for (int frame = 0; frame < 16; ++frame) {
            loop.RunFrame(0.1f);
            const Vec3 p = node->LocalPosition();
            EXPECT_TRUE(p.x == plain.x && p.y == plain.y && p.z == plain.z)
                << static_cast<int>(c.type) << " frame " << frame;
        }
        EXPECT_EQ(Tweens().ActiveCount(), 0);
    }
}

TEST_F(NodeTweenTest, RotationsShortWayOrBeyondAFullTurn) {
    Node* glow = Node::Create("glow");
    Node* wheel = Node::Create("wheel");
    glow->SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees forward, so half the time gives 360, which reads
    // back as 0.
    TweenLocalRotation(*glow, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    // Each 2 s loop adds another -180 degrees to the last. After 5 s, 2.5 loops make -450, and two
    // full turns more give the 270 read below.
    TweenLocalRotation(*wheel, {0, 0, -180}, 2.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Run(0.5);
    EXPECT_NEAR(glow->LocalEulerAngles().z, 0.0f, 1e-3f);  // through 0, not back through 180
    Run(4.5);
    EXPECT_NEAR(glow->LocalEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(wheel->LocalEulerAngles().z, 270.0f, 1e-2f);  // -450 degrees, read back in [0, 360)
    // With true only playing tweens are counted, so the endless turn is still running and has not
    // merely been kept.
    EXPECT_EQ(Tweens().Count(TweenTargetOf(*wheel), true), 1);
}

TEST_F(NodeTweenTest, OneAxisPunchAndKillByNode) {
    Node* popup = Node::Create("popup");
    Node* other = Node::Create("other");
    // Each axis tween must leave the other component alone, or these two would overwrite each
    // other. At 0.75 s of 1.5 s they stand at y = 75 and x = 15.
    TweenLocalPositionAxis(*popup, Axis::Y, 150.0f, 1.5f).SetEase(Ease::Linear);
    TweenLocalPositionAxis(*popup, Axis::X, 30.0f, 1.5f).SetEase(Ease::Linear);  // the other axis is free
    // Ends after 0.375 s, well inside the run below, so it no longer counts among the tweens
    // killed later.
    PunchScale(*popup, {0.6f, 0.6f, 0.6f}, 0.375f, 3, 1.0f);
    TweenScale(*other, 2.0f, 2.0f);
    Run(0.75);
    ExpectNear(popup->LocalPosition(), {15, 75, 0}, "half way on both axes");
    ExpectNear(popup->LocalScale(), {1, 1, 1}, "the punch settles back");

    bool completed = false;
    Tween y = TweenLocalPositionAxis(*popup, Axis::Y, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // The three are the two axis moves and the new y move; making a second tween on the same axis
    // did not end the first.
    EXPECT_EQ(KillTweens(*popup), 3);
    EXPECT_FALSE(y.IsActive());
    EXPECT_FALSE(completed);
    Run(0.25);
    ExpectNear(popup->LocalPosition(), {15, 75, 0}, "killed where it stood");
    // The other node's 2 s tween is only half done, so it would be missing here if the kill had
    // reached beyond popup.
    EXPECT_EQ(Tweens().Count(TweenTargetOf(*other)), 1);
}

TEST_F(NodeTweenTest, ADestroyedNodeEndsItsTweensQuietly) {
    Node* coin = Node::Create("coin");
    std::vector<bool> finished;
    Tween t = TweenPosition(*coin, {0, 10, 0}, 1.0f);
    t.OnFinished([&](bool completed) { finished.push_back(completed); });
    Run(0.25);
    // Nobody kills the tween here. The frames that follow find the node gone and end it.
    world.Destroy(coin);
    Run(0.25);
    EXPECT_FALSE(t.IsActive());
    // Exactly one entry after two more frames: the end is reported once, and as not completed.
    EXPECT_EQ(finished, std::vector<bool>{false});
    t.Complete();  // nothing reaches the gone node
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

// A tween kept alive by another object than the one it moves: the frame's check of that object says
// nothing of the moved one, which is looked up itself, and nothing is written once it is gone.
TEST_F(NodeTweenTest, ATweenAliveByAnotherObjectStillLooksUpItsOwn) {
    Node* coin = Node::Create("coin");
    Node* keeper = Node::Create("keeper");
    keeper->SetLocalPosition({1, 2, 3});
    // Replaces the check on coin with one on keeper, so destroying coin alone does not end the
    // tween. A quarter of 8 gives the y = 2 checked below.
    Tween t = TweenLocalPosition(*coin, {0, 8, 0}, 1.0f).SetEase(Ease::Linear).SetAliveWhile(keeper->Id());
    Run(0.25);
    ExpectNear(coin->LocalPosition(), {0, 2, 0}, "moving");
    world.Destroy(coin);
    Run(0.25);
    EXPECT_TRUE(t.IsActive());
    ExpectNear(keeper->LocalPosition(), {1, 2, 3}, "the keeper stays put");
    world.Destroy(keeper);
    Run(0.125);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(NodeTweenTest, AnEndlessPunchSwingsAlikeEveryLoop) {
    Node* button = Node::Create("button");
    PunchScale(*button, {0.5f, 0.5f, 0.5f}, 0.5f, 3, 1.0f).SetLoops(-1);
    // Four frames of 0.125 s make exactly one 0.5 s loop, so each call samples the same points of
    // the next loop.
    auto swing = [&] {
        std::vector<float> scales;
        for (int frame = 0; frame < 4; ++frame) {
            loop.RunFrame(0.125f);
            scales.push_back(button->LocalScale().x);
        }
        return scales;
    };
    const std::vector<float> first = swing();
    EXPECT_NE(first[0], 1.0f) << "it swings";
    EXPECT_EQ(first[3], 1.0f) << "and settles at the loop's end";
    // Compared without tolerance, so any drift carried from loop to loop would show.
    EXPECT_EQ(swing(), first);
    EXPECT_EQ(swing(), first);
}

// A from tween captures at once, before any frame: on an id that names no object it reads zeros, writes
// nowhere, and ends at its first frame.
TEST_F(NodeTweenTest, AFromTweenOnAnUnknownObjectEndsAtItsFirstFrame) {
    // Get and Set are handed over as types, without state. Both take a Node reference, so they can
    // run only after the id has been resolved to a node.
    struct Get {
        float operator()(Node& n) const { return n.LocalPosition().x; }
    };
    struct Set {
        void operator()(Node& n, float v) const { n.SetLocalPosition({v, 0, 0}); }
    };
    const ObjectId unknown{1u << 30, 1};
    Tween t = tween_detail::OnObject<Node, float, Get, Set>(
        TweenManager::Mode::From, unknown, {tween_target::kNode, TweenTargetId(unknown)}, 5.0f, 1.0f);
    // No frame has run yet, and a failed lookup while capturing does not end the tween by itself.
    EXPECT_TRUE(t.IsActive());
    Run(0.125);
    EXPECT_FALSE(t.IsActive());
}

// How a step checks and writes follows settings given after the tween began moving.
TEST_F(NodeTweenTest, ALivenessCheckGivenMidFlightTakesOver) {
    Node* coin = Node::Create("coin");
    Tween t = TweenLocalPosition(*coin, {0, 8, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25);
    bool alive = true;
    // Refers to alive, so changing the variable is enough to make a later frame's check fail.
    t.SetAlive([&] { return alive; });
    Run(0.25);
    ExpectNear(coin->LocalPosition(), {0, 4, 0}, "still moving");
    alive = false;
    // Another step would have moved the node to y = 5. Staying at 4 shows that the check comes
    // before the write.
    Run(0.125);
    EXPECT_FALSE(t.IsActive());
    ExpectNear(coin->LocalPosition(), {0, 4, 0}, "stopped where the check failed");
}

TEST_F(NodeTweenTest, ARestartedTweenLeavesItsNodeAloneThroughTheDelay) {
    Node* coin = Node::Create("coin");
    // At 0.5 s the delay has used 0.25 s, leaving a quarter of the move: y = 2.
    Tween t =
        TweenLocalPosition(*coin, {0, 8, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).SetAutoKill(false);
    Run(0.5);
    ExpectNear(coin->LocalPosition(), {0, 2, 0}, "moving after the delay");
    t.Restart();
    ExpectNear(coin->LocalPosition(), {0, 0, 0}, "back at the start");
    // Moves the node away so that a write during the delay would show.
    coin->SetLocalPosition({5, 5, 5});
    Run(0.125);
    ExpectNear(coin->LocalPosition(), {5, 5, 5}, "untouched inside the delay");
    // 0.375 s after the restart, 0.125 s of it past the delay, gives y = 1. The start is the one
    // first captured, not (5, 5, 5).
    Run(0.25);
    ExpectNear(coin->LocalPosition(), {0, 1, 0}, "moving again from the start");
}

// A setter that fails once the tween is under way ends it, logged, like a failing first write does.
TEST_F(NodeTweenTest, AnObjectSetterFailingMidFlightEndsTheTween) {
    // Static so that the setter below can count without capturing anything. It outlives the test
    // body, hence the reset before use.
    static int writes;
    writes = 0;
    Node* coin = Node::Create("coin");
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    Tween t = TweenObjectValue(
        *coin, TweenTargetOf(*coin), [](Node& n) { return n.LocalPosition().x; },
        [](Node& n, float v) {
            // Throws before writing, so the node keeps the second frame's x = 2 instead of
            // reaching 3.
            if (++writes == 3) throw std::runtime_error("no room");
            n.SetLocalPosition({v, 0, 0});
        },
        8.0f, 1.0f);
    t.SetEase(Ease::Linear);
    // Five frames, two more than the setter survives; a count still at 3 shows it is not called
    // again.
    Run(0.625);
    // Put back before the expectations, so that later logging does not reach the capturing sink.
    SetLogSink(previous);
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(sink->Count(LogLevel::Error), 1);
    ExpectNear(coin->LocalPosition(), {2, 0, 0}, "the last good write");
}

}  // namespace
}  // namespace forge::eng
