#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TimerFixture.h"

namespace forge {
namespace {

using test::kFailingTimer;
using test::kProbeTimer;
using test::kUnhandledTimer;
using test::Token;

std::vector<int64_t> Offsets(const std::vector<int64_t>& times, int64_t from) {
    std::vector<int64_t> out;
    for (int64_t t : times) out.push_back(t - from);
    return out;
}

size_t CountContaining(const std::vector<std::string>& texts, const std::string& part) {
    size_t n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos;
    return n;
}

using TimerComponentTest = test::TimerTest;

TEST_F(TimerComponentTest, RepeatedTimersFireEveryPeriodFromThePassThatFiredThem) {
    struct Case {
        int64_t period;
        int64_t step;
        std::vector<int64_t> fired;  // frame times after arming
    };
    const Case cases[] = {
        {100, 50, {100, 200, 300}},
        {1000, 50, {1000, 2000, 3000}},
        // Each period starts at the frame that fired: late frames stretch it, never compress the next one.
        {100, 30, {120, 240, 360}},
    };
    for (const test::TimerService& service : Services()) {
        SCOPED_TRACE(service.name);
        log_.Clear();
        EXPECT_EQ(service.repeated(99, kProbeTimer, Probe("too short")), 0);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_EQ(log_.Errors()[0].rfind("time too small: 99", 0), 0u);

        for (const Case& c : cases) {
            SCOPED_TRACE(c.period);
            times.clear();
            int64_t from = Now();
            int64_t id = service.repeated(c.period, kProbeTimer, Probe("repeat"));
            ASSERT_NE(id, 0);
            Run(c.fired.back(), c.step);
            EXPECT_EQ(Offsets(times, from), c.fired);
            EXPECT_TRUE(service.remove(id));
            EXPECT_EQ(id, 0);
            EXPECT_FALSE(service.remove(id));
            // Let the removed timer's due time pass, so the next case starts on an empty service.
            Run(c.period, c.step);
            EXPECT_EQ(times.size(), c.fired.size());
        }
    }
}

TEST_F(TimerComponentTest, AFrameHitchFiresEachDueTimerOnceInDueOrder) {
    for (const test::TimerService& service : Services()) {
        SCOPED_TRACE(service.name);
        trace.clear();
        times.clear();
        int64_t from = Now();
        int64_t repeat = service.repeated(1000, kProbeTimer, Probe("repeat"));
        service.once(from + 1000, kProbeTimer, Probe("once at 1 s"));
        service.once(from + 3000, kProbeTimer, Probe("once at 3 s"));
        Frame(5000);
        EXPECT_EQ(trace, (std::vector<std::string>{"repeat", "once at 1 s", "once at 3 s"}));
        // The repeated timer does not catch up: its next period starts at the hitch.
        Run(950);
        EXPECT_EQ(trace.size(), 3u);
        Frame(50);
        EXPECT_EQ(trace.back(), "repeat");
        EXPECT_EQ(Offsets(times, from), (std::vector<int64_t>{5000, 5000, 5000, 6000}));
        service.remove(repeat);
        Run(1000);
    }
}

TEST_F(TimerComponentTest, HandlersRemovingTimersDuringThePass) {
    for (const test::TimerService& service : Services()) {
        SCOPED_TRACE(service.name);
        trace.clear();
        int64_t from = Now();

        // A repeated timer that removes itself stays removed; a once-timer has already left when it runs.
        int64_t repeat = 0;
        bool repeatRemoved = false;
        Ref<test::TimerProbe> r = Probe("repeat removes itself");
        r->onFire = [&] { repeatRemoved = service.remove(repeat); };
        repeat = service.repeated(1000, kProbeTimer, r);

        int64_t once = 0;
        bool onceRemoved = true;
        Ref<test::TimerProbe> o = Probe("once removes itself");
        o->onFire = [&] { onceRemoved = service.remove(once); };
        once = service.once(from + 1000, kProbeTimer, o);

        // A timer removed by an earlier handler of the same pass does not fire.
        int64_t second = 0;
        Ref<test::TimerProbe> first = Probe("first");
        first->onFire = [&] { service.remove(second); };
        service.once(from + 2000, kProbeTimer, first);
        second = service.once(from + 2000, kProbeTimer, Probe("second"));

        Run(3000);
        EXPECT_EQ(trace, (std::vector<std::string>{"repeat removes itself", "once removes itself", "first"}));
        EXPECT_TRUE(repeatRemoved);
        EXPECT_FALSE(onceRemoved);
        EXPECT_EQ(repeat, 0);
        EXPECT_EQ(once, 0);
        EXPECT_EQ(second, 0);
    }
}

TEST_F(TimerComponentTest, ATimerArmedAfterARemovalKeepsItsOwnTime) {
    for (const test::TimerService& service : Services()) {
        SCOPED_TRACE(service.name);
        trace.clear();
        times.clear();
        int64_t from = Now();

        // The removed timers' due times still come round; only the new timers' own times count.
        int64_t once = service.once(from + 1000, kProbeTimer, Probe("removed once"));
        int64_t repeat = service.repeated(500, kProbeTimer, Probe("removed repeat"));
        service.remove(once);
        service.remove(repeat);
        CoTask<> wait = service.wait(1500, nullptr);
        service.once(from + 2000, kProbeTimer, Probe("new once"));

        Run(1000);
        EXPECT_FALSE(wait.IsCompleted());
        EXPECT_TRUE(trace.empty());
        Run(500);
        EXPECT_TRUE(wait.IsCompleted());
        Run(1000);
        EXPECT_EQ(trace, std::vector<std::string>{"new once"});
        EXPECT_EQ(Offsets(times, from), std::vector<int64_t>{2000});
    }
}

// Lets the test see whether a waiting frame was resumed or released.
struct FrameMark {
    explicit FrameMark(bool* released) : released_(released) {}
    FrameMark(FrameMark&& o) noexcept : released_(std::exchange(o.released_, nullptr)) {}
    FrameMark(const FrameMark&) = delete;
    ~FrameMark() {
        if (released_) *released_ = true;
    }
    bool* released_;
};

CoVoid AwaitWait(CoTask<> wait, bool* resumed, FrameMark /*held by the frame*/) {
    co_await wait;
    *resumed = true;
}

TEST_F(TimerComponentTest, WaitsCompleteOnTimeOrOnCancellation) {
    std::vector<test::TimerService> services = Services();
    for (size_t i = 0; i < services.size(); ++i) {
        const test::TimerService& service = services[i];
        SCOPED_TRACE(service.name);
        log_.Clear();

        // Real time completes a wait of 0 at once; game time in its next pass.
        CoTask<> zero = service.wait(0, nullptr);
        EXPECT_EQ(zero.IsCompleted(), i == 0);
        Frame(50);
        EXPECT_TRUE(zero.IsCompleted());

        CoTask<> half = service.wait(500, nullptr);
        Run(450);
        EXPECT_FALSE(half.IsCompleted());
        Frame(50);
        EXPECT_TRUE(half.IsCompleted());

        // Cancelling ends the wait normally, inside the cancel call.
        Token token = std::make_shared<CoCancellationToken>();
        CoTask<> cancelled = service.wait(5000, token);
        token->Cancel();
        ASSERT_TRUE(cancelled.IsCompleted());
        EXPECT_EQ(cancelled.Status(), AwaiterStatus::Succeeded);

        // A token cancelled beforehand fails the wait; its timer later completes the abandoned task quietly.
        {
            Token early = std::make_shared<CoCancellationToken>();
            early->Cancel();
            // Scoped: a task whose result was taken goes back to the pool, and a handle kept to it would
            // hold whatever task the pool hands out next.
            CoTask<> refused = service.wait(100, early);
            ASSERT_TRUE(refused.IsCompleted());
            EXPECT_THROW(refused.GetResult(), InvalidOperationException);
        }
        Run(5000);
        EXPECT_TRUE(log_.Errors().empty());

        // Pending waits go with the service: the waiting frame is released, never resumed.
        bool resumed = false;
        bool released = false;
        AwaitWait(service.wait(60000, nullptr), &resumed, FrameMark(&released));
        EXPECT_FALSE(released);
        service.drop();
        EXPECT_TRUE(released);
        EXPECT_FALSE(resumed);
    }
}

TEST_F(TimerComponentTest, ATokenOutlivingItsServiceEndsNoOtherWait) {
    Token token = std::make_shared<CoCancellationToken>();
    CoTask<> gone = timeScale->ScaleTimerComponent->WaitAsync(5000, token);
    timeScale->Dispose();
    timeScale.reset();
    // The new services number their waits from 1 again, as the gone one did.
    timeScale = client->AddComponent<TimeScaleComponent>();
    CoTask<> scaled = timeScale->ScaleTimerComponent->WaitAsync(5000, nullptr);
    CoTask<> unscaled = timeScale->UnscaleTimerComponent->WaitAsync(5000, nullptr);
    token->Cancel();
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_FALSE(unscaled.IsCompleted());
    EXPECT_FALSE(gone.IsCompleted());
    Run(5000);
    EXPECT_TRUE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsCompleted());
}

TEST_F(TimerComponentTest, FailingHandlersLeaveThePassAndTheRestFiresLater) {
    for (const test::TimerService& service : Services()) {
        SCOPED_TRACE(service.name);
        trace.clear();
        times.clear();
        log_.Clear();
        int64_t from = Now();

        // A kind without handler fails in its pass; the timer queued behind it fires in the next pass that
        // reaches a due time.
        service.once(from + 1000, kUnhandledTimer, Probe("unhandled"));
        service.once(from + 1000, kProbeTimer, Probe("queued"));
        service.once(from + 2000, kProbeTimer, Probe("later"));
        Run(1000);
        EXPECT_TRUE(trace.empty());
        EXPECT_EQ(CountContaining(log_.Errors(), "Invoke error: TimerCallback 9199"), 1u);
        Run(1000);
        EXPECT_EQ(trace, (std::vector<std::string>{"queued", "later"}));
        EXPECT_EQ(Offsets(times, from), (std::vector<int64_t>{2000, 2000}));

        // A failing repeated timer was re-armed before its handler ran, so it keeps firing.
        trace.clear();
        int64_t failing = service.repeated(1000, kFailingTimer, Probe("failing"));
        Run(2000);
        EXPECT_EQ(trace, (std::vector<std::string>{"failing", "failing"}));
        EXPECT_EQ(CountContaining(log_.Errors(), "probe timer failed"), 2u);
        service.remove(failing);

        // An argument of another class reaches the handler as null.
        service.once(Now() + 100, kProbeTimer, client);
        Run(1000);
        EXPECT_EQ(test::NullProbeRuns(), 1);
        test::NullProbeRuns() = 0;
    }
}

TEST_F(TimerComponentTest, OnceTimersAtAndBeforeTheFrameTime) {
    TimerComponent* timers = TimerComponent::Instance();
    int64_t from = Now();
    timers->NewOnceTimer(from + 50, kProbeTimer, Probe("due at the frame"));
    timers->NewOnceTimer(from + 51, kProbeTimer, Probe("1 ms later"));
    Frame(50);
    EXPECT_EQ(trace, (std::vector<std::string>{"due at the frame"}));
    Frame(1);
    EXPECT_EQ(trace.back(), "1 ms later");

    // A time already past is logged and fires in the next pass all the same.
    timers->NewOnceTimer(Now() - 10, kProbeTimer, Probe("late"));
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("new once time too small: " + std::to_string(Now() - 10), 0), 0u);
    EXPECT_EQ(trace.back(), "1 ms later");
    Frame(1);
    EXPECT_EQ(trace.back(), "late");

