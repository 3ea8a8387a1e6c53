#include <gtest/gtest.h>

#include <string>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/Entity.h"
#include "runtime/entity/Scene.h"

namespace forge {
namespace {

class ScA : public Entity {
    FORGE_ENTITY(ScA, Entity)
};
class ScB : public Entity {
    FORGE_ENTITY(ScB, Entity)
};

using SceneTest = test::RuntimeTest;

TEST_F(SceneTest, ProcessAndClientScenes) {
    Scene* process = ProcessScene();
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->Id, 0);
    EXPECT_EQ(process->Zone(), 0);
    EXPECT_EQ(process->SceneType(), SceneType::Process);
    EXPECT_EQ(process->Name(), "Process");
    EXPECT_EQ(process->Domain(), process);
    EXPECT_EQ(process->Parent(), nullptr);
    EXPECT_EQ(Root::Instance()->Get(process->InstanceId()), process);

    Ref<ScA> manager = process->AddComponent<ScA>();
    Ref<Scene> game = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", manager);
    EXPECT_EQ(game->Id, 1);
    EXPECT_EQ(game->Zone(), 1);
    EXPECT_EQ(game->Parent(), manager.get());
    EXPECT_EQ(game->Domain(), game.get());
    EXPECT_EQ(manager->GetChild<Scene>(1), game.get());
    EXPECT_EQ(game->ViewName(), "Scene (Client)");
    EXPECT_EQ(manager->ChildrenDB(), nullptr);  // a scene is never saved

    // Entities under the client scene have it as their domain.
    Ref<ScB> b = game->AddChild<ScB>();
    EXPECT_EQ(SceneHelper::DomainScene(b), game.get());
    EXPECT_EQ(SceneHelper::DomainZone(b), 1);
    Ref<ScB> loose(new ScB());
    EXPECT_EQ(SceneHelper::DomainScene(loose), nullptr);
    EXPECT_EQ(SceneHelper::DomainZone(loose), 0);

    // A second scene under the same Id is refused by the parent's child map.
    EXPECT_THROW(EntitySceneFactory::CreateScene(1, SceneType::Client, "Again", manager), ArgumentException);

    // Disposing the process scene takes the client scene down with it.
    int64_t gameId = game->InstanceId();
    Game::Close();
    EXPECT_EQ(Root::Instance(), nullptr);
    EXPECT_TRUE(game->IsDisposed());
    EXPECT_TRUE(b->IsDisposed());
    EXPECT_NE(gameId, 0);
    game->Dispose();  // a second disposal changes nothing
    EXPECT_EQ(game->Parent(), nullptr);
}

TEST_F(SceneTest, ASceneReachedByLookupCanBeDisposed) {
    // Only its parent's child map and Root hold the scene: its disposal drops both, and the scene's own
    // closing note must still find it.
    Ref<ScA> manager = ProcessScene()->AddComponent<ScA>();
    Scene* game = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", manager).get();
    Ref<ScB> b = game->AddChild<ScB>();
    manager->GetChild<Scene>(1)->Dispose();
    EXPECT_EQ(manager->GetChild<Scene>(1), nullptr);
    EXPECT_TRUE(b->IsDisposed());
}

TEST_F(SceneTest, RootRegistry) {
    Root* root = Root::Instance();
    EXPECT_EQ(root->Get(0), nullptr);
    root->Remove(424242);  // not registered: nothing happens
    Ref<ScA> a = ProcessScene()->AddChild<ScA>();
    int64_t id = a->InstanceId();
    EXPECT_EQ(root->Get(id), a.get());
    a->Dispose();
    EXPECT_EQ(root->Get(id), nullptr);
}

TEST_F(SceneTest, RootSummaryListsTypesWithoutParentAndRepeatedTypes) {
    ProcessScene()->AddChild<ScA>();
    ProcessScene()->AddChild<ScA>();
    ProcessScene()->AddChild<ScB>();
    EXPECT_EQ(Root::Instance()->ToString(),
              "not set parent type: \n\tScene\nnot set domain type: \nEntity Count: \n\tScA: 2\n");
}

}  // namespace
}  // namespace forge
