#include <gtest/gtest.h>

#include "tests/common/RuntimeFixture.h"
#include "platform/engine/core/Node.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/CodeLoader.h"
#include "runtime/core/Entry.h"
#include "runtime/core/Game.h"
#include "runtime/core/MyInit.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/events/EventSystem.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimerComponent.h"

namespace forge {
namespace {

// The start-up waits for a table load that the test never finishes.
class StartUpOnHold {
public:
    StartUpOnHold() : saved_(Entry::Services()) {
        Entry::Services().loadConfig = [this] { return tables_; };
    }
    ~StartUpOnHold() { Entry::Services() = saved_; }

private:
    EntryServices saved_;
    CoTask<> tables_ = CoTask<>::Create();
};

class MyInitTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGame(); }
    void TearDown() override {
        test::ResetGame();
        CoTaskBase::ExceptionHandler.Clear();
    }
    StartUpOnHold hold_;
    test::ClockScope clock_;
    test::LogCapture log_;
};

TEST_F(MyInitTest, StartAddsTheFirstServicesAndQuitTakesThemDown) {
    MyInit entry;
    entry.Start();
    // The seven of the entry object, then Root from the start-up, which now waits for the tables.
    EXPECT_EQ(Game::SingletonCount(), 8u);
    EXPECT_NE(Root::Instance(), nullptr);
    EXPECT_EQ(Entry::State(), EntryState::Running);
    // TimeInfo, EventSystem and TimerComponent run each frame; only EventSystem in the late pass.
    EXPECT_EQ(Game::UpdateCount(), 3u);
    EXPECT_EQ(Game::LateUpdateCount(), 1u);
    EXPECT_NE(Logger::Instance(), nullptr);
    EXPECT_NE(ObjectPool::Instance(), nullptr);
    EXPECT_NE(IdGenerater::Instance(), nullptr);
    EXPECT_NE(TimerComponent::Instance(), nullptr);
    EXPECT_NE(CodeLoader::Instance(), nullptr);
    // Every class of the program is registered.
    EXPECT_EQ(EventSystem::Instance()->GetTypes().size(), ClassTable().size());

    // A failure that reaches a detached task is logged as an error.
    CoTask<> failed = CoTask<>::Create(true);
    failed.SetException(InvalidOperationException("lost task"));
    failed.StartDetached();
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("lost task"), std::string::npos);

    clock_.Clock().Advance(20);
    entry.Update();
    entry.LateUpdate();
    EXPECT_EQ(TimeInfo::Instance()->FrameTime, test::kFixtureNow + 20);

    entry.OnApplicationQuit();
    EXPECT_EQ(Game::SingletonCount(), 0u);
    EXPECT_EQ(TimeInfo::Instance(), nullptr);
    EXPECT_EQ(EventSystem::Instance(), nullptr);
}

class FocusProbe : public Singleton<FocusProbe>, public ISingletonFocus, public ISingletonPause {
public:
    void Focus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void Pause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    std::vector<std::string> seen;
};

TEST(MyInitEngineTest, TheEngineDrivesTheEntryObject) {
    test::ResetGame();
    {
        StartUpOnHold hold;
        eng::HeadlessDriver driver;
        MyInit entry;
        entry.Attach(driver.GetEngine());
        entry.Start();
        // Its own node survives scene loads.
        ASSERT_NE(entry.ViewNode(), nullptr);
        EXPECT_TRUE(entry.ViewNode()->IsKeepAlive());

        // Each frame reaches the singletons, on the driver's clock.
        const int64_t start = TimeInfo::Instance()->FrameTime;
        driver.Step(3);
        EXPECT_EQ(TimeInfo::Instance()->FrameTime, start + 60);
        EXPECT_FLOAT_EQ(TimeInfo::Instance()->deltaTime, 0.02f);

        FocusProbe* probe = Game::AddSingleton<FocusProbe>();
        driver.Loop().Focus(false);
        driver.Loop().Pause(true);
        EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause"}));

        driver.Loop().Quit();
        EXPECT_EQ(Game::SingletonCount(), 0u);
        EXPECT_EQ(TimeInfo::Instance(), nullptr);
    }
    test::ResetGame();
    CoTaskBase::ExceptionHandler.Clear();
}

}  // namespace
}  // namespace forge
