#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/tween/Tween.h"

namespace forge::eng {
namespace {

// A plain float target and a manager of the test's own, stepped with exact binary fractions of a second.
class TweenTest : public ::testing::Test {
protected:
    static constexpr TweenTarget kA{tween_target::kValue, 1};
    static constexpr TweenTarget kB{tween_target::kValue, 2};

    Tween To(float& v, float end, float seconds, TweenTarget target = kA) {
        return m.To(
            target, [&v] { return v; }, [&v](float x) { v = x; }, end, seconds);
    }
    Tween By(float& v, float delta, float seconds, TweenTarget target = kA) {
        return m.By(
            target, [&v] { return v; }, [&v](float x) { v = x; }, delta, seconds);
    }
    void Step(double seconds, float dt = 0.125f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) m.Update(dt, dt);
    }

    TweenManager m;
    float x = 0.0f;
    float y = 0.0f;
};

TEST_F(TweenTest, EveryEaseStartsAndLandsExactly) {
    const double mid[][2] = {
        // ease value at 0.5 (or 0.25 for the in-out quad) of the standard curves
        {static_cast<double>(Ease::Linear), 0.5},        {static_cast<double>(Ease::InQuad), 0.25},
        {static_cast<double>(Ease::OutQuad), 0.75},      {static_cast<double>(Ease::OutBack), 1.0876975},
        {static_cast<double>(Ease::OutCirc), 0.8660254},
    };
    for (const auto& [ease, value] : mid) EXPECT_NEAR(EaseValue(static_cast<Ease>(ease), 0.5), value, 1e-6);
    EXPECT_DOUBLE_EQ(EaseValue(Ease::InOutQuad, 0.25), 0.125);

    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        x = 2.0f;
        Tween t = To(x, 10.0f, 1.0f).SetEase(ease);
        m.Update(0.0f, 0.0f);
        EXPECT_EQ(x, 2.0f) << e;
        Step(1.0);
        EXPECT_EQ(x, 10.0f) << e;
        EXPECT_FALSE(t.IsActive()) << e;
    }
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_FALSE(ParseEase("outback").has_value());
}

// The first loop is interpolated with what depends on the ends alone worked out once; every step must still
// be std::lerp of the ends to the bit, on both sides of zero, at zero, backwards, and past the ends when the
// ease overshoots.
TEST_F(TweenTest, FirstLoopStepsAreExactlyTheStandardLerp) {
    const double ends[][2] = {{2.0, 10.0}, {10.0, 2.0},  {-3.0, 4.0}, {4.0, -3.0}, {-8.0, -1.5},
                              {0.0, 5.0},  {-0.0, -2.0}, {7.0, 7.0},  {-0.0, 0.0}, {1e-300, 3.0}};
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::OutElastic};
    for (const auto& [a, b] : ends) {
        for (Ease ease : eases) {
            double v = a;
            m.To(kA, [&v] { return v; }, [&v](double d) { v = d; }, b, 1.0f).SetEase(ease);
            // Every loop's ends carry the incremental offset, zero times the range in the first.
            const double offset = 0.0 * (b - a);
            for (int k = 1; k <= 8; ++k) {
                m.Update(0.125f, 0.125f);
                const double want = std::lerp(a + offset, b + offset, EaseValue(ease, k * 0.125));
                EXPECT_EQ(std::signbit(v), std::signbit(want)) << a << " " << b << " ease " << int(ease) << " " << k;
                EXPECT_EQ(v, want) << a << " " << b << " ease " << int(ease) << " step " << k;
            }
        }
    }
}

// Three plain doubles, so that a vector's steps are seen to the bit before any rounding to floats.
struct Triple {
    double v[3];
};

}  // namespace

template <>
struct TweenTraits<Triple> {
    static constexpr int kSize = 3;
    static void Write(Triple t, double* out) { std::copy(t.v, t.v + 3, out); }
    static Triple Read(const double* in) { return {{in[0], in[1], in[2]}}; }
};

