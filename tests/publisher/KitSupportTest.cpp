// The kit's support pieces: the log's levels, the scene singleton, the task runner and the main-thread queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/time/FrameTime.h"
#include "publisher/support/MainThreadDispatcher.h"
#include "publisher/support/QZCoDelegator.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {
namespace {

using eng::CapturingLogSink;
using eng::LogLevel;

// Needs no kit services, only a log sink and an engine world whose frames the test runs by hand.
class KitSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by the whole process, and one test below compares absolute frame numbers.
        eng::ResetTime();
        previousSink_ = eng::SetLogSink(sink_);
    }
    void TearDown() override {
        eng::SetLogSink(previousSink_);
        // The level is process-wide as well; the first test relies on finding it at WARNING.
        QZLog::Initialize(QZLogLevel::WARNING);
    }
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& e : sink_->entries)
            if (e.level == level) out.push_back(e.text);
        return out;
    }

    std::shared_ptr<CapturingLogSink> sink_ = std::make_shared<CapturingLogSink>();
    std::shared_ptr<eng::ILogSink> previousSink_;
    eng::World world_;
    // Declared after world_, because members are built in this order and the loop is given the
    // world.
    eng::FrameLoop loop_{world_};
};

TEST_F(KitSupportTest, LogWritesWhatItsLevelAllows) {
    // Until the kit is told otherwise it writes warnings and errors only (each test leaves it so too).
    QZLog::Log("[QZAB]", "device id");
    QZLog::LogW("[QZAB]", "warning");
    // The info line is dropped, so the warning is the single entry. Its text is the prefix, the
    // tag and the message, with a leading space.
    EXPECT_EQ(sink_->entries.size(), 1u);
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{" QZSDKBundle/[QZAB]: warning"});

    struct Case {
        int level;
        bool info, warning, error;
    };
    // A line is written when the level is at least the line's own: 0 for LogE, 1 for LogW, 2 for
    // Log. At level 1, for example, the warning and the error pass and the info line does not.
    const Case cases[] = {
        {2, true, true, true},     // DEBUG
        {1, false, true, true},    // WARNING
        {0, false, false, true},   // ERROR
        {-1, false, false, false}  // below every level: even errors are silent
    };
    for (const Case& c : cases) {
        sink_->entries.clear();
        // The cast lets the table go below ERROR, down to -1.
        QZLog::Initialize(static_cast<QZLogLevel>(c.level));
        QZLog::Log("[AdManager]", "info");
        QZLog::LogW("[AdManager]", "warning");
        QZLog::LogE("[AdManager]", "error");
        EXPECT_EQ(Lines(LogLevel::Plain).size(), c.info ? 1u : 0u) << c.level;
        EXPECT_EQ(Lines(LogLevel::Warning).size(), c.warning ? 1u : 0u) << c.level;
        EXPECT_EQ(Lines(LogLevel::Error).size(), c.error ? 1u : 0u) << c.level;
    }
    sink_->entries.clear();
    QZLog::Initialize(QZLogLevel::DEBUG);
    // The level is DEBUG at this point, so the silence that follows can only come from the switch,
    // not from the level.
    QZLog::DisableLogs();
    QZLog::LogE(QZLog::TAG, "off");
    EXPECT_TRUE(sink_->entries.empty());
    // Switching back on needs no new Initialize. It also leaves logging on for the tests that
    // follow.
    QZLog::EnableLogs();
    QZLog::LogE("[QZAB]", "failed");
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{" QZSDKBundle/[QZAB]: failed"});
}

TEST_F(KitSupportTest, ASecondSceneSingletonRemovesItselfWithAWarning) {
    eng::Node* first = eng::Node::Create("runner one");
    QZCoDelegator* kept = first->Add<QZCoDelegator>();
    eng::Node* second = eng::Node::Create("runner two");
    second->Add<QZCoDelegator>();

    // The first component stays the instance. The second one's node is no longer alive as soon as
    // Add returns, while the lookup by name is checked after a frame has run.
    EXPECT_EQ(QZCoDelegator::Instance(), kept);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"has instance destory QZCoDelegator"});
    loop_.RunFrame(0.02f);
    EXPECT_EQ(world_.Find("runner one"), first);
    EXPECT_EQ(world_.Find("runner two"), nullptr);
}

