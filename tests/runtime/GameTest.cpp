/*
 * Checks how Game registers singletons and drives their passes. Probe objects write the calls they
 * get into one shared list, so a test adds a few, runs passes and compares the list with the exact
 * order expected. Updates go from the first added to the last, while focus, pause and closing go
 * the other way. Errors thrown in an update are looked for in the captured log, and a coroutine
 * covers waits for the end of a frame. The list and the registry outlive a single test, so the
 * fixture resets both before and after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/core/Game.h"
#include "runtime/entity/Root.h"
#include "runtime/time/TimeInfo.h"

namespace forge {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A singleton that records every call it gets; `onUpdate` lets a test act from inside a pass.
template <int N>
class Probe : public Singleton<Probe<N>>,
              public ISingletonUpdate,
              public ISingletonLateUpdate,
              public ISingletonFocus,
              public ISingletonPause {
public:
    void Update() override {
        // Recorded before the callback runs, so an update that throws still shows in the list.
        Calls().push_back(Name() + ".update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Calls().push_back(Name() + ".late"); }
    void Focus(bool f) override {
        Calls().push_back(Name() + ".focus " + (f ? "1" : "0"));
        if (onFocus) onFocus();
    }
    void Pause(bool p) override { Calls().push_back(Name() + ".pause " + (p ? "1" : "0")); }
    void Dispose() override { Calls().push_back(Name() + ".dispose"); }
    static std::string Name() { return "p" + std::to_string(N); }

    // Both callbacks start empty and are then skipped. They belong to one object, and each N is a
    // class of its own with its own Instance, so several probes can be registered side by side.
    std::function<void()> onUpdate;
    std::function<void()> onFocus;
};

// Updates only.
class UpdateOnly : public Singleton<UpdateOnly>, public ISingletonUpdate {
public:
    void Update() override { Calls().push_back("u.update"); }
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the clearing because any probe it disposes of adds an entry to
        // the list.
        test::ResetGame();
        Calls().clear();
    }
    void TearDown() override { SetUp(); }
    test::LogCapture log_;
};

TEST_F(GameTest, ASecondSingletonOfOneClassIsRefused) {
    Game::AddSingleton<Probe<1>>();
    try {
        Game::AddSingleton<Probe<1>>();
        FAIL() << "added twice";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "already exist singleton: Probe<1>");
    }
    // The refused attempt must leave nothing behind: a second entry in the update queue would run
    // the probe twice per frame.
    EXPECT_EQ(Game::SingletonCount(), 1u);
    EXPECT_EQ(Game::UpdateCount(), 1u);

    // Registering an object of a class whose Instance is already set is refused by the singleton itself.
    Probe<1> stray;
    try {
        stray.Register();
        FAIL() << "registered twice";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "singleton register twice! Probe<1>");
    }
}

TEST_F(GameTest, PassesRunInTheOrderOfAdding) {
    auto* p1 = Game::AddSingleton<Probe<1>>();
    Game::AddSingleton<UpdateOnly>();
    Game::AddSingleton<Probe<2>>();
    Game::Update();
    Game::LateUpdate();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"p1.update", "u.update", "p2.update", "p1.late", "p2.late"}));

    // A singleton added during a pass first runs in the next frame, queued behind the one that added it.
    Calls().clear();
    p1->onUpdate = [p1] {
        p1->onUpdate = nullptr;
        Game::AddSingleton<Probe<3>>();
    };
    Game::Update();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p1.update", "u.update", "p2.update"}));
    Calls().clear();
    Game::Update();
    // This is the order of a queue in which p1 goes back to the end before its update runs: p3 is
    // appended behind it, then u and p2 follow as their turns come.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p1.update", "p3.update", "u.update", "p2.update"}));
}

TEST_F(GameTest, AFailingUpdateIsLoggedEveryFrameAndTheOthersStillRun) {
    auto* p1 = Game::AddSingleton<Probe<1>>();
    Game::AddSingleton<Probe<2>>();
    p1->onUpdate = [] { throw InvalidOperationException("broken"); };
    for (int frame = 1; frame <= 3; ++frame) {
        Calls().clear();
        Game::Update();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"p1.update", "p2.update"}));
        // The log is not cleared between frames, so frame 3 expects three errors. A count stuck at
        // 1 would mean the failing singleton had been dropped or its later errors suppressed.
        EXPECT_EQ(log_.Errors().size(), static_cast<size_t>(frame));
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; whatever follows the message is left open.
    EXPECT_EQ(log_.Errors()[0].rfind("System.InvalidOperationException: broken", 0), 0u);
}

TEST_F(GameTest, FocusAndPauseReachLiveSingletonsTheLastAddedFirst) {
    auto* p1 = Game::AddSingleton<Probe<1>>();
    Game::AddSingleton<UpdateOnly>();
    auto* p2 = Game::AddSingleton<Probe<2>>();
    Game::Focus(true);
    Game::Pause(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p2.focus 1", "p1.focus 1", "p2.pause 1", "p1.pause 1"}));

    // A destroyed singleton gets no focus and leaves the passes at its next turn, while staying entered.
    Calls().clear();
    // Destroy disposes at once, which is why p2.dispose leads the list below, ahead of the focus
    // call.
    p2->Destroy();
    Game::Focus(false);
    Game::Update();
    Game::LateUpdate();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"p2.dispose", "p1.focus 0", "p1.update", "u.update", "p1.late"}));
    // Three singletons had an update and two a late update; without p2 that leaves 2 and 1. The
    // registry still counts all three, so its size does not tell how many are live.
    EXPECT_EQ(Game::UpdateCount(), 2u);
    EXPECT_EQ(Game::LateUpdateCount(), 1u);
    EXPECT_EQ(Game::SingletonCount(), 3u);

    // Adding a singleton from inside a focus call ends the walk with an error to the caller.
    p1->onFocus = [] { Game::AddSingleton<Probe<4>>(); };
    Calls().clear();
    // Unlike a failing update, which is logged and passed over, this error reaches the caller. p2
    // is already destroyed, so p1 is the one whose callback runs.
    EXPECT_THROW(Game::Focus(true), InvalidOperationException);
}

// Reverse order lets a singleton still use those added before it while it is being disposed of.
TEST_F(GameTest, CloseDestroysInReverseOrderOnce) {
    Game::AddSingleton<Probe<1>>();
    Game::AddSingleton<Probe<2>>();
    Game::AddSingleton<Probe<3>>();
    Game::Close();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p3.dispose", "p2.dispose", "p1.dispose"}));
    EXPECT_EQ(Probe<1>::Instance(), nullptr);
    EXPECT_EQ(Game::SingletonCount(), 0u);
    Calls().clear();
    // The registry is already empty, so a repeated close must not dispose of anything a second
    // time.
    Game::Close();
    EXPECT_TRUE(Calls().empty());
    // The class can be added again after quit.
    EXPECT_NE(Game::AddSingleton<Probe<1>>(), nullptr);
}

// The second wait is requested only after the first has resumed, which puts it in the queue while
// the frame-finish pass is still running.
CoTask<> WaitFrameFinishTwice() {
    CoTask<> first = Game::WaitFrameFinish();
    co_await first;
    Calls().push_back("first");
    CoTask<> second = Game::WaitFrameFinish();
    co_await second;
    Calls().push_back("second");
}

TEST_F(GameTest, FrameFinishCompletesWaitsQueuedWhileItRuns) {
    Game::AddSingleton<Probe<1>>();
    // Nothing awaits this task, so the body has to start on the call itself and run up to its
    // first wait.
    CoTask<> task = WaitFrameFinishTwice();
    Game::LateUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p1.late"}));
    // One call must finish both waits. Handling only those queued at its start would leave
    // "second" for the next frame.
    Game::FrameFinishUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p1.late", "first", "second"}));
    EXPECT_TRUE(task.IsCompleted());
    task.GetResult();
}

TEST_F(GameTest, ClosingARegistryOfOnlyRootDisposesTheProcessScene) {
    test::ClockScope clock;
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<IdGenerater>();
    Root* root = Game::AddSingleton<Root>();
    // Taken before closing, because the scene is inspected after Root is gone and can no longer be
    // asked for it.
    Ref<Scene> process(root->Scene());
    Game::Close();
    EXPECT_TRUE(process->IsDisposed());
    EXPECT_EQ(Root::Instance(), nullptr);
}

}  // namespace
}  // namespace forge
