/*
 * Checks the two pools for view objects: the container, which keeps a stack of idle objects for
 * each asset address, and the simpler pool that copies one template node. Objects go round in a
 * circle: a fetch hands out an idle one or makes a new one, the user places it, and a recycle
 * parks it inactive under the pool's root. A component on each object records where it belongs and
 * whether it is idle, and the recycle relies on it to refuse strangers and repeats. The last test
 * covers the link from a node back to its entity, and the global root.
 */
#include <gtest/gtest.h>

#include "tests/common/UiFixture.h"
#include "platform/engine/core/World.h"
#include "ui/pool/GlobalComponent.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/pool/ViewObjectPool.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {
namespace {

using Pools = ViewObjectPoolContainerSystem;

class ViewPoolTest : public test::UiTest {
protected:
    // Read from the static instance on each call, which is null once the container has been
    // disposed.
    ViewObjectPoolContainer* PoolsOf() { return ViewObjectPoolContainer::Instance; }
    // Waits for the fetch and gives the bare node, which the pool or its user may destroy later;
    // tests that outlive that keep a checked reference instead.
    eng::Node* Fetch(const std::string& path, eng::Node* parent) {
        return Await(Pools::FetchAsync(PoolsOf(), path, parent)).Get();
    }
};

TEST_F(ViewPoolTest, ContainerReusesRecycledObjectsAndParksThemInactive) {
    ASSERT_NE(PoolsOf(), nullptr);
    eng::Node* root = PoolsOf()->poolRoot.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "ViewObjectPoolRoot");
    EXPECT_TRUE(root->IsKeepAlive());
    EXPECT_FLOAT_EQ(root->Position().y, 1000.0f);

    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* cell = Fetch("Test_Cell", parent);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(PoolsOf()->pools.ContainsKey("Test_Cell")) << "the stack is made on the first fetch";
    EXPECT_EQ(cell->Parent(), parent);
    EXPECT_TRUE(cell->ActiveSelf()) << "a new object has its template's state";
    // A placement that differs from the template's shows whether the recycle resets it.
    cell->SetLocalPosition({5, 6, 0});

    Pools::Recycle(PoolsOf(), cell);
    EXPECT_FALSE(cell->ActiveSelf());
    EXPECT_EQ(cell->Parent(), root);
    // Only the local position is kept. The parent changes to the pool root, so the place in the
    // world may change with it.
    EXPECT_EQ(cell->LocalPosition().x, 5.0f) << "the local placement is kept";

    eng::Node* again = Fetch("Test_Cell", parent);
    EXPECT_EQ(again, cell) << "the recycled object comes back";
    // A new object comes out active but a reused one does not, so a caller that wants it visible
    // has to switch it on in either case.
    EXPECT_FALSE(again->ActiveSelf()) << "and the caller activates it";
    EXPECT_FALSE(again->Get<ViewPoolObject>()->IsPooled);
}

// An idle object is handed out within the call; the call must still behave as a task body would.
TEST_F(ViewPoolTest, AnIdleObjectsFetchTreatsItsParentAsAWaitingFetchWould) {
    eng::Node* cell = Fetch("Test_Cell", nullptr);
    Pools::Recycle(PoolsOf(), cell);
    eng::Node* gone = eng::Node::Create("gone");
    gone->GetWorld().Destroy(gone);  // still in memory until the frame ends
    EXPECT_EQ(Fetch("Test_Cell", gone), cell);
    EXPECT_EQ(cell->Parent(), nullptr) << "a parent destroyed already counts as none";

    Pools::Recycle(PoolsOf(), cell);
    // The idle object is the cell itself, so this asks for the cell to be put under its own child.
    // That loop is refused with an invalid argument.
    eng::Node* inside = eng::Node::Create("inside", cell);
    CoTask<eng::Ref<eng::Node>> fetched;
    ASSERT_NO_THROW(fetched = Pools::FetchAsync(PoolsOf(), "Test_Cell", inside))
        << "a failure reaches the wait";
    ASSERT_TRUE(fetched.IsCompleted());
    // The exception is stored in the task and thrown again when the result is taken, so a caller
    // that awaits sees it where it would see a failed load.
    EXPECT_EQ(fetched.Status(), AwaiterStatus::Faulted);
    EXPECT_THROW(fetched.GetResult(), std::invalid_argument);
}

// The task is taken by value, so it lives as long as the coroutine, but the result is written
// through a reference: the caller's variable must outlive the wait.
CoTask<> AwaitInto(CoTask<eng::Ref<eng::Node>> fetch, eng::Node*& got) {
    got = (co_await fetch).Get();
}

