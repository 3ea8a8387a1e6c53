/*
 * Drives CoTask by hand through its state transitions, pooling, coroutine chains, failure
 * reporting and the destruction of frames that cannot resume. Completion is synchronous: SetResult
 * and SetException run the waiting continuation before they return, so a test typically completes
 * a gate task and checks the effect on the next line. Pools and the exception handler list are
 * static state shared between tests, which is why the fixture clears them before and after each
 * one. An empty reported list shows that a failure stayed in its task or went to an awaiter rather
 * than to the handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/tasks/CoTask.h"

namespace forge {
namespace {

// Records what reaches the failure handler; every test starts with empty pools.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoTaskBase::ClearAllPools();
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ExceptionHandler.Add([this](const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                reported.push_back(ex.what());
            }
        });
    }
    void TearDown() override {
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ClearAllPools();
    }
    std::vector<std::string> reported;
};

// Returns the message of the exception that the call raised, or "" when it returned normally. An
// exception with an empty message would therefore pass for success, and one not derived from
// std::exception escapes to the test.
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// These messages are compared in full, so a change of wording in the runtime needs the same change
// here.
constexpr const char* kDone = "TaskT_TransitionToFinal_AlreadyCompleted";
constexpr const char* kPendingT =
    "CoTask<T> does not allow call GetResult directly when task not completed. Please use 'await'.";

// The two results carry different values, so a refused second SetResult that still overwrote the
// first would be noticed.
enum class Op { SetResult1, SetResult2, Fail, Take };

struct MachineCase {
    const char* name;
    bool pooled;
    std::vector<std::pair<Op, std::string>> steps;  // each step and the error it must raise ("" for none)
    // Read after the last step. A pooled task whose outcome was taken has been reset, so it ends
    // as Pending rather than Succeeded or Faulted.
    AwaiterStatus end;
    // Number of idle tasks in the CoTask<int> pool at the end, which is 1 only where a pooled
    // outcome was taken.
    std::size_t pooledAfter;
};

// A frame of a given size whose locals must come through its wait unchanged.
template <size_t N>
CoTask<> HoldPattern(CoTask<> gate, int seed, int* intact) {
    // The array is used on both sides of the wait, so it has to be preserved in the coroutine
    // frame, and N thereby drives the frame's size.
    unsigned char bytes[N];
    // The pattern wraps at 256: with seed 250, byte 0 is 250 and byte 1 is 257 - 256 = 1. Frames
    // with neighbouring seeds differ, so an overwrite by one of them shows up.
    for (size_t i = 0; i < N; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
    co_await gate;
    for (size_t i = 0; i < N; ++i) {
        // A damaged frame finishes normally but is not counted, so the test sees a total below
        // kFrames rather than an exception.
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) co_return;
    }
    ++*intact;
}

// Frames are recycled by size: many live at once, of several sizes (one beyond what is kept), ended in a
// scrambled order and made again, must never share memory.
TEST_F(TaskTest, FramesAliveAtOnceNeverShareMemory) {
    constexpr int kFrames = 600;
    for (int round = 0; round < 3; ++round) {
        std::vector<CoTask<>> gates;
        std::vector<CoTask<>> frames;
        int intact = 0;
        for (int i = 0; i < kFrames; ++i) {
            gates.push_back(CoTask<>::Create());
            switch (i % 4) {
                case 0: frames.push_back(HoldPattern<8>(gates.back(), i, &intact)); break;
                case 1: frames.push_back(HoldPattern<100>(gates.back(), i, &intact)); break;
                case 2: frames.push_back(HoldPattern<700>(gates.back(), i, &intact)); break;
                default: frames.push_back(HoldPattern<3000>(gates.back(), i, &intact)); break;
            }
        }
        // 7 and 600 share no factor, so the index visits each gate exactly once. In round 0 the
        // order is 0, 7, 14 and so on, wrapping at i = 86 to 602 - 600 = 2. A repeated index would
        // complete one gate twice and leave another frame suspended.
        for (int i = 0; i < kFrames; ++i) gates[(i * 7 + round) % kFrames].SetResult();
        EXPECT_EQ(intact, kFrames) << "round " << round;
        for (const CoTask<>& frame : frames) EXPECT_TRUE(frame.IsCompleted());
    }
}

TEST_F(TaskTest, StateMachineFollowsItsTable) {
    // In "pooled taken twice" the first Take returns 1, resets the task to Pending and puts it in
    // the pool, so the second Take gets the pending error. A plain task is not reset: its result
    // can be taken again, and in "plain failure taken once" the second Take raises nothing
    // although the status stays Faulted.
    const std::vector<MachineCase> cases = {
        {"pending result is refused", true, {{Op::Take, kPendingT}}, AwaiterStatus::Pending, 0},
        {"second result refused", false, {{Op::SetResult1, ""}, {Op::SetResult2, kDone}, {Op::Take, ""}}, AwaiterStatus::Succeeded, 0},
        {"failure after result refused", false, {{Op::SetResult1, ""}, {Op::Fail, kDone}, {Op::Take, ""}}, AwaiterStatus::Succeeded, 0},
        {"result after failure refused", false, {{Op::Fail, ""}, {Op::SetResult1, kDone}}, AwaiterStatus::Faulted, 0},
        {"pooled result taken", true, {{Op::SetResult1, ""}, {Op::Take, ""}}, AwaiterStatus::Pending, 1},
        {"pooled taken twice", true, {{Op::SetResult1, ""}, {Op::Take, ""}, {Op::Take, kPendingT}}, AwaiterStatus::Pending, 1},
        {"plain result kept", false, {{Op::SetResult1, ""}, {Op::Take, ""}, {Op::Take, ""}}, AwaiterStatus::Succeeded, 0},
        {"pooled failure taken", true, {{Op::Fail, ""}, {Op::Take, "boom"}}, AwaiterStatus::Pending, 1},
        {"plain failure taken once", false, {{Op::Fail, ""}, {Op::Take, "boom"}, {Op::Take, ""}}, AwaiterStatus::Faulted, 0},
        {"unawaited failure stays", true, {{Op::Fail, ""}}, AwaiterStatus::Faulted, 0},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows leave their task in the pool, and pooledAfter assumes that each row starts
        // from zero.
        CoTask<int>::ClearPool();
        CoTask<int> t = CoTask<int>::Create(c.pooled);
        EXPECT_EQ(t.FromPool(), c.pooled);
        int taken = 0;
        for (const auto& [op, error] : c.steps) {
            std::string got = ErrorOf([&] {
                switch (op) {
                    case Op::SetResult1: t.SetResult(1); break;
                    case Op::SetResult2: t.SetResult(2); break;
                    case Op::Fail: t.SetException(std::runtime_error("boom")); break;
                    case Op::Take: taken = t.GetResult(); break;
                }
            });
            EXPECT_EQ(got, error);
        }
        EXPECT_EQ(t.Status(), c.end);
        EXPECT_EQ(CoTask<int>::PoolCount(), c.pooledAfter);
        // The rows ending in Succeeded all take the result, so 0 here would mean no value was
        // delivered and 2 that the refused result got in.
        if (c.end == AwaiterStatus::Succeeded) {
            EXPECT_EQ(taken, 1) << "the first result stays";
        }
    }
    EXPECT_TRUE(reported.empty()) << "nothing is reported by completing or taking outcomes";

    CoTask<> plain = CoTask<>::Create(true);
    EXPECT_EQ(ErrorOf([&] { plain.GetResult(); }),
              "CoTask does not allow call GetResult directly when task not completed. Please use 'await'.");
}

TEST_F(TaskTest, ContinuationRunsInsideCompletionAndOnlyOnce) {
    std::vector<std::string> trace;
    CoTask<> t = CoTask<>::Create(true);
    t.OnCompleted([&] { trace.push_back("continued"); });
    // The limit applies even though the first continuation has not run yet; accepting a second
    // would have to drop one of the two waiters.
    EXPECT_EQ(ErrorOf([&] { t.OnCompleted([] {}); }), "CoTask is already awaited: a task has only one continuation");
    trace.push_back("before");
    t.SetResult();
    trace.push_back("after");
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "continued", "after"}));

    // Registered on a completed task: runs inside the registering call.
    bool ran = false;
    // The result was never taken, so this pooled task is still Succeeded and has not been
    // recycled.
    t.UnsafeOnCompleted([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(TaskTest, PoolHandsOutOldestFirstKeepsAtMost1001AndResetsValues) {
    std::vector<CoTask<int>> made;
    // All 1002 tasks are created before one is finished, so none can be a recycled one and they
    // are distinct objects.
    for (int i = 0; i < 1002; ++i) made.push_back(CoTask<int>::Create(true));
    for (CoTask<int>& t : made) {
        t.SetResult(7);
        EXPECT_EQ(t.GetResult(), 7);
    }
    EXPECT_EQ(CoTask<int>::PoolCount(), 1001u);  // queued while it held 1000, dropped at 1001
    CoTask<int> first = CoTask<int>::Create(true);
    CoTask<int> second = CoTask<int>::Create(true);
    // Handles in made still refer to the recycled objects, so equality tells which object the pool
    // handed out. Taking two of 1001 leaves 999.
    EXPECT_TRUE(first == made[0]);
    EXPECT_TRUE(second == made[1]);
    EXPECT_EQ(first.Status(), AwaiterStatus::Pending);
    EXPECT_EQ(CoTask<int>::PoolCount(), 999u);

    // A recycled task lets go of its old value.
    auto value = std::make_shared<int>(5);
    std::weak_ptr<int> watch = value;
    CoTask<std::shared_ptr<int>> p = CoTask<std::shared_ptr<int>>::Create(true);
    // Moving the pointer in leaves the task as its only owner. GetResult's temporary dies at the
    // end of the next statement, so watch expires only if the recycled task kept no copy.
    p.SetResult(std::move(value));
    EXPECT_EQ(*p.GetResult(), 5);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(CoTask<std::shared_ptr<int>>::Create(true) == p);
}

// --- coroutines -------------------------------------------------------------------------------------------

CoTask<int> Immediate(int v) { co_return v; }

CoTask<int> WaitFor(CoTask<int> gate, std::vector<std::string>* trace, std::string name) {
    trace->push_back(name + " start");
    int v = co_await gate;
    trace->push_back(name + " resumed");
    co_return v + 1;
}

// With the gate set to 3, the inner coroutine returns 3 + 1 = 4 and this one 4 * 10 = 40.
CoTask<int> Outer(CoTask<int> gate, std::vector<std::string>* trace) {
    CoTask<int> inner = WaitFor(gate, trace, "inner");
    int v = co_await inner;
    trace->push_back("outer resumed");
    co_return v * 10;
}

CoTask<> ThrowAfter(CoTask<> gate) {
    co_await gate;
    throw InvalidOperationException("late failure");
}

CoTask<std::string> CatchAtWaitPoint(CoTask<> inner) {
    try {
        co_await inner;
    } catch (const InvalidOperationException& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "no failure";
}

TEST_F(TaskTest, OperationThatNeverSuspendsHandsBackCompletedTask) {
    CoTask<int> t = Immediate(4);
    EXPECT_EQ(t.Status(), AwaiterStatus::Succeeded);
    // Taking the result is what returns the task to the pool; until then the count would be 0.
    EXPECT_EQ(t.GetResult(), 4);
    EXPECT_EQ(CoTask<int>::PoolCount(), 1u);
    // The next operation reuses that task.
    CoTask<int> again = Immediate(5);
    EXPECT_TRUE(again == t);
    EXPECT_EQ(again.GetResult(), 5);
}

TEST_F(TaskTest, CompletionRunsTheWholeWaitingChainBeforeSetResultReturns) {
    std::vector<std::string> trace;
    CoTask<int> gate = CoTask<int>::Create(true);
    CoTask<int> outer = Outer(gate, &trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start"})) << "started eagerly, up to its first wait";
    EXPECT_FALSE(outer.IsCompleted());
    gate.SetResult(3);
    trace.push_back("SetResult returned");
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner resumed", "outer resumed", "SetResult returned"}));
    EXPECT_EQ(outer.GetResult(), 40);
}

CoTask<> PassOn(CoTask<> inner) { co_await inner; }

// Yields the address of the caught exception object. The address is only compared, never
// dereferenced, because the object may be gone by the time the caller reads it.
CoTask<const void*> AddressAtWaitPoint(CoTask<> inner) {
    CoTask<> middle = PassOn(std::move(inner));
    try {
        co_await middle;
    } catch (const std::exception& e) {
        co_return &e;
    }
    co_return nullptr;
}

TEST_F(TaskTest, FailureReachesTheAwaiterAsTheSameExceptionAndIsNotReported) {
    CoTask<> gate = CoTask<>::Create(true);
    CoTask<> failing = ThrowAfter(gate);
    CoTask<std::string> catcher = CatchAtWaitPoint(failing);
    gate.SetResult();
    EXPECT_EQ(catcher.GetResult(), "caught late failure");

    // Through two awaits the waiter catches the very object first thrown, so its recorded origin survives.
    std::exception_ptr origin = std::make_exception_ptr(InvalidOperationException("origin"));
    const void* thrown = nullptr;
    // Records the address the same way the coroutine does, as a std::exception reference. The
    // comparison relies on rethrow_exception throwing the stored object itself, since the standard
    // also lets an implementation throw a copy.
    try {
        std::rethrow_exception(origin);
    } catch (const std::exception& e) {
        thrown = &e;
    }
    CoTask<> producer = CoTask<>::Create(true);
    CoTask<const void*> waiter = AddressAtWaitPoint(producer);
    producer.SetException(origin);
    EXPECT_EQ(waiter.GetResult(), thrown);
    EXPECT_TRUE(reported.empty());
}

TEST_F(TaskTest, StartDetachedReportsFailuresOnceAndRecyclesSuccesses) {
    CoTask<> failed = CoTask<>::Create(true);
    failed.SetException(std::runtime_error("already failed"));
    failed.StartDetached();
    EXPECT_EQ(reported, (std::vector<std::string>{"already failed"})) << "reported during StartDetached";

    reported.clear();
    CoTask<> later = CoTask<>::Create(true);
    // Detaching a pending task reports nothing yet; it only arranges that a later failure goes to
    // the handler, as no awaiter will take it.
    later.StartDetached();
    EXPECT_TRUE(reported.empty());
    later.SetException(std::runtime_error("failed later"));
    EXPECT_EQ(reported, (std::vector<std::string>{"failed later"})) << "reported inside SetException, once";

    reported.clear();
    CoTask<>::ClearPool();
    CoTask<int> ok = CoTask<int>::Create(true);
    ok.SetResult(1);
    // Nobody calls GetResult on a detached task, so StartDetached has to consume the success
    // itself for the task to reach the pool.
    ok.StartDetached();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(CoTask<int>::PoolCount(), 1u);

    CoTask<> none;
    EXPECT_NO_THROW(none.StartDetached());
    EXPECT_EQ(reported.size(), 1u) << "an empty handle is reported, not thrown";
}

CoVoid FireAndForget(CoTask<> gate) {
    co_await gate;
    throw std::runtime_error("fire and forget failed");
}

// The co_return is never reached, but it makes the function a coroutine. Without it the throw
// would leave through the plain call in the test instead of being reported.
CoTaskCompleted CompletedKind() { throw std::runtime_error("completed kind failed"); co_return; }

CoTask<int> AwaitCompleted() {
    co_await CoTask<>::CompletedTask();
    co_return 1;
}

TEST_F(TaskTest, FireAndForgetFailuresAreReported) {
    CoTask<> gate = CoTask<>::Create(true);
    FireAndForget(gate).StartDetached();
    EXPECT_TRUE(reported.empty());
    gate.SetResult();
    CompletedKind();
    EXPECT_EQ(reported, (std::vector<std::string>{"fire and forget failed", "completed kind failed"}));

    CoTask<int> t = AwaitCompleted();
    EXPECT_TRUE(t.IsCompleted()) << "awaiting the completed task never suspends";
}

// The awaited tasks are temporaries of the co_await expression, so they must survive in the frame
// while it is suspended. A gate result of 5 gives 1 + (5 + 1) = 7.
CoTask<int> AwaitTemporaries(CoTask<int> gate, std::vector<std::string>* trace) {
    int a = co_await Immediate(1);
    int b = co_await WaitFor(std::move(gate), trace, "temporary");
    co_return a + b;
}

TEST_F(TaskTest, AwaitingTemporariesWorks) {
    std::vector<std::string> trace;
    CoTask<int> gate = CoTask<int>::Create(true);
    CoTask<int> t = AwaitTemporaries(gate, &trace);
    gate.SetResult(5);
    EXPECT_EQ(t.GetResult(), 7);
}

// --- suspended frames that can never resume ---------------------------------------------------------------

struct AliveCounter {
    // Points at the test's own counter, which must outlive the frames that hold a guard because
    // the destructor writes through it.
    int* count;
    explicit AliveCounter(int* c) : count(c) { ++*count; }
    ~AliveCounter() { --*count; }
};

CoTask<int> HoldsFrame(CoTask<int> gate, int* alive) {
    AliveCounter guard(alive);
    int v = co_await gate;
    co_return v;
}

CoTask<> AwaitsHolder(CoTask<int> gate, int* alive) {
    AliveCounter guard(alive);
    // Handed on, not copied: a frame that kept a copy of the task it waits on would keep itself alive.
    CoTask<int> inner = HoldsFrame(std::move(gate), alive);
    co_await inner;
}

CoTask<> AwaitsOrphan(int* alive) {
    AliveCounter guard(alive);
    CoTask<> nobodyCompletesThis = CoTask<>::Create(true);
    co_await nobodyCompletesThis;
}

TEST_F(TaskTest, DroppingAPendingTaskFreesTheFramesWaitingOnIt) {
    int alive = 0;
    {
        CoTask<int> gate = CoTask<int>::Create(true);
        CoTask<> outer = AwaitsHolder(gate, &alive);
        outer.StartDetached();
        // Both coroutines started eagerly and are suspended: the holder waits on the gate, and the
        // outer one waits on the holder.
        EXPECT_EQ(alive, 2);
        // The caller lets go of the outer task: the frames still live, owned by the pending gate.
        outer = CoTask<>();
        EXPECT_EQ(alive, 2);
    }
    // The last handle to the gate went with the scope. Destroying the gate destroys the holder's
    // frame, and that in turn releases the frame waiting on the holder.
    EXPECT_EQ(alive, 0) << "the producer dropped the gate: the whole chain is destroyed";

    // A wait on a task that nothing can complete is freed as soon as it suspends.
    CoTask<> t = AwaitsOrphan(&alive);
    // Once the coroutine is suspended, nothing outside its frame holds the inner task, so frame
    // and task go together. The returned handle stays valid but pending, and the loss is not
    // reported as a failure.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace forge
