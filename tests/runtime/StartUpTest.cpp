/*
 * Runs the start-up from MyInit::Start with fake services and follows it through Entry::State, the
 * log and two lists, one of service calls and one of published events. The order under test is
 * configuration tables, assets, asset container, then the three entry events, and a failure in the
 * table or asset step keeps the later ones from running. The services and the event list are
 * global, so the fixture installs its own and puts the old state back. The client-scene tests skip
 * the start-up and build scenes directly on the runtime fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/core/CurrentScenesComponent.h"
#include "runtime/core/Entry.h"
#include "runtime/core/EntryEvents.h"
#include "runtime/core/MyInit.h"
#include "runtime/core/SceneFactory.h"
#include "runtime/tasks/ObjectWait.h"

namespace forge {
namespace {

// The start-up events this program sees; the interface's handlers are not linked here.
std::vector<std::string>* seenEvents = nullptr;

// Defines a handler that records the name of its event. The handlers do not belong to a test, so
// they write through the global pointer and record nothing while it is null.
#define START_UP_SEEN_(Record)                                   \
    FORGE_EVENT(StartUpSeen_##Record, SceneType::None, Record) { \
        if (seenEvents) seenEvents->push_back(#Record);          \
        co_return;                                               \
    }
START_UP_SEEN_(EntryEvent1)
START_UP_SEEN_(EntryEvent2)
START_UP_SEEN_(EntryEvent3)
#undef START_UP_SEEN_

CoTask<> Done() {
    // The task is complete before it is returned, so a start-up step that awaits it goes on at
    // once, without a frame.
    CoTask<> t = CoTask<>::Create();
    t.SetResult();
    return t;
}

// Names come in the order of Components(), and the tests compare whole lists, so an extra, missing
// or reordered component shows.
std::vector<std::string> ComponentNames(Entity* e) {
    std::vector<std::string> out;
    for (auto& [type, component] : e->Components()) out.push_back(type->shortName);
    return out;
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetGame();
        CoTaskBase::ExceptionHandler.Clear();
        // Copied before the fakes go in, because Services() is shared by the whole program.
        // loadConfig is not replaced here: each test chooses how its table load ends.
        saved_ = Entry::Services();
        seenEvents = &seen_;
        Entry::Services().initAssets = [this](Scene*) {
            calls_.push_back("initAssets");
            return Done();
        };
        Entry::Services().addAssetContainer = [this](Scene*) { calls_.push_back("addAssetContainer"); };
    }
    void TearDown() override {
        test::ResetGame();
        CoTaskBase::ExceptionHandler.Clear();
        // The fakes capture this fixture, so they must be gone before it is destroyed. The same
        // holds for the pointer to its event list, cleared next.
        Entry::Services() = saved_;
        seenEvents = nullptr;
    }

    test::ClockScope clock_;
    test::LogCapture log_;
    EntryServices saved_;
    std::vector<std::string> seen_;
    std::vector<std::string> calls_;
};

// However the table load fails, the start-up stops there: one error, a bare process scene, no event.
TEST_F(EntryTest, AFailedTableLoadStopsTheStartUp) {
    // One way for the table load to fail, with the text that the single logged error must contain.
    struct Case {
        const char* name;
        std::function<CoTask<>()> loadConfig;  // null: no configuration library linked
        bool failLater;                        // the load fails on a later frame
        const char* error;
    };
    // The "fails later" loader captures this by reference and reads it when called, so it returns
    // the task created for the current round, the same one that SetException fails below.
    CoTask<> gate;
    const Case cases[] = {
        {"fails at once", []() -> CoTask<> { throw IOException("tbworld: cannot open the file"); }, false,
         "tbworld: cannot open the file"},
        {"fails later", [&gate] { return gate; }, true, "tbforgingtable: truncated"},
        {"no loader", nullptr, false, "start-up has no configuration table loader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case clears by hand what the one before
        // left in the registry, the log and the lists.
        test::ResetGame();
        CoTaskBase::ExceptionHandler.Clear();
        log_.Clear();
        calls_.clear();
        seen_.clear();
        gate = CoTask<>::Create();
        Entry::Services().loadConfig = c.loadConfig;

        MyInit entry;
        entry.Start();
        // In the "fails later" case Start returns while the start-up waits on the gate: the state
        // is Running and nothing is logged. SetException resumes it within the call, so the state
        // is Failed by the next check, with no Update between.
        if (c.failLater) {
            EXPECT_EQ(Entry::State(), EntryState::Running);
            EXPECT_TRUE(log_.Errors().empty());
            gate.SetException(IOException("tbforgingtable: truncated"));
        }
        EXPECT_EQ(Entry::State(), EntryState::Failed);
        ASSERT_EQ(log_.Errors().size(), 1u);
        EXPECT_NE(log_.Errors()[0].find(c.error), std::string::npos) << log_.Errors()[0];
        ASSERT_NE(Root::Instance(), nullptr);
        // Root is added before the tables are awaited, so it exists even here. The empty component
        // list shows that no event handler has added a client-scene manager.
        EXPECT_TRUE(ComponentNames(Root::Instance()->Scene()).empty());
        EXPECT_TRUE(calls_.empty());
        EXPECT_TRUE(seen_.empty());
        // The frame loop goes on after the failure.
        entry.Update();
        entry.LateUpdate();
        entry.OnApplicationQuit();
    }
}

TEST_F(EntryTest, WithoutAnAssetServiceNoEventIsPublished) {
    Entry::Services().loadConfig = Done;
    // The tables load, but the next step has no service. addAssetContainer is still installed, so
    // the empty call list shows that it was not reached either.
    Entry::Services().initAssets = nullptr;
    MyInit entry;
    entry.Start();
    EXPECT_EQ(Entry::State(), EntryState::Failed);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("start-up has no asset service"), std::string::npos);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(seen_.empty());
    entry.OnApplicationQuit();
}

TEST_F(EntryTest, TheThreeEventsFollowTheServicesInTurn) {
    Entry::Services().loadConfig = Done;
    MyInit entry;
    entry.Start();
    // Each fake finishes at once, so the whole sequence runs inside Start and reaches Finished
    // without a single Update.
    EXPECT_EQ(calls_, (std::vector<std::string>{"initAssets", "addAssetContainer"}));
    EXPECT_EQ(seen_, (std::vector<std::string>{"EntryEvent1", "EntryEvent2", "EntryEvent3"}));
    EXPECT_EQ(Entry::State(), EntryState::Finished);
    // EntryEvent1's own handler gave the process scene its client-scene manager.
    EXPECT_EQ(ComponentNames(Root::Instance()->Scene()),
              (std::vector<std::string>{"ClientSceneManagerComponent"}));
    EXPECT_TRUE(log_.Errors().empty());
    entry.OnApplicationQuit();
    // Quitting closes Root, which takes the process scene and its manager down; the static pointer
    // must not outlive them.
    EXPECT_EQ(ClientSceneManagerComponent::Instance, nullptr);
}

// Has Root and its process scene but no start-up, so a test adds the manager itself or
// deliberately leaves it out.
class ClientSceneTest : public test::RuntimeTest {};

TEST_F(ClientSceneTest, ClientScenesLiveUnderTheirManager) {
    Scene* process = ProcessScene();
    Ref<ClientSceneManagerComponent> manager = process->AddComponent<ClientSceneManagerComponent>();
    EXPECT_EQ(ClientSceneManagerComponent::Instance, manager.get());

    CoTask<Ref<Scene>> create = SceneFactory::CreateClientScene(1, "Game");
    ASSERT_TRUE(create.IsCompleted());
    Ref<Scene> client = create.GetResult();
    EXPECT_EQ(client->Id, 1);
    EXPECT_EQ(client->Zone(), 1);
    EXPECT_EQ(client->SceneType(), SceneType::Client);
    EXPECT_EQ(client->Name(), "Game");
    EXPECT_EQ(client->Parent(), manager.get());
    EXPECT_EQ(ComponentNames(client.get()),
              (std::vector<std::string>{"CurrentScenesComponent", "ObjectWait"}));
    EXPECT_EQ(ClientSceneManagerComponentSystem::Get(manager.get(), 1), client.get());
    EXPECT_EQ(ClientSceneManagerComponentSystem::Get(manager.get(), 2), nullptr);
    // The client scene has the component but no current scene yet, while the process scene lacks
    // the component altogether. Both give null.
    EXPECT_EQ(CurrentScenesComponentSystem::CurrentScene(client.get()), nullptr);
    EXPECT_EQ(CurrentScenesComponentSystem::CurrentScene(process), nullptr);

    // An entity finds the client scene of its own zone; the process scene's zone 0 has none.
    Ref<ObjectWait> inClient(client->GetComponent<ObjectWait>());
    EXPECT_EQ(ClientSceneManagerComponentSystem::ClientScene(inClient.get()), client.get());
    EXPECT_EQ(ClientSceneManagerComponentSystem::ClientScene(manager.get()), nullptr);

    auto* current = client->GetComponent<CurrentScenesComponent>();
    // 7 becomes the scene's Id and its parent is the component, not the client scene. Creating it
    // is enough to make it the client's current scene.
    Ref<Scene> level = SceneFactory::CreateCurrentScene(7, 1, "Level", current);
    EXPECT_EQ(level->SceneType(), SceneType::Current);
    EXPECT_EQ(level->Id, 7);
    EXPECT_EQ(level->Parent(), current);
    EXPECT_EQ(CurrentScenesComponentSystem::CurrentScene(client.get()), level.get());

    // Remove disposes the scene as well as forgetting it, and the level goes too because it hangs
    // below the client scene.
    ClientSceneManagerComponentSystem::Remove(manager.get(), 1);
    EXPECT_TRUE(client->IsDisposed());
    EXPECT_TRUE(level->IsDisposed());
    EXPECT_EQ(ClientSceneManagerComponentSystem::Get(manager.get(), 1), nullptr);
    manager->Dispose();
    EXPECT_EQ(ClientSceneManagerComponent::Instance, nullptr);
}

TEST_F(ClientSceneTest, NoClientSceneWithoutItsManager) {
    // The failure is stored in the task: the call itself does not throw, the task is already
    // complete, and the exception comes out of GetResult.
    CoTask<Ref<Scene>> create = SceneFactory::CreateClientScene(1, "Game");
    ASSERT_TRUE(create.IsCompleted());
    EXPECT_THROW(create.GetResult(), InvalidOperationException);
}

}  // namespace
}  // namespace forge
