/*
 * Tests a one-shot cancellation token and the WaitAll and WaitAny combinators on tasks that the
 * tests complete by hand. Waiters resume inside the SetResult, SetException or Cancel call that
 * releases them, so expectations follow directly, without a loop or a thread. The fixture's trace
 * receives both the lines written by callbacks and waiters and the failures passed to the
 * exception handler, so one vector comparison also checks the order between resuming and
 * reporting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTaskHelper.h"

namespace forge {
namespace {

class CombinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ExceptionHandler.Add([this](const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                trace.push_back(std::string("reported ") + ex.what());
            }
        });
    }
    // The handler list is static and its lambda captures this fixture, so it must be emptied
    // before the fixture is destroyed.
    void TearDown() override { CoTaskBase::ExceptionHandler.Clear(); }
    std::vector<std::string> trace;
};

using Token = std::shared_ptr<CoCancellationToken>;

TEST_F(CombinatorTest, TokenIsOneShot) {
    EXPECT_FALSE(CoTaskHelper::IsCancel(nullptr));
    Token token = std::make_shared<CoCancellationToken>();
    EXPECT_FALSE(CoTaskHelper::IsCancel(token));

    auto removed = token->Add([this] { trace.push_back("removed ran"); });
    token->Add([this] { trace.push_back("first"); });
    token->Remove(removed);
    token->Add([&] {
        trace.push_back("second");
        token->Cancel();  // already cancelled: nothing
    });
    token->Add([&] { token->Add([] {}); });  // adding during cancellation fails and is reported
    // Comes after the callback that throws, to show that one failing callback does not stop those
    // behind it.
    token->Add([this] { trace.push_back("last still runs"); });
    token->Cancel();
    EXPECT_TRUE(CoTaskHelper::IsCancel(token));
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "reported CoCancellationToken is already cancelled",
                                               "last still runs"}));

    trace.clear();
    // After cancelling, a second Cancel and the removal of an old id do nothing, while Add throws.
    token->Cancel();
    token->Remove(removed);
    EXPECT_THROW(token->Add([] {}), InvalidOperationException);
    EXPECT_TRUE(trace.empty());
}

TEST_F(CombinatorTest, TokenRunsWhatIsLeftInTheOrderAdded) {
    // Each step adds the next letter, or (a digit) removes the callback added at that step.
    struct Case {
        const char* steps;
        const char* ran;
    };
    // In "ab0c1d" the steps are a=0, b=1, remove 0, c=3, remove 1, d=5, which leaves "cd".
    const Case cases[] = {
        {"abc", "abc"},
        {"ab1c", "ac"},
        {"ab0c", "bc"},
        {"a0bc", "bc"},
        {"a0b2c", "c"},
        {"ab0c1d", "cd"},
    };
    for (const Case& c : cases) {
        Token token = std::make_shared<CoCancellationToken>();
        std::string ran;
        std::vector<CoCancellationToken::CallbackId> ids;
        for (const char* step = c.steps; *step; ++step) {
            if (*step >= '0' && *step <= '9') {
                token->Remove(ids[*step - '0']);
                // A placeholder keeps ids indexed by step: in "a0b2c" the digit 2 must find b,
                // which was added at step 2.
                ids.push_back(0);
            } else {
                // Copied because the callback runs in Cancel, after the loop has moved the step
                // pointer on.
                const char name = *step;
                ids.push_back(token->Add([&ran, name] { ran += name; }));
            }
        }
        token->Cancel();
        EXPECT_EQ(ran, c.ran) << c.steps;
    }
}

// A stand-in for a service wait that takes a token: one callback while waiting, removed when the wait ends;
// cancelling ends the wait normally.
struct WaitService {
    std::vector<CoTask<>> pending;

    // The token is taken by value so that the coroutine frame still owns it when the wait resumes
    // and removes its callback.
    CoTask<> Wait(Token token) {
        CoTask<> tcs = CoTask<>::Create(true);
        pending.push_back(tcs);
        CoCancellationToken::CallbackId id = 0;
        if (token) {
            // The completion check keeps Cancel from finishing a wait that its producer has
            // already finished.
            id = token->Add([tcs]() mutable {
                if (!tcs.IsCompleted()) tcs.SetResult();
            });
        }
        co_await tcs;
        // When Cancel ended the wait, this line runs inside the token's own callback, so Remove
        // has to work while the token is still cancelling.
        if (token) token->Remove(id);
    }
};

CoTask<> Combined(CoTask<> all, std::vector<std::string>* trace, std::string name) {
    co_await all;
    trace->push_back(name + " resumed");
}

TEST_F(CombinatorTest, EmptyAndAlreadyCompleteListsFinishInsideTheCall) {
    std::vector<CoTask<>> none;
    // Standard C++ has no zero-length arrays, so the empty case is a span of length 0 over one
    // unused element.
    CoTask<> arrayForm[0 + 1];
    EXPECT_TRUE(CoTaskHelper::WaitAll(none).IsCompleted());
    EXPECT_TRUE(CoTaskHelper::WaitAny(std::span<CoTask<>>(arrayForm, 0)).IsCompleted());

    std::vector<CoTask<>> done;
    for (int i = 0; i < 3; ++i) {
        done.push_back(CoTask<>::Create(true));
        done.back().SetResult();
    }
    CoTask<> all = CoTaskHelper::WaitAll(done);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(done[0]) << "the tasks were consumed";
}

TEST_F(CombinatorTest, WaitAllCountsFailuresAsFinishedAndReportsThemAfterResuming) {
    CoTask<> a = CoTask<>::Create(true), b = CoTask<>::Create(true), c = CoTask<>::Create(true);
    CoTask<> waiter = Combined(CoTaskHelper::WaitAll({a, b, c}), &trace, "all");
    a.SetResult();
    c.SetResult();
    EXPECT_TRUE(trace.empty());
    // This is the last outstanding task: the waiter resumes first and the failure reaches the
    // handler after it, both before SetException returns.
    b.SetException(std::runtime_error("b failed"));
    EXPECT_EQ(trace, (std::vector<std::string>{"all resumed", "reported b failed"}));
    EXPECT_TRUE(waiter.IsCompleted());
    waiter.GetResult();  // the combined wait itself succeeded
}

TEST_F(CombinatorTest, WaitAnyResumesAtTheFirstCompletion) {
    CoTask<> a = CoTask<>::Create(true), b = CoTask<>::Create(true);
    CoTask<> tasks[] = {a, b};
    CoTask<> waiter = Combined(CoTaskHelper::WaitAny(tasks), &trace, "any");
    b.SetResult();
    EXPECT_EQ(trace, (std::vector<std::string>{"any resumed"}));
    a.SetResult();  // counts further down, changes nothing
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(CombinatorTest, CancellingTheTokenEndsEveryCombinedWaitInsideCancel) {
    WaitService service;
    Token token = std::make_shared<CoCancellationToken>();
    std::vector<CoTask<>> waits;
    for (int i = 0; i < 3; ++i) waits.push_back(service.Wait(token));
    CoTask<> all = Combined(CoTaskHelper::WaitAll(waits), &trace, "all");

    Token other = std::make_shared<CoCancellationToken>();
    std::vector<CoTask<>> race;
    race.push_back(service.Wait(other));
    // Without a token no callback is registered, so only completing the pending task can end this
    // wait.
    race.push_back(service.Wait(nullptr));
    CoTask<> any = Combined(CoTaskHelper::WaitAny(race), &trace, "any");

    // Each of the three callbacks ends one wait, and the third releases the combined one; the race
    // hangs on another token and must not move.
    token->Cancel();
    EXPECT_EQ(trace, (std::vector<std::string>{"all resumed"}));
    EXPECT_TRUE(all.IsCompleted());
    other->Cancel();
    EXPECT_EQ(trace, (std::vector<std::string>{"all resumed", "any resumed"}));
    // The wait without a token is still pending; its producer finishes it later without effect on `any`.
    service.pending.back().SetResult();
    EXPECT_EQ(trace.size(), 2u);
}

// Counts live coroutine frames: a guard that is a local of the frame is destroyed with it, even
// when the frame never resumes.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

CoTask<> GuardedCombined(std::vector<CoTask<>> tasks, int* alive) {
    Alive guard(alive);
    // WaitAll empties the handles in this frame's copy of the list. A handle kept here would let
    // the frame hold the very tasks it waits for, and dropping the producers would no longer free
    // it.
    CoTask<> all = CoTaskHelper::WaitAll(tasks);
    co_await all;
}

TEST_F(CombinatorTest, CombinedWaitOnAbandonedTasksIsFreed) {
    int alive = 0;
    {
        std::vector<CoTask<>> producers = {CoTask<>::Create(true), CoTask<>::Create(true)};
        GuardedCombined(producers, &alive).StartDetached();
        // One of two tasks is done, so the combined wait is still pending and its waiter's frame
        // must still exist.
        producers[0].SetResult();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "the last producer let go: the combined wait and its waiter are destroyed";
    EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace forge
