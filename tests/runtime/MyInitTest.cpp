#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "runtime/core/CodeLoader.h"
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

class MyInitTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGame(); }
    void TearDown() override {
        test::ResetGame();
        CoTaskBase::ExceptionHandler.Clear();
    }
    test::ClockScope clock_;
    test::LogCapture log_;
};

TEST_F(MyInitTest, StartAddsTheFirstServicesAndQuitTakesThemDown) {
    MyInit entry;
    entry.Start();
    EXPECT_EQ(Game::SingletonCount(), 7u);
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

}  // namespace
}  // namespace forge
