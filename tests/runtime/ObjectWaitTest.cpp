/*
 * Exercises ObjectWait through coroutines that each wait for one type of result and append what
 * they receive to a shared trace, so a test can tell from the trace's order and length when a
 * waiter resumed. A wait ends by notification, cancellation or disposal of the component, and the
 * Error value in the result tells them apart: 0, 2 and 1 in these tests. The runtime fixture
 * supplies the process scene that owns the component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/tasks/ObjectWait.h"

namespace forge {
namespace {

struct Closed : IWaitType {
    int reward = 0;
};
struct Picked : IWaitType {
    std::string choice;
};

// Waits once for a T and writes the outcome to the trace. Wait itself is called outside the try,
// so the "failed" lines come from errors carried by the returned task, which surface at co_await.
// The trace must outlive the coroutine, since only its pointer is kept.
template <typename T>
CoTask<> Record(ObjectWait* wait, std::shared_ptr<CoCancellationToken> token, std::vector<std::string>* trace,
                std::string name) {
    CoTask<T> waiting = ObjectWaitSystem::Wait<T>(wait, token);
    try {
        T r = co_await waiting;
        trace->push_back(name + " error " + std::to_string(r.Error));
        // The branch is discarded for Picked, which has no reward member and would not compile
        // here.
        if constexpr (std::is_same_v<T, Closed>) trace->push_back(name + " reward " + std::to_string(r.reward));
    } catch (const std::exception& e) {
        trace->push_back(name + " failed: " + e.what());
    }
}

class ObjectWaitTest : public test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        wait = ProcessScene()->AddComponent<ObjectWait>();
    }
    void TearDown() override {
        // Dropped before the base class closes the singletons, so the fixture holds no reference
        // while the owning scene goes down.
        wait = nullptr;
        RuntimeTest::TearDown();
    }
    Ref<ObjectWait> wait;
    std::vector<std::string> trace;
};

TEST_F(ObjectWaitTest, NotifyDeliversToThePendingWaitOfItsTypeOnly) {
    ObjectWaitSystem::Notify(wait.get(), Closed{});  // nobody waits: not kept
    CoTask<> closed = Record<Closed>(wait, nullptr, &trace, "closed");
    CoTask<> picked = Record<Picked>(wait, nullptr, &trace, "picked");
    EXPECT_TRUE(trace.empty());

    Closed c;
    c.reward = 30;
    ObjectWaitSystem::Notify(wait.get(), c);
    EXPECT_EQ(trace, (std::vector<std::string>{"closed error 0", "closed reward 30"})) << "resumed inside Notify";
    EXPECT_FALSE(picked.IsCompleted());

    // A second wait for a type already waited for fails; the first stays.
    CoTask<> second = Record<Picked>(wait, nullptr, &trace, "second");
    EXPECT_EQ(trace.back(), "second failed: An item with the same key has already been added.");
    ObjectWaitSystem::Notify(wait.get(), Picked{});
    EXPECT_EQ(trace.back(), "picked error 0");
}

TEST_F(ObjectWaitTest, CancellingEndsTheWaitAndFreesItsType) {
    auto token = std::make_shared<CoCancellationToken>();
    CoTask<> first = Record<Closed>(wait, token, &trace, "first");
    token->Cancel();
    // The cancelled waiter still gets a Closed object: Error is 2 and reward keeps its initial 0.
    EXPECT_EQ(trace, (std::vector<std::string>{"first error 2", "first reward 0"}));
    ObjectWaitSystem::Notify(wait.get(), Closed{});  // changes nothing
    EXPECT_EQ(trace.size(), 2u);

    // A token that is already cancelled fails the wait but leaves no entry behind.
    CoTask<> stale = Record<Closed>(wait, token, &trace, "stale");
    EXPECT_EQ(trace.back(), "stale failed: CoCancellationToken is already cancelled");
    // Had the stale wait left its entry, this one would fail on the duplicate key, as "second"
    // does in the test above.
    CoTask<> later = Record<Closed>(wait, nullptr, &trace, "later");
    Closed c;
    c.reward = 5;
    ObjectWaitSystem::Notify(wait.get(), c);
    EXPECT_EQ(trace.back(), "later reward 5") << "the type still works after the stale token";
}

TEST_F(ObjectWaitTest, DestroyingTheObjectWaitResumesEveryWaiter) {
    auto token = std::make_shared<CoCancellationToken>();
    CoTask<> closed = Record<Closed>(wait, token, &trace, "closed");
    CoTask<> picked = Record<Picked>(wait, nullptr, &trace, "picked");
    wait->Dispose();
    // Both coroutines resume inside Dispose, here in the order in which their waits began.
    EXPECT_EQ(trace, (std::vector<std::string>{"closed error 1", "closed reward 0", "picked error 1"}));
    token->Cancel();  // its wait is over: the cancel action was removed
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(ObjectWaitTest, CombinedWaitsEndWhenTheirTokenIsCancelled) {
    auto token = std::make_shared<CoCancellationToken>();
    std::vector<CoTask<>> both;
    both.push_back(Record<Closed>(wait, token, &trace, "closed"));
    both.push_back(Record<Picked>(wait, token, &trace, "picked"));
    CoTask<> all = CoTaskHelper::WaitAll(both);
    EXPECT_FALSE(all.IsCompleted());
    token->Cancel();
    EXPECT_TRUE(all.IsCompleted()) << "every wait resumed inside Cancel";
    EXPECT_EQ(trace.back(), "picked error 2");

    auto quit = std::make_shared<CoCancellationToken>();
    std::vector<CoTask<>> race;
    race.push_back(Record<Closed>(wait, nullptr, &trace, "reward"));
    race.push_back(Record<Picked>(wait, quit, &trace, "quit"));
    CoTask<> any = CoTaskHelper::WaitAny(race);
    quit->Cancel();
    EXPECT_TRUE(any.IsCompleted());
    // This wait has no token, so cancelling quit ended only its rival. WaitAny is complete by now,
    // yet the loser is still pending and takes this notification as usual.
    ObjectWaitSystem::Notify(wait.get(), Closed{});
    EXPECT_EQ(trace.back(), "reward reward 0") << "the other wait goes on by itself";
}

}  // namespace
}  // namespace forge
