#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/events/AEvent.h"
#include "tests/common/NewGameFixture.h"
#include "ui/windows/AppFocusSingleton.h"

namespace forge {
namespace {

std::vector<std::string>* focusSeen = nullptr;

FORGE_EVENT(StartUpTest_AppFocusEvent, SceneType::Client, AppFocusEvent) {
    if (focusSeen) focusSeen->push_back(a.isFocus ? "focus" : "blur");
    co_return;
}

// The whole start-up with this build's tables: the game's own handler ends it.
class GameStartUpTest : public test::GameStartUpFixture {
protected:
    void SetUp() override {
        focusSeen = &focus_;
        test::GameStartUpFixture::SetUp();
        driver_->GetWorld().CreateNode("BootOnly");
    }
    void TearDown() override {
        test::GameStartUpFixture::TearDown();
        focusSeen = nullptr;
    }

    std::vector<std::string> focus_;
};

TEST_F(GameStartUpTest, TheGameSceneReplacesTheBootSceneAndFocusReachesTheGame) {
    entry_.Start();
    // Before the game's start-up has ended, focus changes reach nothing.
    driver_->Loop().Focus(false);
    EXPECT_TRUE(focus_.empty());
    driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, 600);
    ASSERT_EQ(Entry::State(), EntryState::Finished);
    EXPECT_TRUE(Errors().empty());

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
    // The first table's face, built after the start-up's last step, finishes before the quit.
    driver_->Step(10);
}

}  // namespace
}  // namespace forge