// An idle object goes out within the call, whenever or whether the task is awaited: placed under its parent
// before any wait, given to a caller waiting later without that caller suspending, and gone from the stack
// even when nobody waits at all.
TEST_F(ViewPoolTest, AnIdleObjectGoesOutAtTheCallWhetherItsTaskIsAwaitedLaterOrNever) {
    eng::Node* cell = Fetch("Test_Cell", nullptr);
    Pools::Recycle(PoolsOf(), cell);
    eng::Node* parent = eng::Node::Create("parent");
    CoTask<eng::Ref<eng::Node>> later = Pools::FetchAsync(PoolsOf(), "Test_Cell", parent);
    // No frame has run and nothing has awaited the task, yet the object is already placed.
    EXPECT_EQ(cell->Parent(), parent);
    EXPECT_FALSE(cell->Get<ViewPoolObject>()->IsPooled);
    eng::Node* got = nullptr;
    const CoTask<> waiter = AwaitInto(std::move(later), got);
    // The waiter runs straight through, because the task it awaits had completed before it began.
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(got, cell);

    Pools::Recycle(PoolsOf(), cell);
    // The cast drops the task on purpose. The object it carried is now in use, and nothing puts it
    // back.
    static_cast<void>(Pools::FetchAsync(PoolsOf(), "Test_Cell", parent));
    EXPECT_EQ(cell->Parent(), parent);
    EXPECT_FALSE(cell->Get<ViewPoolObject>()->IsPooled);
    EXPECT_NE(Fetch("Test_Cell", nullptr), cell) << "the idle object went out with the dropped task";
}

TEST_F(ViewPoolTest, ARecycledObjectReachesOneUserEvenWhenRecycledTwice) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* cell = Fetch("Test_Cell", parent);
    Pools::Recycle(PoolsOf(), cell);
    // If the second recycle pushed the cell again, the stack would hold it twice and both fetches
    // below would return the same node to two users.
    Pools::Recycle(PoolsOf(), cell);
    eng::Node* first = Fetch("Test_Cell", parent);
    eng::Node* second = Fetch("Test_Cell", parent);
    EXPECT_EQ(first, cell);
    EXPECT_NE(second, cell);
}

TEST_F(ViewPoolTest, AnObjectGoesBackToItsOwnStackWhileOtherStacksAreMade) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* cell = Fetch("Test_Cell", parent);
    Pools::Recycle(PoolsOf(), cell);
    ASSERT_EQ(Fetch("Test_Cell", parent), cell);
    // Stacks of other addresses are made between its recycles.
    for (const char* other : {"ES_Progress", "UI_TestBack", "ES_RewardType3"}) {
        Pools::Recycle(PoolsOf(), Fetch(other, parent));
        Pools::Recycle(PoolsOf(), cell);
        // The cell must be in its own stack and only there, however many stacks the container has
        // added since the cell was made.
        ASSERT_EQ(PoolsOf()->pools.Find("Test_Cell")->size(), 1u) << other;
        EXPECT_EQ(PoolsOf()->pools.Find(other)->size(), 1u);
        // Taking the cell out again leaves its stack empty, so each turn of the loop starts from
        // the same state.
        ASSERT_EQ(Fetch("Test_Cell", parent), cell) << other;
    }
}

TEST_F(ViewPoolTest, ObjectsTheContainerDidNotHandOutAreLeftAlone) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* plain = eng::Node::Create("plain", parent);
    // This node carries no pool component, so the container has no address for it and must not
    // touch it.
    Pools::Recycle(PoolsOf(), plain);
    EXPECT_TRUE(plain->ActiveSelf());
    EXPECT_EQ(plain->Parent(), parent);

    eng::Node* foreign = eng::Node::Create("foreign", parent);
    foreign->Add<ViewPoolObject>()->Key = "没有这个池";
    Pools::Recycle(PoolsOf(), foreign);
    EXPECT_TRUE(foreign->ActiveSelf()) << "an address without a stack";
    EXPECT_EQ(foreign->Parent(), parent);
}