namespace {

// Steps at odd times inside the loop, where ends on one side of zero and fixed values are worked out by a
// clamp: still std::lerp to the bit, for each component of a vector whatever its neighbours' ends are.
TEST_F(TweenTest, StepsInsideALoopAreExactlyTheStandardLerp) {
    const Triple starts[] = {{{2.0, 10.0, 7.0}},
                             {{10.0, -3.0, -0.0}},
                             {{-8.0, 0.0, 0.1}},
                             {{-0.0, 0.0, 1e300}},
                             {{3e-310, -1.0, 5.0}}};
    const Triple ends[] = {{{10.0, 2.0, 7.0}},
                           {{2.0, 4.0, -0.0}},
                           {{-1.5, 0.0, 0.3}},
                           {{-0.0, -0.0, -1e300}},
                           {{5e-310, -1e-5, 5.0}}};
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine};
    constexpr float kDt = 0.0173f;
    constexpr float kLength = 1.3f;
    for (size_t c = 0; c < std::size(starts); ++c) {
        for (Ease ease : eases) {
            Triple v = starts[c];
            m.To(
                 kA, [&v] { return v; }, [&v](Triple t) { v = t; }, ends[c], kLength)
                .SetEase(ease);
            double position = 0.0;
            while (kLength - position > 1e-3) {
                m.Update(kDt, kDt);
                position += kDt;
                const double p = EaseValue(ease, position / static_cast<double>(kLength));
                for (int i = 0; i < 3; ++i) {
                    const double a = starts[c].v[i];
                    const double b = ends[c].v[i];
                    const double offset = 0.0 * (b - a);
                    const double want = std::lerp(a + offset, b + offset, p);
                    EXPECT_EQ(std::signbit(v.v[i]), std::signbit(want))
                        << c << " " << i << " at " << position;
                    EXPECT_EQ(v.v[i], want)
                        << c << " component " << i << " ease " << int(ease) << " at " << position;
                }
            }
            m.KillAll();
        }
    }
}

// Later loops take their ends from the first loop's (restart, yoyo) or from ends worked out once per loop
// (incremental); each step must still be std::lerp of the loop's ends to the bit, also when a restart runs
// the loops again from the first.
TEST_F(TweenTest, LaterLoopStepsAreExactlyTheStandardLerp) {
    const double ends[][2] = {{2.0, 10.0}, {10.0, 2.0}, {-3.0, 4.0}, {-8.0, -1.5}, {-0.0, -2.0}, {7.0, 7.0}};
    const LoopType types[] = {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental};
    for (const auto& [a, b] : ends) {
        for (LoopType type : types) {
            double v = a;
            Tween t = m.To(kA, [&v] { return v; }, [&v](double d) { v = d; }, b, 1.0f)
                          .SetEase(Ease::OutBack)
                          .SetLoops(-1, type);
            for (int run = 0; run < 2; ++run) {
                for (int k = 1; k <= 28; ++k) {
                    m.Update(0.125f, 0.125f);
                    const int loop = k / 8;
                    double time = (k % 8) * 0.125;
                    if (type == LoopType::Yoyo && loop % 2 == 1) time = 1.0 - time;
                    const double offset = (type == LoopType::Incremental ? loop : 0.0) * (b - a);
                    const double want = std::lerp(a + offset, b + offset, EaseValue(Ease::OutBack, time));
                    EXPECT_EQ(std::signbit(v), std::signbit(want)) << a << " " << b << " " << int(type) << " " << k;
                    EXPECT_EQ(v, want) << a << " " << b << " loops " << int(type) << " run " << run << " step " << k;
                }
                t.Restart();
            }
            t.Kill();
        }
    }
}

// A from tween made relative after it showed its from value starts from the new one.
TEST_F(TweenTest, RelativeFromMovesTheStartOfTheFirstLoop) {
    double v = 5.0;
    m.From(kA, [&v] { return v; }, [&v](double d) { v = d; }, 2.0, 1.0f).SetEase(Ease::Linear).SetRelative();
    EXPECT_EQ(v, 7.0);
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(v, std::lerp(7.0, 5.0, 0.25));
}

