#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/core/Game.h"
#include "runtime/core/MyInit.h"
#include "runtime/events/AEvent.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {
namespace {

std::vector<std::string>* focusSeen = nullptr;

FORGE_EVENT(StartUpTest_AppFocusEvent, SceneType::Client, AppFocusEvent) {
    if (focusSeen) focusSeen->push_back(a.isFocus ? "focus" : "blur");
    co_return;
}

// The whole start-up on the headless driver, with the tables standing in: the game's own handler ends it.
class GameStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::Close();
        CoTaskBase::ExceptionHandler.Clear();
        saved_ = Entry::Services();
        Entry::Services().loadConfig = [] { return Game::WaitFrameFinish(); };
        focusSeen = &focus_;
        const char* root = std::getenv("FORGE_SOURCE_DIR");
        ASSERT_NE(root, nullptr);
        eng::HeadlessConfig config;
        config.catalogs = {std::filesystem::path(root) / "content" / "catalog.json"};
        config.assetLatencyFrames = 1;
        driver_ = std::make_unique<eng::HeadlessDriver>(config);
        eng::AssetHandle boot = driver_->Assets().LoadScene("Global");
        boot.WaitForCompletion();
        ASSERT_EQ(boot.Status(), eng::AssetStatus::Succeeded) << boot.Error();
        driver_->GetWorld().CreateNode("BootOnly");
        entry_.Attach(driver_->GetEngine());
    }
    void TearDown() override {
        if (driver_) driver_->Loop().Quit();
        driver_.reset();
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ClearAllPools();
        Entry::Services() = saved_;
        focusSeen = nullptr;
    }

    EntryServices saved_;
    std::vector<std::string> focus_;
    std::unique_ptr<eng::HeadlessDriver> driver_;
    MyInit entry_;
};

TEST_F(GameStartUpTest, TheGameSceneReplacesTheBootSceneAndFocusReachesTheGame) {
    entry_.Start();
    driver_->Loop().Focus(false);
    EXPECT_TRUE(focus_.empty());
    driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, 20);
    ASSERT_EQ(Entry::State(), EntryState::Finished);
    EXPECT_EQ(driver_->Log().Count(eng::LogLevel::Error), 0);

    eng::World& world = driver_->GetWorld();
    EXPECT_NE(world.Find("/GameScene1"), nullptr);
    EXPECT_EQ(world.Find("/BootOnly"), nullptr);
    EXPECT_NE(world.Find("/Global/UIRoot/NormalRoot"), nullptr);
    EXPECT_NE(entry_.ViewNode(), nullptr);

    Scene* game = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
    ASSERT_NE(AppFocusSingleton::Instance(), nullptr);
    EXPECT_EQ(AppFocusSingleton::Instance()->scene.get(), game);
    driver_->Loop().Focus(true);
    EXPECT_EQ(focus_, std::vector<std::string>{"focus"});
}

}  // namespace
}  // namespace forge
