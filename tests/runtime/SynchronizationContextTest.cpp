/*
 * Callbacks posted from a worker thread must wait for the main thread's next frame, then run there
 * in posting order, even past one that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/tasks/MainThreadSynchronizationContext.h"

namespace forge {
namespace {

class SynchronizationContextTest : public test::RuntimeTest {};

TEST_F(SynchronizationContextTest, WorkPostedFromAnyThreadRunsInTheMainThreadsDrain) {
    auto* context = Game::AddSingleton<MainThreadSynchronizationContext>();
    ASSERT_NE(ThreadSynchronizationContext::Current(), nullptr) << "installed for this thread";

    std::vector<std::string> ran;
    const auto main = std::this_thread::get_id();
    std::thread worker([&] {
        // The current context is per thread, so the worker sees none and posts through the
        // captured pointer.
        EXPECT_EQ(ThreadSynchronizationContext::Current(), nullptr);
        context->Post([&] {
            EXPECT_EQ(std::this_thread::get_id(), main);
            ran.push_back("from worker");
        });
        // The trailing 7 arrives as v, so the single logged error contains "bad 7".
        context->Post([](int v) { throw std::runtime_error("bad " + std::to_string(v)); }, 7);
        context->Post([&] {
            ran.push_back("after the failure");
            // Posted mid-drain, yet the one Frame() below must still run it.
            context->Post([&] { ran.push_back("posted while draining"); });
        });
    });
    // After the join all three posts are queued and ran can be read without a lock.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the drain";

    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"from worker", "after the failure", "posted while draining"}));
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("bad 7"), std::string::npos);

    Game::Close();
    EXPECT_EQ(ThreadSynchronizationContext::Current(), nullptr);
}

}  // namespace
}  // namespace forge