// A slot given back is handed out again as new: nothing of the tween that held it carries over.
TEST_F(TweenTest, AReusedSlotStartsFresh) {
    int completions = 0;
    Tween old = To(x, 8.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .SetLoops(3, LoopType::Yoyo)
                    .SetDelay(0.5f)
                    .OnComplete([&] { ++completions; });
    Step(0.75);
    old.Kill();
    x = 0.0f;
    Tween t = To(x, 4.0f, 0.5f);
    EXPECT_EQ(t.Duration(true), 0.5f);
    EXPECT_EQ(t.Delay(), 0.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(x, 3.0f);  // the default ease, from the value at the start
    Step(0.25);
    EXPECT_EQ(x, 4.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, FloatFrameStepsFinishOnTheLastFrame) {
    // 75 frames of 0.02 s add up to a little less than 1.5 s in floats; the move still ends on frame 75.
    bool done = false;
    To(x, 3.0f, 1.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    for (int i = 0; i < 74; ++i) m.Update(0.02f, 0.02f);
    EXPECT_FALSE(done);
    m.Update(0.02f, 0.02f);
    EXPECT_TRUE(done);
    EXPECT_EQ(x, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::pair<double, float>> samples;  // time, value
    };
    const Case cases[] = {
        {LoopType::Restart, 3, {{0.25, 0.25f}, {1.25, 0.25f}, {2.75, 0.75f}, {3.0, 1.0f}}},
        {LoopType::Yoyo, 3, {{0.25, 0.25f}, {1.25, 0.75f}, {2.25, 0.25f}, {3.0, 1.0f}}},
        {LoopType::Yoyo, 2, {{1.5, 0.5f}, {2.0, 0.0f}}},
        {LoopType::Incremental, 3, {{0.5, 0.5f}, {1.5, 1.5f}, {2.25, 2.25f}, {3.0, 3.0f}}},
    };
    for (const auto& c : cases) {
        float v = 0.0f;
        Tween t = To(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        double now = 0;
        for (const auto& [time, value] : c.samples) {
            Step(time - now);
            now = time;
            EXPECT_FLOAT_EQ(v, value) << static_cast<int>(c.type) << " loops " << c.loops << " at " << time;
        }
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessIncrementalTurnKeepsGoing) {
    // The glow of the reward window: -180 degrees every 2 s, each loop on from the last, forever.
    float z = 0.0f;
    Tween t = By(z, -180.0f, 2.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Step(5.0);
    EXPECT_FLOAT_EQ(z, -450.0f);
    Step(100.0);
    EXPECT_FLOAT_EQ(z, -9450.0f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(std::isinf(t.Duration(true)));

    // Completing an endless tween ends the loop now running.
    t.Complete();
    EXPECT_FLOAT_EQ(z, -9540.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int completed = 0;
    std::vector<bool> finished;
    Tween a = To(x, 8.0f, 1.0f, kA).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    a.OnFinished([&](bool c) { finished.push_back(c); });
    Tween b = To(y, 8.0f, 1.0f, kB).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(0.5);
    EXPECT_EQ(m.Kill(kA), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(x, 4.0f);  // stays where it was
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(finished, std::vector<bool>{false});
    Step(0.25);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 6.0f);  // the other target runs on

    b.Kill(true);
    EXPECT_EQ(y, 8.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m.ActiveCount(), 0);
    a.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(x, 4.0f);
}

TEST_F(TweenTest, RewindAndRestartByTarget) {
    x = 1.0f;
    Tween t = To(x, 5.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    Step(1.0);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(m.Rewind(kA), 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(t.IsPlaying());
    Step(1.0);
    EXPECT_EQ(x, 1.0f);  // rewound means paused

    EXPECT_EQ(m.Restart(kA), 1);
    Step(0.5);
    EXPECT_EQ(x, 1.0f);  // the delay runs again
    Step(1.0);
    EXPECT_EQ(x, 5.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off: it can be played again
    t.Restart();
    Step(1.0);
    EXPECT_EQ(x, 3.0f);  // from the start value taken the first time, not from where it ended
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
    To(x, 4.0f, 1.0f, kA).SetEase(Ease::Linear);
    To(y, 4.0f, 1.0f, kB).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(m.Pause(kA), 1);
    EXPECT_EQ(m.Count(kA, true), 0);
    Step(0.5);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 3.0f);
    m.Play(kA);
    Step(0.25);
    EXPECT_EQ(x, 2.0f);
}

TEST_F(TweenTest, RetargetedTweenAnswersToItsNewTarget) {
    Tween moved = To(x, 4.0f, 1.0f, kA).SetEase(Ease::Linear);
    Tween stays = To(y, 4.0f, 1.0f, kA).SetEase(Ease::Linear);
    moved.SetTarget(kB);
    EXPECT_EQ(m.Count(kA), 1);
    EXPECT_EQ(m.Count(kB), 1);
    EXPECT_EQ(m.Pause(kB), 1);
    Step(0.25);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(m.Kill(kA), 1);
    EXPECT_TRUE(moved.IsActive());
    EXPECT_FALSE(stays.IsActive());
    EXPECT_EQ(m.Kill(kB), 1);
    EXPECT_EQ(m.ActiveCount(), 0);
}

// Targets come and go with short-lived effects: one that comes after others ended answers for its own
// tweens only, and the ended ones for none.
TEST_F(TweenTest, TargetsThatComeAfterOthersEndedAnswerForTheirOwnTweens) {
    std::vector<float> values(20);
    auto target = [](uint64_t round, uint64_t i) {
        return TweenTarget{tween_target::kValue, 100 * round + i};
    };
    for (uint64_t round = 0; round < 3; ++round) {
        for (uint64_t i = 0; i < 10; ++i) {
            To(values[i], 1.0f, 1.0f, target(round, i));
            if (i % 2 == 0) To(values[10 + i], 1.0f, 2.0f, target(round, i));
        }
        for (uint64_t i = 0; i < 10; ++i) EXPECT_EQ(m.Count(target(round, i)), i % 2 == 0 ? 2 : 1) << round;
        if (round > 0) {
            for (uint64_t i = 0; i < 10; ++i) EXPECT_EQ(m.Count(target(round - 1, i)), 0) << round;
        }
        EXPECT_EQ(m.Kill(target(round, 4)), 2);
        Step(1.0);
        EXPECT_EQ(m.Count(target(round, 2)), 1) << "the longer tween plays on";
        Step(1.0);
        EXPECT_EQ(m.ActiveCount(), 0);
    }
}

// A search by target meets each of the target's tweens once, in creation order, also when a callback of
// the search gives another tween that target, and when a tween went to another target and came back.
TEST_F(TweenTest, SearchByTargetFollowsTargetsChangedOnTheWay) {
    float z = 0.0f;
    Tween back = To(z, 4.0f, 1.0f, kA);
    back.SetTarget(kB);
    back.SetTarget(kA);
    EXPECT_EQ(m.Count(kA), 1);
    EXPECT_EQ(m.Pause(kA), 1);
    EXPECT_EQ(m.Play(kA), 1);

    std::vector<std::string> done;
    Tween later;
    To(x, 4.0f, 1.0f, kA).OnComplete([&] {
        done.push_back("first");
        later.SetTarget(kA);  // made after this one, before the last: met in its turn
    });
    later = To(y, 4.0f, 1.0f, kB).OnComplete([&] { done.push_back("later"); });
    To(x, 4.0f, 1.0f, kA).OnComplete([&] { done.push_back("last"); });
    EXPECT_EQ(m.Kill(kA, true), 4);
    const std::vector<std::string> expected{"first", "later", "last"};
    EXPECT_EQ(done, expected);
    EXPECT_EQ(m.ActiveCount(), 0);
}

// Tweens that a search's callbacks make for its target are left to the next search, also when there are
// enough of them to move the target's list while it is read.
TEST_F(TweenTest, SearchByTargetLeavesTweensItsCallbacksMakeForLater) {
    int kills = 0;
    for (int i = 0; i < 3; ++i) {
        To(x, 4.0f, 1.0f, kA).OnKill([&] {
            if (++kills > 3) return;  // a search that met the new ones would come back here
            for (int k = 0; k < 20; ++k) To(y, 4.0f, 1.0f, kA);
        });
    }
    EXPECT_EQ(m.Kill(kA), 3);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(m.Count(kA), 60);
    EXPECT_EQ(m.Rewind(kA), 60);
}

TEST_F(TweenTest, StartValueIsTakenAfterTheDelay) {
    To(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25);
    x = 6.0f;  // moved by someone else during the delay
    Step(0.25);
    EXPECT_EQ(x, 6.0f);
    Step(0.5);
    EXPECT_EQ(x, 8.0f);
}

TEST_F(TweenTest, FromShowsItsValueAtOnceAndReturns) {
    x = 1.3f;
    Tween t = m.From(
                   kA, [this] { return x; }, [this](float v) { x = v; }, 0.0f, 0.25f)
                  .SetEase(Ease::Linear);
    EXPECT_EQ(x, 0.0f);
    Step(0.125);
    EXPECT_FLOAT_EQ(x, 0.65f);
    Step(0.125);
    EXPECT_FLOAT_EQ(x, 1.3f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ShortestAnglesTurnTheShortWay) {
    x = 350.0f;
    To(x, 10.0f, 1.0f).SetEase(Ease::Linear).SetShortestAngles();
    Step(0.5);
    EXPECT_FLOAT_EQ(x, 360.0f);
    Step(0.5);
    EXPECT_FLOAT_EQ(x, 370.0f);
}

TEST_F(TweenTest, PunchSwingsAndSettlesAtTheStart) {
    struct Case {
        float elasticity;
        bool swingsBack;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        x = 1.0f;
        m.Punch(
            kA, [this] { return x; }, [this](float v) { x = v; }, 0.3f, 0.25f, 3, c.elasticity);
        float high = x, low = x;
        for (int i = 0; i < 256; ++i) {
            m.Update(1.0f / 1024, 1.0f / 1024);
            high = std::max(high, x);
            low = std::min(low, x);
        }
        EXPECT_EQ(x, 1.0f);
        EXPECT_NEAR(high, 1.3f, 0.01f);  // the first swing reaches the full strength
        EXPECT_LE(high, 1.3f + 1e-6f);
        EXPECT_EQ(low < 1.0f - 0.05f, c.swingsBack) << c.elasticity;
        EXPECT_EQ(m.ActiveCount(), 0);
    }
}

// A punch swings the same whatever other punches run beside it: the sines one punch keeps for the next are
// never taken for another angle's, whether the others are of other lengths or a hair longer or shorter.
TEST_F(TweenTest, PunchSwingsAloneAsAmongOthers) {
    auto punch = [](TweenManager& manager, float& v, float seconds) {
        manager.Punch(
            kA, [&v] { return v; }, [&v](float x) { v = x; }, 0.5f, seconds, 5, 0.5f);
    };
    struct Case {
        const char* others;
        std::vector<float> lengths;
        bool othersFirst;
    };
    std::vector<float> otherLengths, hairOff;
    for (int i = 0; i < 40; ++i) otherLengths.push_back(0.05f + 0.01f * static_cast<float>(i));
    for (float seconds = 0.3f; hairOff.size() < 16;) {
        seconds = std::nextafter(seconds, 1.0f);
        hairOff.push_back(seconds);
        hairOff.push_back(0.6f - seconds);
    }
    for (const Case& c : {Case{"of other lengths", otherLengths, false}, Case{"a hair off", hairOff, true}}) {
        SCOPED_TRACE(c.others);
        TweenManager alone, crowd;
        float single = 1.0f, among = 1.0f;
        punch(alone, single, 0.3f);
        std::vector<float> others(c.lengths.size(), 1.0f);
        if (!c.othersFirst) punch(crowd, among, 0.3f);
        for (size_t i = 0; i < others.size(); ++i) punch(crowd, others[i], c.lengths[i]);
        if (c.othersFirst) punch(crowd, among, 0.3f);
        bool swung = false;
        for (int frame = 0; frame < 20; ++frame) {  // the whole punch
            alone.Update(1.0f / 60, 1.0f / 60);
            crowd.Update(1.0f / 60, 1.0f / 60);
            ASSERT_EQ(std::bit_cast<uint32_t>(single), std::bit_cast<uint32_t>(among)) << "frame " << frame;
            swung = swung || single != 1.0f;
        }
        EXPECT_TRUE(swung);
    }
}

TEST_F(TweenTest, SequenceTimeline) {
    // x over [0, 1], a gap to 1.5, y over [1.5, 2.5] joined by a callback at 1.5, x back down inserted at 3.
    std::vector<std::string> log;
    Sequence s = m.NewSequence();
    s.Append(To(x, 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(To(y, 2.0f, 1.0f, kB).SetEase(Ease::Linear).OnComplete([&] { log.push_back("y"); }))
        .InsertCallback(1.5f, [&] { log.push_back("at 1.5"); })
        .Insert(3.0f, To(x, 0.0f, 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { log.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);

    const std::pair<double, std::pair<float, float>> samples[] = {
        {0.5, {0.5f, 0.0f}},  {1.25, {1.0f, 0.0f}}, {2.0, {1.0f, 1.0f}},
        {3.25, {0.5f, 2.0f}}, {3.5, {0.0f, 2.0f}},
    };
    double now = 0;
    for (const auto& [time, xy] : samples) {
        Step(time - now);
        now = time;
        EXPECT_FLOAT_EQ(x, xy.first) << time;
        EXPECT_FLOAT_EQ(y, xy.second) << time;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"at 1.5", "y", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceStepsOnOneTargetSurviveALongFrame) {
    // The wheel button's press: 1 -> 0.95 -> 1.05 -> 1, each step starting where the last ended.
    x = 1.0f;
    Sequence s = m.NewSequence();
    s.Append(To(x, 0.95f, 0.125f)).Append(To(x, 1.05f, 0.125f)).Append(To(x, 1.0f, 0.125f));
    s.SetLoops(2, LoopType::Restart).SetAutoKill(false);
    m.Update(0.1875f, 0.1875f);  // halfway into the second step
    EXPECT_GT(x, 0.95f);
    EXPECT_LT(x, 1.05f);
    m.Update(10.0f, 10.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_TRUE(s.IsComplete());
    s.Rewind();
    EXPECT_FLOAT_EQ(x, 1.0f);
    s.Restart();
    m.Update(0.125f, 0.125f);
    EXPECT_FLOAT_EQ(x, 0.95f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrRunBackwards) {
    struct Case {
        LoopType type;
        std::vector<std::pair<double, std::pair<float, float>>> samples;  // time, (x, y)
    };
    const Case cases[] = {
        // A new loop puts every element back to its start, y included, which has not begun again yet.
        {LoopType::Restart, {{2.5, {0.5f, 0.0f}}, {3.5, {1.0f, 0.5f}}, {4.0, {1.0f, 1.0f}}}},
        {LoopType::Yoyo, {{2.5, {1.0f, 0.5f}}, {3.5, {0.5f, 0.0f}}, {4.0, {0.0f, 0.0f}}}},
    };
    for (const auto& c : cases) {
        x = y = 0.0f;
        Sequence s = m.NewSequence();
        s.Append(To(x, 1.0f, 1.0f).SetEase(Ease::Linear)).Append(To(y, 1.0f, 1.0f, kB).SetEase(Ease::Linear));
        s.SetLoops(2, c.type);
        double now = 0;
        for (const auto& [time, xy] : c.samples) {
            Step(time - now);
            now = time;
            EXPECT_FLOAT_EQ(x, xy.first) << static_cast<int>(c.type) << " at " << time;
            EXPECT_FLOAT_EQ(y, xy.second) << static_cast<int>(c.type) << " at " << time;
        }
        EXPECT_FALSE(s.IsActive());
    }
}

// Loops and delays given after a tween joined a sequence, or after it started, still decide when it ends.
TEST_F(TweenTest, LengthsFollowSettingsGivenLater) {
    Sequence s = m.NewSequence();
    Tween a = To(x, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    s.Append(a);  // endless inside a sequence: one loop
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    a.SetDelay(0.5f).SetLoops(2);
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    s.Append(To(y, 1.0f, 0.5f, kB).SetEase(Ease::Linear));
    a.SetLoops(1);  // shorter again, but y still starts where it was appended
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(2.5);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    Step(0.25);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Step(0.25);
    EXPECT_FALSE(s.IsActive());

    x = 0.0f;
    Tween t = To(x, 4.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    t.SetLoops(2);
    EXPECT_FLOAT_EQ(t.Duration(true), 2.0f);
    Step(1.0);
    EXPECT_EQ(x, 2.0f);  // halfway through the second loop
    EXPECT_TRUE(t.IsPlaying());
    Step(0.5);
    EXPECT_EQ(x, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleSlowsEveryTween) {
    m.SetTimeScale(0.5f);
    float z = 0.0f, w = 0.0f;
    To(x, 1.0f, 1.0f).SetEase(Ease::Linear);
    To(y, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime(true);
    Sequence s = m.NewSequence();
    s.AppendInterval(0.25f).Append(To(z, 1.0f, 0.75f).SetEase(Ease::Linear));
    Tween punch = m.Punch(
        kB, [&] { return w; }, [&](float v) { w = v; }, 1.0f, 1.0f);
    for (int i = 0; i < 8; ++i) m.Update(0.125f, 0.25f);  // 1 s of game time, 2 s of real time
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);  // the unscaled frame time is halved as well
    EXPECT_FLOAT_EQ(z, 1.0f / 3.0f);
    EXPECT_TRUE(punch.IsPlaying());
    EXPECT_EQ(m.ActiveCount(), 3);
    for (int i = 0; i < 8; ++i) m.Update(0.125f, 0.25f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(m.ActiveCount(), 0);
}

TEST_F(TweenTest, GoneTargetEndsItsTweens) {
    bool alive = true;
    std::vector<bool> finished;
    Tween t = To(x, 1.0f, 1.0f).SetAlive([&] { return alive; });
    t.OnFinished([&](bool c) { finished.push_back(c); });
    Step(0.25);
    alive = false;
    const float before = x;
    Step(0.25);
    EXPECT_EQ(x, before);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Tween first;
    Tween second = To(y, 1.0f, 2.0f, kB);
    Tween made;
    first = To(x, 1.0f, 0.25f).OnComplete([&] {
        second.Kill();
        first.Kill();  // its own, while completing
        made = To(x, 5.0f, 0.25f).SetEase(Ease::Linear);
    });
    Step(0.25);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ(x, 1.0f);  // the new tween starts on the next frame
    Step(0.25);
    EXPECT_EQ(x, 5.0f);
    // Slots are reused; the old handles never reach the tweens now living in them.
    for (int i = 0; i < 4; ++i) To(y, 0.0f, 1.0f, kB);
    first.Kill(true);
    second.Kill(true);
    EXPECT_EQ(m.Count(kB), 4);
}

// Giving a slot back ends the callbacks it held; what they owned may kill other tweens on the way, which
// gives those slots back from inside the first giving back.
// Tweens made by a callback mid-frame may move the list the frame walks: the tweens after the one that
// completed still take this frame's step, and the new ones start on the next.
TEST_F(TweenTest, TweensMadeMidFrameLeaveTheFrameWalkIntact) {
    std::vector<float> made(64, 0.0f);
    To(x, 1.0f, 0.125f).SetEase(Ease::Linear).OnComplete([&] {
        for (float& v : made) To(v, 1.0f, 0.125f).SetEase(Ease::Linear);
    });
    To(y, 1.0f, 0.25f).SetEase(Ease::Linear);
    m.Update(0.125f, 0.125f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(made.back(), 0.0f);
    m.Update(0.125f, 0.125f);
    EXPECT_EQ(y, 1.0f);
    for (float v : made) EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, CallbacksEndedWithTheirSlotMayKillOtherTweens) {
    struct KillsWhenGone {
        Tween victim;
        ~KillsWhenGone() { victim.Kill(); }
    };
    Tween victim = To(y, 1.0f, 4.0f, kB);
    auto owner = std::make_shared<KillsWhenGone>();
    owner->victim = victim;
    To(x, 1.0f, 0.25f).OnComplete([owner] {});
    owner.reset();
    EXPECT_TRUE(victim.IsActive());
    Step(0.25);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(m.ActiveCount(), 0);
    // Both slots serve again, and the old handles stay dead.
    Tween a = To(x, 2.0f, 0.25f).SetEase(Ease::Linear);
    Tween b = To(y, 3.0f, 0.25f, kB).SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 3.0f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(a.IsActive() || b.IsActive());
}

// A frame walks only the playing tweens, yet in creation order: one paused and played again goes back to
// its place, and one killed or played by a callback of the frame steps in it or not as its place says.
TEST_F(TweenTest, PlayedAgainOrKilledMidFrameKeepsCreationOrder) {
    std::vector<int> steps;
    auto tracked = [&](int id, float seconds) {
        return m.To(
            kA, [] { return 0.0f; }, [&steps, id](float) { steps.push_back(id); }, 1.0f, seconds);
    };
    auto frame = [&] {
        steps.clear();
        m.Update(0.125f, 0.125f);
        return steps;
    };
    using Ids = std::vector<int>;

    Tween older = tracked(1, 1.0f);
    Tween newer = tracked(2, 1.0f);
    EXPECT_EQ(frame(), (Ids{1, 2}));
    older.Pause();
    EXPECT_EQ(frame(), (Ids{2}));
    older.Play();
    EXPECT_EQ(frame(), (Ids{1, 2})) << "played again, the older tween keeps its place before the newer";
    older.Kill();
    newer.Kill();

    // Made in this order: fifth (paused), first, second, third, fourth (paused). The first's completion
    // kills the third before its step and plays the fourth, which steps in that frame; the second's
    // completion plays the fifth, which the frame has passed: it steps from the next frame on.
    Tween fifth = tracked(5, 1.0f);
    fifth.Pause();
    Tween third, fourth;
    Tween first = tracked(1, 0.125f).OnComplete([&] {
        third.Kill();
        fourth.Play();
    });
    tracked(2, 0.125f).OnComplete([&] { fifth.Play(); });
    third = tracked(3, 1.0f);
    fourth = tracked(4, 1.0f);
    fourth.Pause();
    EXPECT_EQ(frame(), (Ids{1, 2, 4}));
    EXPECT_FALSE(third.IsActive());
    EXPECT_EQ(frame(), (Ids{5, 4}));
    // The slots of the killed tweens are taken by new ones; the old handles stay dead.
    Tween made = tracked(6, 1.0f);
    EXPECT_TRUE(made.IsActive());
    EXPECT_FALSE(third.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(frame(), (Ids{5, 4, 6}));
    EXPECT_EQ(m.Count(kA), 3);
    m.KillAll();

    // Among many playing, the few that stop stay listed a while and are passed over: one played again
    // steps in its place, and a new tween in a killed one's slot steps once, as the newest.
    std::vector<Tween> many;
    for (int id = 10; id < 22; ++id) many.push_back(tracked(id, 1.0f));
    many[1].Pause();
    many[3].Kill();
    EXPECT_EQ(frame(), (Ids{10, 12, 14, 15, 16, 17, 18, 19, 20, 21}));
    tracked(22, 1.0f);
    many[1].Play();
    EXPECT_EQ(frame(), (Ids{10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
}

TEST_F(TweenTest, FailingSetterEndsTheTweenAndIsLogged) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    int calls = 0;
    Tween t = m.To(
        kA, [] { return 0.0f; },
        [&](float) {
            ++calls;
            throw std::runtime_error("target destroyed");
        },
        1.0f, 1.0f);
    Step(0.5);
    SetLogSink(previous);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(sink->Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace forge::eng