TEST_F(KitSupportTest, ASceneSingletonAskedForIsMadeOnceAndKeptAcrossSceneLoads) {
    // The world holds no runner yet, so asking for one creates it on a node named after the type.
    QZCoDelegator* made = QZCoDelegator::Instance();
    EXPECT_EQ(made->GetNode().Name(), "QZCoDelegator");
    EXPECT_EQ(QZCoDelegator::Instance(), made);
    // Plays the part of a scene load: nodes not marked to be kept go away, and the frame lets that
    // take effect before the instance is asked for again.
    world_.DestroyAllButKeepAlive();
    loop_.RunFrame(0.02f);
    EXPECT_EQ(QZCoDelegator::Instance(), made);
    // A second runner would have removed itself with a warning, so an empty list shows that none
    // was made.
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}

// Holds its arguments by reference, so both must outlive the task. The three log entries mark the
// start, the end of the timed wait and the end of the polled wait.
QZSteps Timed(std::vector<std::string>& log, bool& ready) {
    log.push_back("start");
    co_yield QZWait::Seconds(0.25f);
    log.push_back("waited");
    co_yield QZWait::Until([&ready] { return ready; });
    log.push_back("ready");
}

// Counts before it waits: once when started, then once after each wait, which makes one more per
// 0.1 s frame.
QZSteps Forever(int& polls) {
    for (;;) {
        ++polls;
        co_yield QZWait::Seconds(0.1f);
    }
}

QZSteps Starter(std::vector<std::string>& log) {
    // Starting tasks from a step: the runner's list grows under the running step.
    for (int i = 0; i < 40; ++i)
        QZCoDelegator::Instance()->StartTask([](std::vector<std::string>& l) -> QZSteps {
            // The lambda captures nothing and takes the log as a parameter. Its closure is gone
            // after the statement, whereas parameters live on in the coroutine's frame.
            l.push_back("child");
            co_yield QZWait::NextFrame();
        }(log));
    co_yield QZWait::NextFrame();
    log.push_back("starter done");
}

