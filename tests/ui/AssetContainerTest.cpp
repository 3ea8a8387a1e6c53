/*
 * Tests how asset loads, instances and scenes are recorded by a container and given back. Loads
 * are keyed by owner and address, instances by object id, and scenes by address; disposing the
 * container releases the loads and instances still recorded but leaves scenes loaded. The asset
 * service's use counts show whether each load was returned exactly once. Further tests cover the
 * global entry, a cache that owns a single load, the order in which waiting callers resume, and a
 * sprite memo that must agree with its container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/core/World.h"
#include "ui/assets/AddressableAssetCache.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/AddressableGlobalComponent.h"
#include "ui/assets/AssetWait.h"
#include "ui/assets/LoadedSpriteMemo.h"

namespace forge {
namespace {

using Sys = AddressableContainerComponentSystem;

class AssetContainerTest : public test::UiTest {};

TEST_F(AssetContainerTest, OwnersHoldTheirOwnLoadsOfOneAddress) {
    auto* c = ClientAssets();
    auto a = Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "T_测试图"));
    auto b = Await(Sys::LoadAssetAsync<eng::Sprite>(c, 2, "T_测试图"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, b) << "one asset, two entries";
    EXPECT_EQ(c->handles.Count(), 2u);
    // The service counts one use per recorded entry, so both owners have to release before the
    // asset is unused.
    EXPECT_EQ(Assets().UseCount("T_测试图"), 2);

    Sys::Release(c, 1, "T_测试图");
    // Only the first of these three calls gives a use back. If the repeated one or the one for
    // owner 3 did so too, the count would fall to 0 and take the asset from owner 2.
    Sys::Release(c, 1, "T_测试图");   // released already
    Sys::Release(c, 3, "T_测试图");   // never loaded for that owner
    EXPECT_EQ(Assets().UseCount("T_测试图"), 1) << "the other owner's load stays";
    std::shared_ptr<eng::Sprite> kept;
    EXPECT_TRUE(Sys::TryGetAsset(c, 2, "T_测试图", kept));
    EXPECT_EQ(kept, b);
    EXPECT_FALSE(Sys::TryGetAsset(c, 1, "T_测试图", kept));

    // A repeated request reuses the recorded load: it answers in the same frame, with no new use.
    CoTask<std::shared_ptr<eng::Sprite>> again = Sys::LoadAssetAsync<eng::Sprite>(c, 2, "T_测试图");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.GetResult(), b);
    // Still 1, so a single release by owner 2 is enough however often it has asked.
    EXPECT_EQ(Assets().UseCount("T_测试图"), 1);

    // Asked as the wrong kind, the recorded asset reads as none.
    auto clip = Await(Sys::LoadAssetAsync<eng::AudioClip>(c, 2, "T_测试图"));
    EXPECT_EQ(clip, nullptr);
}

TEST_F(AssetContainerTest, ASecondRequestDuringTheLoadWaitsForIt) {
    auto* c = ClientAssets();
    CoTask<std::shared_ptr<eng::Sprite>> first = Sys::LoadAssetAsync<eng::Sprite>(c, 7, "T_测试图");
    // Asked before any frame has run, so the first load is recorded but unfinished when the second
    // request finds its entry.
    CoTask<std::shared_ptr<eng::Sprite>> second = Sys::LoadAssetAsync<eng::Sprite>(c, 7, "T_测试图");
    EXPECT_FALSE(second.IsCompleted()) << "not answered with the unfinished load's empty result";
    Step();
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    auto a = first.GetResult();
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(second.GetResult(), a);
    // Two callers share one use, which matches the single entry that a release removes.
    EXPECT_EQ(Assets().UseCount("T_测试图"), 1) << "one load for the key";
}

TEST_F(AssetContainerTest, AFailedLoadFailsItsCallerAndStaysRecordedUntilReleased) {
    auto* c = ClientAssets();
    // The caller that starts the load gets the exception. The failed entry stays recorded, so the
    // next request finds it and gets null without an exception and without a new attempt; only a
    // release clears the way for another try.
    EXPECT_THROW(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "不存在的图")), AssetLoadException);
    EXPECT_EQ(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "不存在的图")), nullptr)
        << "a hit that gives no asset";
    Sys::Release(c, 1, "不存在的图");
    EXPECT_THROW(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "不存在的图")), AssetLoadException)
        << "after the release it is tried again";
}

TEST_F(AssetContainerTest, InstancesAreRecordedByObjectAndReleasedThroughTheService) {
    auto* c = ClientAssets();
    eng::Node* parent = eng::Node::Create("parent");
    // An empty address gives an empty reference without an exception, unlike an unknown address,
    // which throws. Neither leaves an entry behind.
    EXPECT_EQ(Await(Sys::InstantiateAsync(c, "", parent)).Get(), nullptr);
    EXPECT_EQ(c->instanceHandles.Count(), 0u) << "an empty address records nothing";
    EXPECT_THROW(Await(Sys::InstantiateAsync(c, "不存在的模板", parent)), AssetLoadException);
    EXPECT_EQ(c->instanceHandles.Count(), 0u);

    eng::Ref<eng::Node> cell = Await(Sys::InstantiateAsync(c, "Test_Cell", parent));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Parent(), parent);
    // The record is keyed by the object's instance id, so two instances of one template are two
    // entries with a use each.
    EXPECT_TRUE(c->instanceHandles.ContainsKey(cell->GetInstanceID()));
    eng::Node* now = Sys::Instantiate(c, "Test_Cell", parent);
    ASSERT_NE(now, nullptr) << "the synchronous form finishes inside the call";
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 2);

    Sys::ReleaseInstance(c, cell.Get());
    // The reference turns false when its object is destroyed, so it can be tested after the
    // release, where a raw pointer could not.
    EXPECT_FALSE(cell) << "releasing destroys the object";
    // A null node is accepted and changes nothing: the one entry left is the instance made by the
    // synchronous call.
    Sys::ReleaseInstance(c, static_cast<eng::Node*>(nullptr));
    EXPECT_EQ(c->instanceHandles.Count(), 1u);
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 1);
}

// Rows instantiated into a window go with the window's release: the container forgets instances destroyed
// that way too, so a window opened again and again all session long (the store) does not fill it.
TEST_F(AssetContainerTest, InstancesDestroyedWithTheirParentAreForgotten) {
    auto* c = ClientAssets();
    eng::Ref<eng::Node> live = Await(Sys::InstantiateAsync(c, "Test_Cell"));
    for (int i = 0; i < 500; ++i) {
        eng::Ref<eng::Node> window = Await(Sys::InstantiateAsync(c, "Test_Cell"));
        // The rows are parented to the window and not released one by one; they die with it when
        // its instance is released below.
        for (int row = 0; row < 3; ++row) Sys::Instantiate(c, "Test_Cell", window.Get());
        Sys::ReleaseInstance(c, window.Get());
        Step();
    }
    // 500 windows with three rows each, plus the live one, make 2001. Had the rows stayed
    // recorded, 1501 entries would be left; the limit allows for some that are dropped late.
    EXPECT_LT(c->instanceHandles.Count(), 500u) << "2001 were made, one of them is alive";
    EXPECT_TRUE(c->instanceHandles.ContainsKey(live->GetInstanceID())) << "a live instance stays recorded";
    // The use counts come back too, not just the entries: one use is left, for the live instance.
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 1);
}

TEST_F(AssetContainerTest, DisposingTheOwnerReleasesWhatIsLeftButNotItsScenes) {
    // The container sits on an entity of its own, so it can be disposed while the client's
    // container lives on.
    Ref<Entity> owner = Client()->AddChild<Entity>();
    auto* c = owner->AddComponent<AddressableContainerComponent>().get();
    Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "T_测试图"));
    Await(Sys::LoadAssetAsync<eng::Sprite>(c, 2, "T_测试图2"));
    eng::Ref<eng::Node> kept = Await(Sys::InstantiateAsync(c, "Test_Cell"));
    eng::Ref<eng::Node> gone = Await(Sys::InstantiateAsync(c, "Test_Cell"));
    Await(Sys::LoadSceneAsync(c, "Test_Scene", eng::SceneLoadMode::Additive, true));
    // A scene that is already recorded is refused with an exception, unlike an asset, where a
    // repeated request reuses the record.
    EXPECT_THROW(Await(Sys::LoadSceneAsync(c, "Test_Scene", eng::SceneLoadMode::Additive, true)), ArgumentException);

    // Released elsewhere before: the container must not release them a second time.
    Sys::Release(c, 2, "T_测试图2");
    // Destroyed behind the container's back; the frame that follows carries it out before the
    // dispose.
    World().Destroy(gone.Get());
    Step();
    // Puts the use count back to 1 under another container. If the dispose released the address
    // again, the count would drop to 0 and show it.
    Await(Sys::LoadAssetAsync<eng::Sprite>(Client()->GetComponent<AddressableContainerComponent>(), 9, "T_测试图2"));

    owner->Dispose();
    EXPECT_EQ(Assets().UseCount("T_测试图"), 0);
    EXPECT_EQ(Assets().UseCount("T_测试图2"), 1) << "another container's load is untouched";
    EXPECT_FALSE(kept) << "the live instance is released";
    // Both instances are accounted for: one was destroyed before the dispose and one released by
    // it.
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 0);
    EXPECT_NE(Find("TestSceneRoot"), nullptr) << "scenes stay loaded";
}

TEST_F(AssetContainerTest, UnloadedScenesCanBeLoadedAgain) {
    auto* c = ClientAssets();
    Await(Sys::LoadSceneAsync(c, "Test_Scene", eng::SceneLoadMode::Additive, true));
    ASSERT_NE(Find("TestSceneRoot"), nullptr);
    // Unloading also removes the record, without which the second load of the scene would throw as
    // a duplicate.
    Await(Sys::UnloadSceneAsync(c, "Test_Scene"));
    Step();
    EXPECT_EQ(Find("TestSceneRoot"), nullptr);
    Await(Sys::UnloadSceneAsync(c, "Test_Scene"));  // not recorded any more: at once
    Await(Sys::LoadSceneAsync(c, "Test_Scene", eng::SceneLoadMode::Additive, true));
    EXPECT_NE(Find("TestSceneRoot"), nullptr);
}

TEST_F(AssetContainerTest, GlobalEntryInitialisesOnceAndLoadsByLabel) {
    auto* global = Root::Instance()->Scene()->GetComponent<AddressableGlobalComponent>();
    EXPECT_TRUE(global->isInit);
    CoTask<> again = AddressableGlobalComponentSystem::Init(global);
    // Already set up, so the second call finishes without waiting for a frame.
    EXPECT_TRUE(again.IsCompleted());

    // The label load works without the entry (the table loader runs before it exists).
    std::vector<std::string> names;
    // The callback adds to a local vector by reference, so the load is awaited in this scope
    // before the vector goes away.
    eng::AssetHandle h = AddressableGlobalComponentSystem::LoadAssetsAsyncHandle(
        nullptr, "testlabel", [&](const std::shared_ptr<eng::Asset>& a) { names.push_back(a->Name()); });
    eng::AssetHandle done = Await(WaitForHandle(h));
    EXPECT_EQ(done.Results().size(), 1u);
    EXPECT_EQ(names, std::vector<std::string>{"Test_Label"});
    // No owner is recorded for this load, so it is given back through its handle.
    AddressableGlobalComponentSystem::Release(nullptr, h);
    EXPECT_EQ(Assets().UseCount("Test_Label"), 0);
}

TEST_F(AssetContainerTest, AssetCacheReleasesItsLoadWhenDisposed) {
    Ref<AddressableAssetCache> cache = Client()->AddChild<AddressableAssetCache>();
    auto sprite = Await(AddressableAssetCacheSystem::LoadAssetAsync<eng::Sprite>(cache.get(), "T_测试图"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(cache->path, "T_测试图");
    // The cache has no record of its own: it loads through the client's container with its entity
    // id as owner, and its dispose releases that key.
    EXPECT_TRUE(ClientAssets()->handles.ContainsKey(HandleKey{cache->Id, "T_测试图"}));
    cache->Dispose();
    EXPECT_EQ(ClientAssets()->handles.Count(), 0u);
    EXPECT_EQ(Assets().UseCount("T_测试图"), 0);
}

// Writes "<tag>:<sprite name or none>" or "<tag>:threw" when its load's wait ends.
CoTask<> NoteLoad(CoTask<std::shared_ptr<eng::Sprite>> load, std::vector<std::string>& log, std::string tag) {
    // The log is held by reference across the wait and must outlive the task; the load and the tag
    // are taken by value and live in the coroutine itself.
    try {
        std::shared_ptr<eng::Sprite> sprite = co_await load;
        log.push_back(tag + ":" + (sprite ? "sprite" : "none"));
    } catch (const AssetLoadException&) {
        log.push_back(tag + ":threw");
    }
}

// A waiter of LoadAsset resumes where a waiter of LoadAssetAsync does: inside the step that ends the load
// (inside the release for one released while loading), in the order they asked, with the same outcome.
TEST_F(AssetContainerTest, LoadAssetWaitersResumeWithTheLoadInTheOrderAsked) {
    auto* c = ClientAssets();
    struct Case {
        const char* what;
        const char* path;
        bool loadedBefore, releaseWhileLoading;
        const char* first;  // the request that starts the load; the later ones wait for it
        const char* later;
    };
    for (const Case& k : {Case{"finished", "T_测试图", true, false, "sprite", "sprite"},
                          Case{"still loading", "T_测试图", false, false, "sprite", "sprite"},
                          Case{"failing", "不存在的图", false, false, "threw", "none"},
                          Case{"released while loading", "T_测试图", false, true, "none", "none"}}) {
        SCOPED_TRACE(k.what);
        // Loaded for the same owner and address, so all three requests below are hits on a
        // finished load.
        if (k.loadedBefore) {
            ASSERT_NE(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, k.path)), nullptr);
        }
        std::vector<std::string> log;
        // The two kinds of request alternate, so a kind that resumed a frame later than the other
        // would show up as a wrong order in the log. In the failing case the first request throws
        // and the later ones get none, as with any hit on a failed load.
        CoTask<> first = NoteLoad(Sys::LoadAsset<eng::Sprite>(c, 1, k.path), log, "asset");
        CoTask<> second = NoteLoad(Sys::LoadAssetAsync<eng::Sprite>(c, 1, k.path), log, "async");
        CoTask<> third = NoteLoad(Sys::LoadAsset<eng::Sprite>(c, 1, k.path), log, "again");
        const std::vector<std::string> all{std::string("asset:") + k.first, std::string("async:") + k.later,
                                           std::string("again:") + k.later};
        if (k.loadedBefore) {
            EXPECT_EQ(log, all) << "answered inside the calls";
        } else {
            EXPECT_TRUE(log.empty());
            // No frame runs on this path: the release itself has to end all three waits, each
            // without a sprite, or the log would still be empty at the comparison.
            if (k.releaseWhileLoading) {
                Sys::Release(c, 1, k.path);
            } else {
                Step();
            }
            EXPECT_EQ(log, all);
        }
        EXPECT_TRUE(first.IsCompleted() && second.IsCompleted() && third.IsCompleted());
        // Clears the record so that the next case starts from nothing, including the failed load,
        // which would otherwise stay. Where the load was released before, this changes nothing.
        Sys::Release(c, 1, k.path);
        Step();
    }
    EXPECT_EQ(Assets().UseCount("T_测试图"), 0);
}

// The memo answers what TryGetLoaded answers at each step: a release, a load again, a failure, another
// owner, address or container in turn.
TEST_F(AssetContainerTest, ASpriteMemoAnswersAsTheContainerDoes) {
    auto* c = ClientAssets();
    Ref<AddressableContainerComponent> other =
        Client()->AddChild<Entity>()->AddComponent<AddressableContainerComponent>();
    // A single memo serves every question in the test, so an answer kept too long from an earlier
    // step would differ from the container's.
    LoadedSpriteMemo memo;
    // Asks memo and container the same question, compares both the result and the sprite, and
    // returns the hit so that each step can also say which answer is right.
    auto same = [&](AddressableContainerComponent* in, int64_t owner, const std::string& path) {
        std::shared_ptr<eng::Sprite> fromMemo, fromContainer;
        const bool hit = memo.TryGet(in, owner, path, fromMemo);
        EXPECT_EQ(hit, Sys::TryGetLoaded(in, owner, path, fromContainer)) << owner << " " << path;
        EXPECT_EQ(fromMemo, fromContainer) << owner << " " << path;
        return hit;
    };
    EXPECT_FALSE(same(c, 1, "T_测试图")) << "not loaded";
    CoTask<std::shared_ptr<eng::Sprite>> loading = Sys::LoadAssetAsync<eng::Sprite>(c, 1, "T_测试图");
    EXPECT_FALSE(same(c, 1, "T_测试图")) << "still loading";
    Step();
    ASSERT_TRUE(loading.IsCompleted());
    EXPECT_TRUE(same(c, 1, "T_测试图"));
    EXPECT_TRUE(same(c, 1, "T_测试图")) << "from the memo";
    EXPECT_FALSE(same(c, 2, "T_测试图")) << "another owner";
    EXPECT_FALSE(same(other.get(), 1, "T_测试图")) << "another container";
    // Back to the first key after two misses on others: they must not leave the memo answering
    // "not loaded" here.
    EXPECT_TRUE(same(c, 1, "T_测试图"));
    Sys::Release(c, 1, "T_测试图");
    EXPECT_FALSE(same(c, 1, "T_测试图")) << "released";
    ASSERT_NE(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "T_测试图")), nullptr);
    EXPECT_TRUE(same(c, 1, "T_测试图")) << "loaded again";
    EXPECT_THROW(Await(Sys::LoadAssetAsync<eng::Sprite>(c, 1, "不存在的图")), AssetLoadException);
    // A hit means that the load has ended, not that there is a sprite: a failed load gives true
    // with a null sprite.
    EXPECT_TRUE(same(c, 1, "不存在的图")) << "a failed load answers none";
    EXPECT_TRUE(same(c, 1, "不存在的图"));
    ASSERT_NE(Await(Sys::LoadAssetAsync<eng::Sprite>(other.get(), 1, "T_测试图")), nullptr);
    EXPECT_TRUE(same(other.get(), 1, "T_测试图"));
    // The memo has just answered from this container, so the dispose has to make that answer void.
    other->Dispose();
    EXPECT_FALSE(same(other.get(), 1, "T_测试图")) << "a disposed container answers none";
}

}  // namespace
}  // namespace forge