    // A frame timer fires in every pass from the next one on.
    trace.clear();
    int64_t frameTimer = timers->NewFrameTimer(kProbeTimer, Probe("frame"));
    for (int i = 0; i < 3; ++i) Frame(20);
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_TRUE(timers->Remove(frameTimer));
}

// The device clock set back while the game runs: what runs for a span (a repeated timer, a frame timer, a
// wait) goes on running for what it had left, instead of standing still until the clock is back where it
// was; what is due at a given time (a once-timer, a wait till a time) still waits for that time.
TEST_F(TimerComponentTest, AClockSetBackKeepsSpansRunningAndDeadlinesInPlace) {
    TimerComponent* timers = TimerComponent::Instance();
    const int64_t from = Now();
    std::vector<std::string> ended;
    auto wait = [&ended](CoTask<> task, std::string name) -> CoTask<> {
        co_await task;
        ended.push_back(std::move(name));
    };
    int64_t repeat = timers->NewRepeatedTimer(1000, kProbeTimer, Probe("repeat"));
    int64_t frame = timers->NewFrameTimer(kProbeTimer, Probe("frame"));
    timers->NewOnceTimer(from + 3000, kProbeTimer, Probe("once at 3 s"));
    CoTask<> span = wait(timers->WaitAsync(2000), "wait 2 s");
    CoTask<> till = wait(timers->WaitTillAsync(from + 3000), "wait till 3 s");
    span.StartDetached();
    till.StartDetached();
    Run(500);
    trace.clear();

    const int64_t hour = 3600000;
    clock_.Clock().Advance(-hour);
    Frame(50);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame"})) << "a frame timer fires in every pass";
    // The frame of the jump counts for nothing: the rest of each span runs from the frame after it.
    Run(1500);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "repeat"), 2) << "every second, as before";
    EXPECT_EQ(ended, (std::vector<std::string>{"wait 2 s"}));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "once at 3 s"), 0);

    // Back at the deadline's own time, an hour later.
    clock_.Clock().Set(from + 3000);
    Frame(0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "once at 3 s"), 1);
    EXPECT_EQ(ended, (std::vector<std::string>{"wait 2 s", "wait till 3 s"}));
    EXPECT_TRUE(timers->Remove(repeat));
    EXPECT_TRUE(timers->Remove(frame));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

TEST_F(TimerComponentTest, CancelAfterCancelsALiveTokenOnly) {
    Token live = std::make_shared<CoCancellationToken>();
    CoTask<> cancelling = CoCancellationTokenHelper::CancelAfter(live, 500);
    Run(450);
    EXPECT_FALSE(live->IsDispose());
    Frame(50);
    EXPECT_TRUE(live->IsDispose());
    EXPECT_TRUE(cancelling.IsCompleted());

    // Cancelled meanwhile: the delay still runs out, and nothing happens at its end.
    Token other = std::make_shared<CoCancellationToken>();
    int ran = 0;
    other->Add([&] { ++ran; });
    CoTask<> late = CoCancellationTokenHelper::CancelAfter(other, 500);
    other->Cancel();
    EXPECT_FALSE(late.IsCompleted());
    Run(500);
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace forge