TEST_F(KitSupportTest, TheRunnerWaitsRealTimeAndPollsAndStopsByName) {
    QZCoDelegator* runner = QZCoDelegator::Instance();
    std::vector<std::string> log;
    bool ready = false;
    QZTaskHandle timed = runner->StartTask(Timed(log, ready), "timed");
    EXPECT_EQ(log, std::vector<std::string>{"start"}) << "a task runs at once up to its first wait";

    eng::Time().timeScale = 0.0f;  // game time stands still; the kit's waits do not
    // The wait is 0.25 s: two frames of 0.1 s make 0.2 s, which is too short, and the third makes
    // 0.3 s.
    for (int frame = 0; frame < 2; ++frame) loop_.RunFrame(0.1f);
    EXPECT_EQ(log.size(), 1u);
    loop_.RunFrame(0.1f);
    EXPECT_EQ(log.back(), "waited");
    // The condition is still false, so the task must survive this frame without moving on.
    loop_.RunFrame(0.1f);
    EXPECT_TRUE(runner->IsRunning(timed));
    ready = true;
    loop_.RunFrame(0.1f);
    EXPECT_EQ(log.back(), "ready");
    EXPECT_FALSE(runner->IsRunning(timed));

    int polls = 0;
    // Two tasks may share a name. Both count once at the start and once in the frame, which gives
    // 4, and stopping by name ends them both.
    runner->StartTask(Forever(polls), "poll");
    runner->StartTask(Forever(polls), "poll");
    loop_.RunFrame(0.1f);
    EXPECT_EQ(polls, 4);
    runner->StopTask(std::string_view("poll"));
    loop_.RunFrame(0.1f);
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(runner->RunningCount(), 0u);

    log.clear();
    // The starter's first step runs inside this call and starts all 40 children, which log at
    // once, so "starter done" comes after them.
    runner->StartTask(Starter(log));
    loop_.RunFrame(0.1f);
    loop_.RunFrame(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child"), 40);
    EXPECT_EQ(log.back(), "starter done");
    eng::Time().timeScale = 1.0f;
}

// Sets the flag only when the wait ends normally, so a condition that throws must leave it false.
QZSteps Awaiting(std::function<bool()> condition, bool& after) {
    co_yield QZWait::Until(std::move(condition));
    after = true;
}

TEST_F(KitSupportTest, AFailingStepOrConditionEndsItsOwnTaskOnly) {
    QZCoDelegator* runner = QZCoDelegator::Instance();
    bool after = false;
    QZTaskHandle broken =
        runner->StartTask(Awaiting([]() -> bool { throw std::runtime_error("no reply"); }, after), "broken");
    QZTaskHandle failing = runner->StartTask(
        []() -> QZSteps {
            // The wait moves the throw out of StartTask, which runs the first step at once, and
            // into a frame of the runner.
            co_yield QZWait::NextFrame();
            throw std::runtime_error("bad step");
        }(),
        "failing");
    int polls = 0;
    runner->StartTask(Forever(polls), "poll");
    // The polling task counts once at its start and once in each of the five frames, which makes
    // 6.
    for (int frame = 0; frame < 5; ++frame) loop_.RunFrame(0.1f);

    EXPECT_EQ(polls, 6) << "the tasks listed after a failing one go on";
    EXPECT_FALSE(after);
    EXPECT_FALSE(runner->IsRunning(broken));
    EXPECT_FALSE(runner->IsRunning(failing));
    EXPECT_EQ(runner->RunningCount(), 1u);
    const auto errors = Lines(LogLevel::Error);
    // Two errors over five frames mean that a failed task is reported once and then dropped, not
    // tried again. The messages carry the task names in quotes.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'broken'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'failing'"), std::string::npos) << errors[1];
    runner->StopTask(std::string_view("poll"));
}

// Starts its tasks from its own Update, which runs before the runner's in the same frame.
class EarlyStarter final : public eng::Behaviour {
public:
    // Update uses this pointer without a check, so the test sets it before the first frame.
    std::vector<std::string>* log = nullptr;
    void Update() override {
        // Update runs again in later frames; without the flag the tasks would be started anew each
        // time.
        if (started_) return;
        started_ = true;
        QZCoDelegator::Instance()->StartTask(Waits(*log, "next", QZWait::NextFrame()));
        QZCoDelegator::Instance()->StartTask(Waits(*log, "0.2 s", QZWait::Seconds(0.2f)));
    }

private:
    static QZSteps Waits(std::vector<std::string>& log, std::string what, QZWait wait) {
        // The text and the wait are taken by value, so they live in the coroutine's frame after
        // Update has returned.
        co_yield std::move(wait);
        log.push_back(what + " at frame " + std::to_string(eng::Time().frameCount));
    }
    bool started_ = false;
};

TEST_F(KitSupportTest, ATaskStartedEarlierInAFrameWaitsFromTheNextOne) {
    std::vector<std::string> log;
    // The starter is added before the runner exists, so its Update comes first. If the starting
    // frame counted towards the waits, the entries would read frame 1 and frame 2.
    eng::Node::Create("starter")->Add<EarlyStarter>()->log = &log;
    QZCoDelegator::Instance();
    for (int frame = 0; frame < 4; ++frame) loop_.RunFrame(0.1f);
    // Started at frame 1: the next frame is 2, and 0.2 s have passed at frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"next at frame 2", "0.2 s at frame 3"}));
}

TEST_F(KitSupportTest, DispatcherRunsOtherThreadsActionsAtTheNextFrameInOrder) {
    // Fetched on the main thread, so the other thread does nothing but enqueue.
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;
    bool onMain = true;
    std::thread platform([&] {
        for (int i = 0; i < 100; ++i)
            dispatcher->Enqueue([&, i] {
                // The actions run on the main thread, so the vector and the flag need no lock. One
                // action on the wrong thread turns the flag false for good.
                onMain = onMain && std::this_thread::get_id() == main;
                ran.push_back(i);
                // An action that enqueues: the new one runs in this same frame, after those queued before it.
                if (i == 0) dispatcher->Enqueue([&] { ran.push_back(1000); });
            });
    });
    // With all 100 actions queued before the frame, one frame must run them all, plus the one that
    // the first action adds: 101.
    platform.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread's frame";

    loop_.RunFrame(0.02f);
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(ran.back(), 1000);
    EXPECT_TRUE(onMain);

    // While the main thread drains, another thread keeps adding: nothing is lost or run twice.
    ran.clear();
    std::thread busy([&] {
        for (int i = 0; i < 2000; ++i) dispatcher->Enqueue([&ran, i] { ran.push_back(i); });
    });
    // The size is read on the thread that runs the actions, so this is no race. The frame limit
    // ends the loop if an action is lost.
    for (int frame = 0; ran.size() < 2000 && frame < 10000000; ++frame) loop_.RunFrame(0.02f);
    busy.join();
    // Once the other thread has ended, a further frame would bring out an action that was queued
    // twice.
    loop_.RunFrame(0.02f);
    ASSERT_EQ(ran.size(), 2000u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ran[i], i);
}

}  // namespace
}  // namespace forge::kit