TEST_F(ViewPoolTest, DestroyingTheContainerReleasesEveryIdleInstanceOnce) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* a = Fetch("Test_Cell", parent);
    eng::Node* b = Fetch("Test_Cell", parent);
    eng::Node* inUse = Fetch("Test_Cell", parent);
    Pools::Recycle(PoolsOf(), a);
    Pools::Recycle(PoolsOf(), b);
    // Checked references turn false when their node is destroyed, so they can be asked after the
    // disposal, where a bare pointer could not.
    eng::Ref<eng::Node> root = PoolsOf()->poolRoot;
    eng::Ref<eng::Node> user = inUse;
    // One use for each instance, idle or not: two parked and one with its user.
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 3);

    Client()->GetComponent<ViewObjectPoolContainer>()->Dispose();
    EXPECT_EQ(ViewObjectPoolContainer::Instance, nullptr);
    EXPECT_FALSE(root);
    EXPECT_EQ(Assets().UseCount("Test_Cell"), 1) << "the object out of the pool is its user's";
    EXPECT_TRUE(user);
    EXPECT_EQ(Assets().InstanceCount(), 1u);
    // A frame runs before the log is checked, so that errors raised by late clean-up would be seen
    // too.
    Step();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ViewPoolTest, SingleTemplatePoolKeepsAtMost1001IdleCopiesOfItsOwnTemplate) {
    eng::Node* holder = eng::Node::Create("holder");
    eng::Node* cellTemplate = eng::Node::Create("Cell", holder);
    eng::Node* idleRoot = eng::Node::Create("idle");
    ViewObjectPool pool;
    EXPECT_EQ(pool.Fetch(holder), nullptr) << "no template yet";
    pool.Init(idleRoot, cellTemplate);

    std::vector<ViewPoolObject*> out;
    // Nothing is recycled during the loop, so every fetch makes a new copy: 1002 of them, numbered
    // 0 to 1001.
    for (int i = 0; i < 1002; ++i) out.push_back(pool.Fetch(holder));
    EXPECT_EQ(out[0]->PoolTemplatePath, "Cell");
    for (ViewPoolObject* m : out) pool.Recycle(m);
    // Copies 0 to 1000 fill the pool. Copy 1001 finds it full and is ignored, so it stays with its
    // holder.
    EXPECT_EQ(pool.IdleCount(), 1001u);
    EXPECT_TRUE(out.back()->GetNode().ActiveSelf()) << "the ignored copy stays active";
    EXPECT_EQ(out.back()->GetNode().Parent(), holder);
    EXPECT_EQ(out[0]->GetNode().Parent(), idleRoot);

    pool.Recycle(out[0]);  // already idle: must not come back twice
    EXPECT_EQ(pool.IdleCount(), 1001u);

    eng::Node* other = eng::Node::Create("Other", holder);
    ViewPoolObject* stranger = other->Add<ViewPoolObject>();
    stranger->PoolTemplatePath = "Other";
    // A new, empty pool is used here, because the full one would turn the stranger away for lack
    // of room and prove nothing about templates.
    ViewObjectPool small;
    small.Init(idleRoot, cellTemplate);
    small.Recycle(stranger);
    EXPECT_EQ(small.IdleCount(), 0u) << "another template's copy is ignored";

    ViewPoolObject* reused = pool.Fetch(holder);
    // Copy 1000 was the last one accepted, so it lies on top of the stack.
    EXPECT_EQ(reused, out[1000]) << "last in, first out";
    pool.Destroy();
    EXPECT_EQ(pool.IdleCount(), 0u);
    EXPECT_FALSE(out[0]->IsAlive());
}

TEST_F(ViewPoolTest, LinksAndTheGlobalRoot) {
    Ref<Entity> cask = Client()->AddChild<Entity>();
    eng::Node* obj = eng::Node::Create("cask");
    auto* link = ViewObjectExtension::AddOrGetComponent<ViewObjectEntityIdComponent>(obj);
    // The second call starts from a component and not from a node, and finds the link already
    // there, so no duplicate is added.
    EXPECT_EQ(ViewObjectExtension::AddOrGetComponent<ViewObjectEntityIdComponent>(link), link);
    ViewObjectEntityIdComponentSystem::Set(link, nullptr);
    EXPECT_EQ(link->EntityInstanceId, 0);
    ViewObjectEntityIdComponentSystem::Set(link, cask.get());
    EXPECT_EQ(link->EntitySceneId, Client()->Id);
    EXPECT_EQ(link->EntitySceneInstanceId, Client()->InstanceId());
    EXPECT_EQ(link->EntityId, cask->Id);
    EXPECT_EQ(Root::Instance()->Get(link->EntityInstanceId), cask.get());
    cask->Dispose();
    // The link stores ids and no pointer, so after the entity is gone the lookup gives null and
    // not a dangling address.
    EXPECT_EQ(Root::Instance()->Get(link->EntityInstanceId), nullptr);

    ASSERT_NE(GlobalComponent::Instance, nullptr);
    EXPECT_EQ(GlobalComponent::Instance->Global.Get(), Find("Global"));
    EXPECT_EQ(GlobalComponent::Instance->EventSystem.Get(), Find("Global/EventSystem"));
}

}  // namespace
}  // namespace forge
