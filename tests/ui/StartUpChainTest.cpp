#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/CurrentScenesComponent.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/core/OperaComponent.h"
#include "runtime/core/SceneFactory.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeInfo.h"
#include "tests/common/StartUpFixture.h"
#include "ui/pool/GlobalComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

std::string Names(Entity* e) {
    if (!e) return "-";
    std::string out;
    for (auto& [type, component] : e->Components()) out += (out.empty() ? "" : " ") + type->shortName;
    return out;
}

Scene* ClientScene() {
    ClientSceneManagerComponent* manager = ClientSceneManagerComponent::Instance;
    return manager ? ClientSceneManagerComponentSystem::Get(manager, 1) : nullptr;
}

// What the start-up has built at each step it reaches.
struct StartUpProbe {
    struct Note {
        std::string step;
        size_t singletons;
        std::string process;  // the process scene's components, in order of adding
        std::string client;   // the client scene's, "-" while it does not exist
    };
    std::vector<Note> notes;
    bool failGame = false;

    void Take(const std::string& step) {
        notes.push_back(
            {step, Game::SingletonCount(), Names(Root::Instance()->Scene()), Names(ClientScene())});
    }
};
StartUpProbe* probe = nullptr;

FORGE_EVENT(StartUpProbe_EntryEvent2, SceneType::Process, EntryEvent2) {
    if (probe) probe->Take("EntryEvent2");
    co_return;
}

// Stands in for the game's own start-up, which takes a frame here.
FORGE_EVENT(StartUpProbe_AppStartInitFinish, SceneType::Client, AppStartInitFinish) {
    if (!probe) co_return;
    probe->Take("AppStartInitFinish");
    if (probe->failGame) throw InvalidOperationException("the save cannot be read");
    CoTask<> frame = Game::WaitFrameFinish();
    co_await frame;
    probe->Take("game started");
}

class StartUpChainTest : public test::StartUpTest {
protected:
    void SetUp() override {
        probe = &probe_;
        test::StartUpTest::SetUp();
        // The tables arrive at the end of the first frame; the asset steps are the interface's own.
        Services().loadConfig = [] {
            probe->Take("load tables");
            return Game::WaitFrameFinish();
        };
        Services().initAssets = [real = Services().initAssets](Scene* s) {
            probe->Take("init assets");
            return real(s);
        };
        Services().addAssetContainer = [real = Services().addAssetContainer](Scene* s) {
            probe->Take("add asset container");
            real(s);
        };
    }
    void TearDown() override {
        test::StartUpTest::TearDown();
        probe = nullptr;
    }

    StartUpProbe probe_;
};

TEST_F(StartUpChainTest, TheStepsRunInTheirOrderAcrossFrames) {
    const std::string process =
        "AddressableGlobalComponent AddressableContainerComponent ClientSceneManagerComponent";
    const std::string client = "CurrentScenesComponent ObjectWait UIComponent AddressableContainerComponent";
    // Seven singletons from the entry object, then Root; the process scene's components in order of adding.
    const std::vector<StartUpProbe::Note> expected = {
        {"load tables", 8, "", "-"},
        {"init assets", 8, "", "-"},
        {"add asset container", 8, "AddressableGlobalComponent", "-"},
        {"EntryEvent2", 8, process, "-"},
        {"AppStartInitFinish", 8, process + " GlobalComponent", client},
        {"game started", 8, process + " GlobalComponent", client},
    };

    entry_.Start();
    // The entry object's start returns at the first pending wait, the table load.
    ASSERT_EQ(probe_.notes.size(), 1u);
    EXPECT_EQ(Entry::State(), EntryState::Running);
    driver_->RunUntil([] { return Entry::State() != EntryState::Running; }, 20);
    EXPECT_EQ(Entry::State(), EntryState::Finished);

    ASSERT_EQ(probe_.notes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].step);
        EXPECT_EQ(probe_.notes[i].step, expected[i].step);
        EXPECT_EQ(probe_.notes[i].singletons, expected[i].singletons);
        EXPECT_EQ(probe_.notes[i].process, expected[i].process);
        EXPECT_EQ(probe_.notes[i].client, expected[i].client);
    }
    EXPECT_TRUE(Errors().empty());

    Scene* game = ClientScene();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Name(), "Game");
    EXPECT_EQ(game->SceneType(), SceneType::Client);
    EXPECT_EQ(game->Parent(), ClientSceneManagerComponent::Instance);
    EXPECT_EQ(CurrentScenesComponentSystem::CurrentScene(game), nullptr);
    // The interface found the persistent root and its five layers.
    ASSERT_NE(GlobalComponent::Instance, nullptr);
    EXPECT_NE(GlobalComponent::Instance->Global.Get(), nullptr);
    EXPECT_NE(game->GetComponent<UIComponent>()->PopUpRoot.Get(), nullptr);

    // Quit takes the client scenes down with the process scene.
    Ref<Scene> keep(game);
    driver_->Loop().Quit();
    EXPECT_TRUE(keep->IsDisposed());
    EXPECT_EQ(ClientSceneManagerComponent::Instance, nullptr);
}

TEST_F(StartUpChainTest, AFailingGameStartUpIsLoggedOnceAndTheFramesGoOn) {
    probe_.failGame = true;
    StartAndFinish();
    EXPECT_EQ(Entry::State(), EntryState::Finished);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("the save cannot be read"), std::string::npos);
    const int64_t before = TimeInfo::Instance()->FrameTime;
    driver_->Step(3);
    EXPECT_EQ(TimeInfo::Instance()->FrameTime, before + 60);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(StartUpChainTest, ACurrentSceneLoadsItsEngineSceneOnASceneChange) {
    StartAndFinish();
    Scene* game = ClientScene();
    ASSERT_NE(game, nullptr);
    // Without a current scene the change fails and says so.
    EventSystem::Instance()->Publish(game, SceneChangeStart{});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("scene change without a current scene"), std::string::npos);

    Ref<Scene> level =
        SceneFactory::CreateCurrentScene(2, 1, "GameScene1", game->GetComponent<CurrentScenesComponent>());
    EXPECT_EQ(Names(level.get()), "UIComponent AddressableContainerComponent");
    EventSystem::Instance()->Publish(game, SceneChangeStart{});
    EXPECT_EQ(level->GetComponent<OperaComponent>(), nullptr);
    driver_->RunUntil([&] { return level->GetComponent<OperaComponent>() != nullptr; }, 5);
    EXPECT_NE(level->GetComponent<OperaComponent>(), nullptr);
    // The engine scene replaced what was loaded; the persistent root and the entry object's node stayed.
    EXPECT_NE(driver_->GetWorld().Find("/GameScene1"), nullptr);
    EXPECT_NE(driver_->GetWorld().Find("/Global"), nullptr);
    EXPECT_NE(entry_.ViewNode(), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace forge
