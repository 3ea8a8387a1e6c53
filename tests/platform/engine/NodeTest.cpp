/*
 * Checks nodes, their behaviours, the frame loop and the maths beneath them. Probe behaviours
 * write each step they get into the shared `events` list, and tests compare that list with the
 * exact order expected, clearing it between stages. Destruction has two stages throughout: objects
 * read empty and are disabled at once, then get OnDestroy and are freed when the world reclaims
 * them, normally at the end of a frame. Lookups and world placements are compared with slow, plain
 * reference versions written here, so that whatever the nodes keep between calls cannot go stale
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

// One list for all the behaviours of this file, so that the order between different nodes can be
// compared as well. SetUp empties it before each test.
std::vector<std::string> events;

// Writes every step it gets into `events` as "<tag>:<step>".
class Probe : public Behaviour {
public:
    std::string tag = "p";
    Ref<Node> target;
    void Awake() override { events.push_back(tag + ":Awake"); }
    void OnEnable() override { events.push_back(tag + ":OnEnable"); }
    void Start() override { events.push_back(tag + ":Start"); }
    void Update() override { events.push_back(tag + ":Update"); }
    void LateUpdate() override { events.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { events.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { events.push_back(tag + ":OnDestroy"); }
    // Handles into the cloned tree are turned to the copies, while handles to nodes outside it
    // stay as they are. CloneCopiesTreeAndRemapsInnerHandles relies on both.
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// On an active node Add wakes the behaviour before the tag is set, so its Awake and OnEnable are
// written as "p:". Tests that use this on active nodes clear `events` afterwards; under an
// inactive parent the tag comes in time.
Probe* AddProbe(Node* n, const std::string& tag) {
    Probe* p = n->Add<Probe>();
    p->tag = tag;
    return p;
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // Frame time is global, so without this the frame count and time scale of an earlier test
        // would carry over.
        ResetTime();
    }
    World world;
    FrameLoop loop{world};
};

TEST_F(NodeTest, AwakeRunsOnFirstActivationOnly) {
    Node* parent = Node::Create("parent");
    parent->SetActive(false);
    Node* child = Node::Create("child", parent);
    Probe* p = child->Add<Probe>();
    p->tag = "c";
    EXPECT_TRUE(events.empty()) << "nothing wakes below an inactive parent";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    events.clear();

    // Switching the parent or the node itself has the same effect on the behaviour. Each of the
    // four calls gives one step, and Awake does not come again.
    parent->SetActive(false);
    parent->SetActive(true);
    child->SetActive(false);
    child->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));

    // A disabled behaviour still wakes when its node first activates, but is not enabled.
    events.clear();
    Node* other = Node::Create("other");
    other->SetActive(false);
    Probe* q = AddProbe(other, "q");
    // Disabled before its node was ever active. Activation then gives Awake alone, and OnEnable
    // waits until the behaviour is enabled.
    q->SetEnabled(false);
    other->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"q:Awake"}));
    q->SetEnabled(true);
    EXPECT_EQ(events.back(), "q:OnEnable");
}

TEST_F(NodeTest, StartRunsOnceBeforeTheFirstUpdate) {
    Node* n = Node::Create("n");
    Probe* p = AddProbe(n, "a");
    events.clear();
    loop.RunFrame(0.02f);
    loop.RunFrame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));

    events.clear();
    // OnDisable comes inside SetEnabled, not in the frame that follows, which adds nothing for a
    // disabled behaviour.
    p->SetEnabled(false);
    loop.RunFrame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a:OnDisable"}));
}

// Classes that take the update steps in the ways a class can: its own override, one it inherits from a class
// in between, one it keeps private, only the late step, or neither (it only starts).
class StartOnly : public Behaviour {
public:
    std::string tag = "s";
    void Start() override { events.push_back(tag + ":Start"); }
};
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { events.push_back("late:LateUpdate"); }
};
class Ticking : public Behaviour {
public:
    void Update() override { events.push_back("mid:Update"); }
};
// Overrides nothing itself; the update step comes from the class between it and Behaviour.
// Checking only the class's own members for an override would miss it.
class InheritsTick : public Ticking {};
class PrivateTick : public Behaviour {
    void Update() override { events.push_back("private:Update"); }
};

TEST_F(NodeTest, EveryClassThatOverridesAnUpdateStepGetsItInOrder) {
    Node* n = Node::Create("n");
    n->Add<StartOnly>();
    AddProbe(n, "a");
    n->Add<LateOnly>();
    n->Add<InheritsTick>();
    StartOnly* quiet = n->Add<StartOnly>();
    quiet->tag = "q";
    n->Add<PrivateTick>();
    AddProbe(n, "b");
    events.clear();
    loop.RunFrame(0.02f);
    // All starts come first, then all updates, then all late updates, each in the order the
    // behaviours were enabled. Classes without a step leave no gap: "s" and "q" start and are not
    // heard of again.
    EXPECT_EQ(events, (std::vector<std::string>{"s:Start", "a:Start", "q:Start", "b:Start", "a:Update", "mid:Update",
                                                "private:Update", "b:Update", "a:LateUpdate", "late:LateUpdate",
                                                "b:LateUpdate"}));

    // Re-enabling moves a behaviour to the end of the order, past the ones that only start.
    n->Get<Probe>()->SetEnabled(false);
    n->Get<Probe>()->SetEnabled(true);
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    n->Clone();  // the copies take the steps of their classes too
    events.clear();
    loop.RunFrame(0.02f);
    // The originals have started already, so the four starts belong to the copies. The originals
    // update in the changed order, with "a" last, and then the copies in the order of the node's
    // list, with "a" first. That the copies write "a" and "b" shows that tags are copied too.
    EXPECT_EQ(events, (std::vector<std::string>{"s:Start", "a:Start", "q:Start", "b:Start", "mid:Update",
                                                "private:Update", "b:Update", "a:Update", "a:Update", "mid:Update",
                                                "private:Update", "b:Update", "late:LateUpdate", "b:LateUpdate",
                                                "a:LateUpdate", "a:LateUpdate", "late:LateUpdate", "b:LateUpdate"}));
}

// Three ways to leave the list of pending starts: disabled, destroyed, and disabled then enabled
// again. A count of starts still due that was not corrected for these would skip "b" or start
// "twice" two times.
TEST_F(NodeTest, StartsPendingAfterDisablesAndDestructionsStillRun) {
    // Each of these leaves the list before its Start: none may use up the start of another.
    Node* n = Node::Create("n");
    Probe* off = AddProbe(n, "off");
    off->SetEnabled(false);
    Probe* gone = AddProbe(n, "gone");
    world.Destroy(gone);
    Probe* twice = AddProbe(n, "twice");
    twice->SetEnabled(false);
    twice->SetEnabled(true);
    AddProbe(n, "b");
    events.clear();
    loop.RunFrame(0.02f);
    // "off" gets no step while disabled. "gone" gets neither Start nor Update, only its OnDestroy
    // once the frame's other steps are over.
    EXPECT_EQ(events, (std::vector<std::string>{"twice:Start", "b:Start", "twice:Update", "b:Update",
                                                "twice:LateUpdate", "b:LateUpdate", "gone:OnDestroy"}));
    events.clear();
    off->SetEnabled(true);
    loop.RunFrame(0.02f);
    // Entry 0 is the OnEnable written by SetEnabled, so the Start that was put off is entry 1.
    EXPECT_EQ(events.at(1), "off:Start");
}

TEST_F(NodeTest, ThrowingBehaviourIsLoggedAndOthersStillRun) {
    auto sink = std::make_shared<CapturingLogSink>();
    // The previous sink goes back before the assertions, so a failing one cannot leave the
    // capturing sink installed for later tests.
    auto previous = SetLogSink(sink);
    Node* n = Node::Create("n");
    n->Add<Thrower>();
    AddProbe(n, "after");
    events.clear();
    loop.RunFrame(0.02f);
    SetLogSink(previous);
    // One frame and one throwing Update give one error. The exception stops neither the frame nor
    // the behaviours after it.
    ASSERT_EQ(sink->Count(LogLevel::Error), 1);
    EXPECT_EQ(sink->entries[0].text, "boom");
    EXPECT_NE(std::find(events.begin(), events.end(), "after:Update"), events.end());
}

TEST_F(NodeTest, DestroyedNodeReadsEmptyAtOnceAndIsFreedAtFrameEnd) {
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    Probe* p = AddProbe(child, "c");
    Ref<Node> rootRef = root;
    Ref<Node> childRef = child;
    Ref<Probe> probeRef = p;
    events.clear();

    world.Destroy(root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    // Reaching through an empty Ref throws instead of touching a destroyed object, so a mistake
    // shows at the place it is made.
    EXPECT_THROW(probeRef->tag, MissingObjectError);
    EXPECT_EQ(world.Find("root"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable"})) << "no more steps once destroyed";

    world.Destroy(root);  // again: nothing
    loop.RunFrame(0.02f);
    // The second Destroy queued nothing: a single OnDestroy, and nothing left pending.
    EXPECT_EQ(events, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    EXPECT_EQ(world.PendingDestroyCount(), 0u);

    // A handle to a freed slot stays empty when the slot is reused.
    Node* fresh = Node::Create("fresh");
    // Checked after a new node exists, since that node may take over the freed slot. A handle that
    // remembered only the slot would come back to life and point to a stranger.
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(Ref<Node>(fresh).Get(), fresh);
}

TEST_F(NodeTest, DestroyedBehaviourLeavesItsNode) {
    Node* n = Node::Create("n");
    Probe* p = AddProbe(n, "p");
    world.Destroy(p);
    EXPECT_EQ(n->Get<Probe>(), nullptr);
    // The destroyed behaviour is still waiting to be reclaimed here, so AddOrGet must pass over it
    // and make a new one instead of handing back the dead one.
    EXPECT_NE(n->AddOrGet<Probe>(), p);
    loop.RunFrame(0.02f);
    // Counted after the frame, when the destroyed Probe has left the list and only the new one
    // remains.
    EXPECT_EQ(n->Behaviours().size(), 1u);
}

// Destroys its target node as it is disabled, or itself when it has none, as a behaviour that tidies up on
// the way out may.
class GoesOnDisable : public Probe {
public:
    // Both branches destroy something already on its way out, from inside the callback of the
    // first Destroy. The base call comes first so that the step is in `events` before that
    // happens.
    void OnDisable() override {
        Probe::OnDisable();
        if (Node* t = target.Get())
            GetNode().GetWorld().Destroy(t);
        else
            GetNode().GetWorld().Destroy(this);
    }
};

// Destroyed from outside, the behaviour is destroyed again from its own OnDisable: it is reclaimed once, with
// one OnDestroy, and its node keeps working.
TEST_F(NodeTest, BehaviourDestroyedAgainFromItsOwnOnDisableIsReclaimedOnce) {
    // The two rounds re-enter Destroy differently: by the behaviour itself, or by its whole node
    // while the behaviour is being taken out. Either way one entry is queued, so the behaviour
    // cannot be reclaimed a second time through its node.
    for (bool node : {false, true}) {
        SCOPED_TRACE(node ? "its node" : "itself");
        Node* n = Node::Create("n");
        AddProbe(n, "stays");
        GoesOnDisable* g = n->Add<GoesOnDisable>();
        g->tag = "g";
        if (node) g->target = n;
        Ref<Node> nodeRef = n;
        events.clear();
        world.Destroy(g);
        ASSERT_EQ(world.PendingDestroyCount(), 1u) << "queued once";
        loop.RunFrame(0.02f);
        EXPECT_EQ(world.PendingDestroyCount(), 0u);
        EXPECT_EQ(std::count(events.begin(), events.end(), "g:OnDestroy"), 1);
        EXPECT_EQ(bool(nodeRef), !node);
        // In the round that destroys the node, `n` has been freed by now and must not be touched;
        // only the other round checks it and cleans it up.
        if (!node) {
            EXPECT_EQ(n->Behaviours().size(), 1u);
            world.Destroy(n);
            loop.RunFrame(0.02f);
        }
    }
}

// A destroyed tree is destroyed again from an OnDisable inside it (its top node's own behaviour, or a
// child's): the tree is queued and freed once.
TEST_F(NodeTest, TreeDestroyedAgainFromAnOnDisableInsideIsFreedOnce) {
    // The child's case re-enters from deeper in the walk: the top node is already being taken down
    // when a behaviour further down asks for it again.
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "a child's behaviour" : "the node's own behaviour");
        Node* top = Node::Create("top");
        Node* child = Node::Create("child", top);
        GoesOnDisable* g = (onChild ? child : top)->Add<GoesOnDisable>();
        g->tag = "g";
        g->target = top;
        events.clear();
        world.Destroy(top);
        ASSERT_EQ(world.PendingDestroyCount(), 1u) << "queued once";
        loop.RunFrame(0.02f);
        EXPECT_EQ(world.PendingDestroyCount(), 0u);
        EXPECT_EQ(events, (std::vector<std::string>{"g:OnDisable", "g:OnDestroy"}));
        EXPECT_EQ(world.Find("top"), nullptr);
    }
}

// Sends its node to the back of its siblings at every step it gets, reordering the list a walk is going over.
class ToTheBack : public Probe {
public:
    // Moving the node while its parent goes through the children would upset a walk over the live
    // list. With c0, c1, c2, the first step gives c1, c2, c0, so going on at index 1 would find c2
    // and skip c1.
    void OnEnable() override {
        Probe::OnEnable();
        GetNode().SetAsLastSibling();
    }
    void OnDisable() override {
        Probe::OnDisable();
        GetNode().SetAsLastSibling();
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        GetNode().SetAsLastSibling();
    }
};

// Activation, deactivation and the reclaiming of a destroyed tree each go over the children a node had when
// its turn came, however the callbacks reorder them, for short child lists and long ones alike.
TEST_F(NodeTest, WalksOverChildrenSeeEveryChildOnceWhateverTheCallbacksReorder) {
    for (int count : {3, 12}) {
        SCOPED_TRACE(count);
        Node* parent = Node::Create("parent");
        // With the parent inactive nothing wakes while the tree is built, so the tags are in place
        // before the first Awake.
        parent->SetActive(false);
        std::vector<std::string> enabled, disabled, destroyed;
        for (int i = 0; i < count; ++i) {
            const std::string tag = "c" + std::to_string(i);
            Node::Create(tag, parent)->Add<ToTheBack>()->tag = tag;
            // All three lists are in the order of creation, though the children keep moving. Each
            // full walk sends every child to the back in turn: c0, c1, c2 becomes c1, c2, c0, then
            // c2, c0, c1, then c0, c1, c2 again, so the next walk starts from the first order.
            enabled.insert(enabled.end(), {tag + ":Awake", tag + ":OnEnable"});
            disabled.push_back(tag + ":OnDisable");
            destroyed.push_back(tag + ":OnDestroy");
        }
        events.clear();
        parent->SetActive(true);
        EXPECT_EQ(events, enabled);
        events.clear();
        world.Destroy(parent);
        EXPECT_EQ(events, disabled);
        events.clear();
        loop.RunFrame(0.02f);
        EXPECT_EQ(events, destroyed);
    }
}

TEST_F(NodeTest, FindWalksPathsThenDescendsDepthFirst) {
    // root
    //   A
    //     B
    //       X   (first X in the first child's subtree)
    //   C
    //     X
    //   X2
    Node* root = Node::Create("root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", a);
    Node* deepX = Node::Create("X", b);
    Node* c = Node::Create("C", root);
    Node* cx = Node::Create("X", c);
    // Makes the "C/X" case cover a path through an inactive node.
    c->SetActive(false);

    struct Case {
        const char* query;
        Node* find;
        Node* findDeep;
    } cases[] = {
        {"A", a, a},
        {"A/B", b, b},
        {"A/B/X", deepX, deepX},
        {"C/X", cx, cx},  // inactive nodes are found
        {"X", nullptr, deepX},
        {"B", nullptr, b},
        {"A/X", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"A//B", nullptr, nullptr},
    };
    // Find follows a path from the node's own children. FindDeep tries the same first and then
    // looks further down, but only for a plain name: "A/X" is found by neither, although an X lies
    // below A/B. Empty names and empty path parts find nothing.
    for (const auto& k : cases) {
        EXPECT_EQ(root->Find(k.query), k.find) << k.query;
        EXPECT_EQ(root->FindDeep(k.query), k.findDeep) << k.query;
    }
    // Added last, behind A's subtree with its own X, so it wins because direct children are looked
    // at before any descent, not because of its place among the siblings.
    Node* directX = Node::Create("X", root);
    EXPECT_EQ(root->FindDeep("X"), directX) << "a direct child wins over deeper matches";
    // World paths begin with the name of a root, and the leading slash may be there or not.
    EXPECT_EQ(world.Find("/root/A/B"), b);
    EXPECT_EQ(world.Find("root/C"), c);
    EXPECT_EQ(world.Find("nothing"), nullptr);
}

TEST_F(NodeTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Node* n = Node::Create("n");
    n->SetLocalPosition({10, 2, 0});

    n->SetParent(parent, true);
    EXPECT_NEAR(n->Position().x, 10, 1e-4);
    EXPECT_NEAR(n->Position().y, 2, 1e-4);
    EXPECT_NEAR(n->LocalPosition().x, 1, 1e-4);  // (0,2) rotated back by 90 degrees, halved
    EXPECT_NEAR(n->LocalPosition().y, 0, 1e-4);
    // Half the size under a parent twice as large keeps the world scale at 1. In the same way the
    // local turn cancels the parent's 90 degrees, so the world angle below stays 0.
    EXPECT_NEAR(n->LocalScale().x, 0.5f, 1e-6);
    EXPECT_NEAR(n->EulerAngles().z, 0, 1e-3);

    Node* m = Node::Create("m");
    m->SetLocalPosition({1, 0, 0});
    // Here the local values stay and the node moves in the world: (1, 0, 0) doubled and turned by
    // 90 degrees is (0, 2, 0), and with the parent's (10, 0, 0) that gives (10, 2, 0).
    m->SetParent(parent, false);
    EXPECT_EQ(m->LocalPosition(), Vec3(1, 0, 0));
    EXPECT_NEAR(m->Position().x, 10, 1e-4);
    EXPECT_NEAR(m->Position().y, 2, 1e-4);

    // SetPosition takes world coordinates even below a turned and scaled parent, so the local
    // position has to be worked out backwards from them.
    m->SetPosition({0, 0, 5});
    EXPECT_NEAR(m->Position().x, 0, 1e-4);
    EXPECT_NEAR(m->Position().z, 5, 1e-4);

    // `m` lies below `parent`, so this would close a ring in the tree. It is refused, as a walk up
    // the parents would otherwise never end.
    EXPECT_THROW(parent->SetParent(m), std::invalid_argument);
}

TEST_F(NodeTest, ReparentingChangesActivation) {
    Node* hidden = Node::Create("hidden");
    hidden->SetActive(false);
    Node* n = Node::Create("n");
    AddProbe(n, "n");
    events.clear();
    // Moving below an inactive parent disables the behaviour, and moving out again enables it.
    // Neither touches the node's own active flag, and Awake does not repeat.
    n->SetParent(hidden);
    n->SetParent(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"n:OnDisable", "n:OnEnable"}));
}

// Each node counts the tagged nodes active at or below it, through every way a node comes, goes or changes.
TEST_F(NodeTest, ActiveTaggedNodesAreCountedAtAndAboveThem) {
    auto count = [](const Node* n) { return n->CountedBelow(Node::Counted::ActiveTagged); };
    Node* root = Node::Create("root");
    Node* shelf = Node::Create("shelf", root);
    Node* cask = Node::Create("cask", shelf);
    EXPECT_EQ(count(root), 0);
    cask->SetTag("cask");
    EXPECT_EQ(count(root), 1);
    // Changing one tag for another must neither add a second count nor drop the first.
    cask->SetTag("clock");  // another tag: still one
    EXPECT_EQ(count(shelf), 1);
    shelf->SetActive(false);
    EXPECT_EQ(count(root), 0);
    EXPECT_EQ(count(cask), 0);
    // The tag is removed while the node is inactive and so not counted. Activating the shelf
    // afterwards must count by the tags as they are then, not as they were when it was switched
    // off.
    cask->SetTag("Untagged");
    shelf->SetActive(true);
    EXPECT_EQ(count(root), 0);
    cask->SetTag("cask");
    Node* copy = shelf->Clone(root);
    EXPECT_EQ(count(root), 2);
    Node* other = Node::Create("other");
    // The move takes the copy's count from the whole old chain and gives it to the new one: `root`
    // falls to 1 and `other` rises to 1.
    copy->SetParent(other);
    EXPECT_EQ(count(root), 1);
    EXPECT_EQ(count(other), 1);
    world.Destroy(shelf);
    EXPECT_EQ(count(root), 0);
    world.Destroy(other);
    // Destroying had already taken the counts off. Reclaiming must not take them off again, which
    // would leave `root` below zero.
    world.ReclaimDestroyed();
    EXPECT_EQ(count(root), 0);
}

TEST_F(NodeTest, SiblingOrder) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", root);
    Node* c = Node::Create("c", root);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Children(), (std::vector<Node*>{b, c, a}));
    // The index is the place in the resulting list: b, c, a becomes b, a, c.
    a->SetSiblingIndex(1);
    EXPECT_EQ(root->Children(), (std::vector<Node*>{b, a, c}));
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Children(), (std::vector<Node*>{c, b, a}));
    EXPECT_EQ(b->SiblingIndex(), 1);
}

TEST_F(NodeTest, CloneCopiesTreeAndRemapsInnerHandles) {
    Node* original = Node::Create("cell");
    original->SetLocalPosition({3, 4, 0});
    original->SetLayer(5);
    original->SetTag("pickup");
    Node* label = Node::Create("label", original);
    label->EnsureRect().sizeDelta = {40, 20};
    Node* outside = Node::Create("outside");
    Probe* p = AddProbe(original, "orig");
    // One handle points into the tree to be cloned and the other out of it, to tell apart handles
    // that must follow the copy from those that must not.
    p->target = label;
    Probe* q = AddProbe(label, "label");
    q->target = outside;
    Node* parent = Node::Create("list");
    // Puts the parent away from the origin, so that a clone keeping its world position could not
    // pass for one keeping its local (3, 4, 0).
    parent->SetLocalPosition({100, 0, 0});
    events.clear();

    Node* copy = original->Clone(parent);
    EXPECT_EQ(copy->Parent(), parent);
    EXPECT_EQ(copy->LocalPosition(), Vec3(3, 4, 0));
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->Tag(), "pickup");
    Node* copyLabel = copy->Find("label");
    ASSERT_NE(copyLabel, nullptr);
    ASSERT_NE(copyLabel, label);
    EXPECT_EQ(copyLabel->Rect()->sizeDelta, Vec2(40, 20));
    EXPECT_EQ(copy->Get<Probe>()->target.Get(), copyLabel);
    EXPECT_EQ(copyLabel->Get<Probe>()->target.Get(), outside);
    // The steps carry the originals' tags and not the default "p", so fields are copied before the
    // copy wakes, and an Awake can rely on them.
    EXPECT_EQ(events, (std::vector<std::string>{"orig:Awake", "orig:OnEnable", "label:Awake", "label:OnEnable"}));

    // Without a parent the copy becomes a root and keeps the world position of the original: (3,
    // 4, 0), which the label has from its parent.
    Node* loose = label->Clone();
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(loose->Position(), label->Position());
}

TEST_F(NodeTest, KeepAliveRootsSurviveSceneReplacement) {
    Node* global = Node::Create("Global");
    global->DontDestroyOnLoad();
    Node* child = Node::Create("child", global);
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    child->DontDestroyOnLoad();  // not a root: ignored with a warning
    SetLogSink(previous);
    EXPECT_EQ(sink->Count(LogLevel::Warning), 1);
    Node* level = Node::Create("level");
    Ref<Node> levelRef = level;
    world.DestroyAllButKeepAlive();
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(world.Find("Global/child"), child);
    // Being kept alive is asked of a child but decided by its root. The flag was refused on the
    // child itself above, and it still answers true.
    EXPECT_TRUE(child->IsKeepAlive());
}

TEST_F(NodeTest, FrameLoopRunsPhasesInOrderAndCapsTheDelta) {
    std::vector<std::string> order;
    // Registered out of order on purpose: the numbers must come out ascending by phase, whatever
    // the order of registration.
    for (auto phase : {FramePhase::Draw, FramePhase::Assets, FramePhase::Tweens, FramePhase::Physics,
                       FramePhase::EntryLateUpdate, FramePhase::Input, FramePhase::EntryUpdate,
                       FramePhase::Animators})
        loop.AddHook(phase, [&order, phase] { order.push_back(std::to_string(static_cast<int>(phase))); });
    Node* n = Node::Create("n");
    AddProbe(n, "b");
    events.clear();
    // Added after the first hook of the same phase, so it runs right behind it and notes the last
    // step a behaviour got. "b:Update" there proves that behaviours update before the EntryUpdate
    // hooks; the next hook does the same for LateUpdate.
    loop.AddHook(FramePhase::EntryUpdate, [&] { order.push_back(events.back()); });
    loop.AddHook(FramePhase::EntryLateUpdate, [&] { order.push_back(events.back()); });
    // Five seconds, as after a long stall, so that the cap on the delta is what the check below
    // sees.
    loop.RunFrame(5.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "4", "b:Update", "5", "7", "b:LateUpdate", "8", "10"}));
    EXPECT_FLOAT_EQ(Time().deltaTime, FrameLoop::kMaxDeltaSeconds);
    EXPECT_EQ(Time().frameCount, 1);
}

// Hooks may add and remove hooks, themselves included, while the frame runs them.
TEST_F(NodeTest, FrameHooksAddedOrRemovedDuringAFrame) {
    std::vector<std::string> order;
    int self = 0;
    // The captured 64-character string gives the closure memory of its own. Its size is read after
    // RemoveHook, so a loop that freed a hook on removal, while it was still running, would read
    // freed memory here.
    self = loop.AddHook(FramePhase::Update, [&, big = std::string(64, 'x')] {
        loop.RemoveHook(self);  // the hook runs on to its end
        order.push_back("once " + std::to_string(big.size()));
        loop.AddHook(FramePhase::Update, [&] { order.push_back("added, same phase"); });
        loop.AddHook(FramePhase::Draw, [&] { order.push_back("added, later phase"); });
        loop.AddHook(FramePhase::Assets, [&] { order.push_back("added, earlier phase"); });
    });
    int removed = 0;
    loop.AddHook(FramePhase::Update, [&] { loop.RemoveHook(removed); });
    // The hook before it reads `removed` by reference when it runs, by which time the id has been
    // set. It removes this one in the same phase just ahead of its turn.
    removed = loop.AddHook(FramePhase::Update, [&] { order.push_back("removed before its turn"); });
    loop.RunFrame(0.02f);
    // A hook added during a frame still runs in it when its phase is the current one or a later
    // one. Assets has already passed by then, so that hook first shows in the next frame.
    EXPECT_EQ(order, (std::vector<std::string>{"once 64", "added, same phase", "added, later phase"}));
    order.clear();
    loop.RunFrame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"added, earlier phase", "added, same phase", "added, later phase"}));
}

// What a removed hook holds may add hooks when it is let go, whether the hook removed itself during a
// frame or was removed between frames.
TEST_F(NodeTest, WhatARemovedHookHoldsMayAddHooksWhenLetGo) {
    struct AddsWhenGone {
        AddsWhenGone(FrameLoop& l, int& r) : loop(l), ran(r) {}
        ~AddsWhenGone() {
            // Eight hooks, enough to make the list likely to move in memory while the removal that
            // let this object go is still under way.
            for (int i = 0; i < 8; ++i) loop.AddHook(FramePhase::Update, [&r = ran] { ++r; });
        }
        FrameLoop& loop;
        int& ran;
    };
    for (const bool byItself : {true, false}) {
        SCOPED_TRACE(byItself ? "removed by itself" : "removed between frames");
        FrameLoop frames{world};
        int ran = 0;
        int id = 0;
        // Three hooks before and one after put the removed hook in the middle of the list.
        for (int i = 0; i < 3; ++i) frames.AddHook(FramePhase::Update, [] {});
        // Copies of the closure share the one held object, so its destructor runs once, when the
        // last copy goes.
        id = frames.AddHook(FramePhase::Update, [&, held = std::make_shared<AddsWhenGone>(frames, ran)] {
            if (byItself) frames.RemoveHook(id);
        });
        frames.AddHook(FramePhase::Update, [] {});
        frames.RunFrame(0.02f);
        if (!byItself) frames.RemoveHook(id);
        frames.RunFrame(0.02f);
        // Eight hooks, one run each. In the round where the hook removes itself in the first
        // frame, this also means that the hooks added on letting go did not run in that frame
        // already; otherwise the number would be 16.
        EXPECT_EQ(ran, 8);
    }
}

TEST_F(NodeTest, ApplicationNotificationsReachListenersInOrderAndQuitOnce) {
    std::vector<std::string> heard;
    loop.AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    loop.AddPauseListener([&](bool p) {
        heard.push_back(p ? "pause" : "resume");
        // The exception costs one logged error, and the "second" listener is still called with the
        // same notification.
        throw std::runtime_error("a failing listener does not stop the next");
    });
    loop.AddPauseListener([&](bool) { heard.push_back("second"); });
    loop.AddQuitListener([&] { heard.push_back("quit"); });
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    loop.Focus(false);
    loop.Pause(true);
    loop.Quit();
    // Only the first request to quit reaches the listeners, so what they do on leaving is done
    // once.
    loop.Quit();
    SetLogSink(previous);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "second", "quit"}));
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(sink->Count(LogLevel::Error), 1);
}

// Classes for the lookups: a second base before Behaviour moves the Behaviour part away from the start of
// the object, and an interface that Behaviour does not derive from is reached by a cross cast.
struct Payload {
    virtual ~Payload() = default;
    double weight = 1.0;
};
class Tappable {
public:
    virtual ~Tappable() = default;
    virtual int Taps() const { return 1; }
};
class BaseKind : public Behaviour {};
class MidKind : public BaseKind {};
class LeafKind final : public MidKind, public Tappable {
    int Taps() const override { return 7; }
};
// Payload comes first, so a pointer to the Behaviour part is not the address of the object, and a
// lookup that merely reinterpreted pointers would give wrong ones. It keeps the default Taps() of
// 1, which tells its Tappable part from LeafKind's 7.
class Heavy : public Payload, public BaseKind, public Tappable {};
class Loner : public Behaviour {};

// The reference answer: a dynamic_cast of each behaviour in the node's order, leaving out
// destroyed ones that are still waiting in the list.
template <class T>
std::vector<T*> CastsOf(const Node& n) {
    std::vector<T*> out;
    for (const auto& b : n.Behaviours())
        if (T* t = dynamic_cast<T*>(b.get()); t && b->IsAlive()) out.push_back(t);
    return out;
}

template <class T>
void ExpectLookupsAgree(const Node& n, const char* what) {
    const std::vector<T*> want = CastsOf<T>(n);
    for (int round = 0; round < 2; ++round) {  // the first asks for the casts, the second reads them back
        EXPECT_EQ(n.GetAll<T>(), want) << what << " on " << n.Name();
        EXPECT_EQ(n.Get<T>(), want.empty() ? nullptr : want.front()) << what << " on " << n.Name();
    }
}

// Asks for every class used here, also where the node has none of it, so that "not found" is
// checked on its first and repeated lookup as well.
void ExpectAllLookupsAgree(const Node& n) {
    ExpectLookupsAgree<Behaviour>(n, "Behaviour");
    ExpectLookupsAgree<BaseKind>(n, "BaseKind");
    ExpectLookupsAgree<MidKind>(n, "MidKind");
    ExpectLookupsAgree<LeafKind>(n, "LeafKind");
    ExpectLookupsAgree<Heavy>(n, "Heavy");
    ExpectLookupsAgree<Tappable>(n, "Tappable");
    ExpectLookupsAgree<Payload>(n, "Payload");
    ExpectLookupsAgree<Loner>(n, "Loner");
    ExpectLookupsAgree<Probe>(n, "Probe");
}

TEST_F(NodeTest, LookupsByClassGiveWhatACastGives) {
    Node* n = Node::Create("n");
    Loner* loner = n->Add<Loner>();
    Heavy* heavy = n->Add<Heavy>();
    LeafKind* leaf = n->Add<LeafKind>();
    n->Add<MidKind>();
    n->Add<BaseKind>();
    ExpectAllLookupsAgree(*n);
    EXPECT_EQ(n->Get<BaseKind>(), heavy) << "a base class finds the first behaviour deriving from it";
    EXPECT_EQ(n->Get<Tappable>()->Taps(), 1);
    EXPECT_EQ(n->GetAll<Tappable>()[1]->Taps(), 7) << "the interface part of the leaf, not of the heavy one";
    EXPECT_EQ(n->Get<Payload>()->weight, 1.0);
    EXPECT_EQ(static_cast<const Node*>(n)->Get<const LeafKind>(), leaf);

    // Kinds handed out later grow the table of what is known about pairs of kinds: all it has learnt stays.
    const uint32_t side = 1u << kinds::castsShift;
    std::vector<int32_t> learnt;
    for (BehaviourKind asked = 0; asked < side; ++asked)
        for (BehaviourKind concrete = 0; concrete < side; ++concrete)
            learnt.push_back(kinds::Offset(concrete, asked));
    // Takes kinds until one falls outside the old table. These kinds have no class behind them;
    // they exist only to force the growth.
    while (NewBehaviourKind() < side) {
    }
    ASSERT_GT(1u << kinds::castsShift, side);
    std::vector<int32_t> kept;
    for (BehaviourKind asked = 0; asked < side; ++asked)
        for (BehaviourKind concrete = 0; concrete < side; ++concrete)
            kept.push_back(kinds::Offset(concrete, asked));
    EXPECT_EQ(kept, learnt);
    // `side` is the first number past the old table. Its entry must read as not asked yet, because
    // leftover memory or a default of "no" would be taken as an answer.
    EXPECT_EQ(kinds::Offset(KindOf<LeafKind>(), side), kinds::kUnknown) << "a new kind is not known yet";
    ExpectAllLookupsAgree(*n);

    // The same kinds on another node, in another order, and after removals.
    Node* other = Node::Create("other", n);
    other->Add<LeafKind>();
    other->Add<Heavy>();
    ExpectAllLookupsAgree(*other);
    // No frame runs before the next lookups, so both behaviours are still in the node's list and
    // have to be skipped for being destroyed.
    world.Destroy(heavy);
    world.Destroy(loner);
    ExpectAllLookupsAgree(*n);
    EXPECT_EQ(n->Get<BaseKind>(), leaf);
    EXPECT_EQ(n->GetInParent<Heavy>(), nullptr);
    // The search upwards begins at the node itself: `n` above has a LeafKind too, but the nearer
    // one is given. The search in children likewise comes down to `other`, as the Heavy on `n` is
    // gone.
    EXPECT_EQ(other->GetInParent<LeafKind>(), other->Get<LeafKind>());
    EXPECT_EQ(n->GetInChildren<Heavy>(), other->Get<Heavy>());

    // Copies keep their class.
    Node* copy = n->Clone();
    ExpectAllLookupsAgree(*copy);
    ExpectAllLookupsAgree(*copy->GetChild(0));
    EXPECT_EQ(copy->GetChild(0)->Get<Tappable>()->Taps(), 7);
}

// The world placement worked out from the local values up the whole chain, every time.
Affine ChainMatrix(const Node& n) {
    const Affine local = Affine::FromTRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
    return n.Parent() ? ChainMatrix(*n.Parent()) * local : local;
}
Quat ChainRotation(const Node& n) { return n.Parent() ? ChainRotation(*n.Parent()) * n.LocalRotation() : n.LocalRotation(); }
Vec3 ChainScale(const Node& n) { return n.Parent() ? Vec3::Scale(ChainScale(*n.Parent()), n.LocalScale()) : n.LocalScale(); }

// Exact equality with no tolerance: the kept placement must be the result of the same sums as the
// chain, not merely close to it.
bool SameMatrix(const Affine& a, const Affine& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return a.t == b.t;
}

TEST_F(NodeTest, WorldPlacementFollowsEveryChangeAboveIt) {
    Node* top = Node::Create("top");
    Node* mid = Node::Create("mid", top);
    Node* leaf = Node::Create("leaf", mid);
    Node* side = Node::Create("side");
    Node* under = Node::Create("under", leaf);
    const std::vector<Node*> all{top, mid, leaf, side, under};
    // The changes build on one another in this order; `mid` is moved after `leaf` has left it, for
    // instance, so that a wrong link to the old parent would show. The last destroys `mid`, and no
    // frame follows, so it is not yet reclaimed and its pointer can still be read.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"top moves", [&] { top->SetLocalPosition({5, -2, 1}); }},
        {"top turns", [&] { top->SetLocalEulerAngles({0, 0, 30}); }},
        {"mid scales", [&] { mid->SetLocalScale({2, 0.5f, 1}); }},
        {"top moves again", [&] { top->SetLocalPosition({7, 3, 0}); }},
        {"leaf placed in the world", [&] { leaf->SetPosition({1, 1, 0}); }},
        {"leaf turned in the world", [&] { leaf->SetRotation(Quat::Euler(0, 0, 45)); }},
        {"side turns", [&] { side->SetLocalRotation(Quat::Euler(10, 20, 30)); }},
        {"leaf moves under side, keeping its place", [&] { leaf->SetParent(side, true); }},
        {"mid moves (leaf no longer below it)", [&] { mid->SetLocalPosition({-4, 0, 0}); }},
        {"side moves", [&] { side->SetLocalPosition({0, 9, 0}); }},
        {"leaf back under mid, keeping local values", [&] { leaf->SetParent(mid, false); }},
        {"top rescaled", [&] { top->SetLocalScale({3, 3, 3}); }},
        {"leaf becomes a root", [&] { leaf->SetParent(nullptr, true); }},
        {"mid destroyed", [&] { world.Destroy(mid); }},
    };
    for (const auto& [what, change] : changes) {
        // Reading everything first makes each node keep a placement. Without this a change that
        // failed to mark a node below it as out of date would go unseen, as the node would work
        // its placement out afresh anyway.
        for (Node* n : all) (void)n->Position();  // every placement is now kept
        change();
        for (Node* n : all) {
            EXPECT_TRUE(SameMatrix(n->LocalToWorld(), ChainMatrix(*n))) << n->Name() << " after: " << what;
            EXPECT_EQ(n->Position(), ChainMatrix(*n).t) << n->Name() << " after: " << what;
            EXPECT_EQ(n->Rotation(), ChainRotation(*n)) << n->Name() << " after: " << what;
            EXPECT_EQ(n->LossyScale(), ChainScale(*n)) << n->Name() << " after: " << what;
            EXPECT_TRUE(SameMatrix(n->WorldToLocal(), ChainMatrix(*n).Inverse())) << n->Name() << " after: " << what;
        }
    }
}

// Changes made with no read between them: a move followed by a turn or a scale above or at the node must
// not leave the placement worked out as a move alone. The version moves on once for a placement that held.
TEST_F(NodeTest, WorldPlacementAfterChangesLeftUnread) {
    using Change = std::function<void(Node& top, Node& mid, Node& leaf)>;
    const Change topMoves = [](Node& t, Node&, Node&) { t.SetLocalPosition({5, -2, 1}); };
    const Change midMoves = [](Node&, Node& m, Node&) { m.SetLocalPosition({1, 4, 0}); };
    const Change leafMoves = [](Node&, Node&, Node& l) { l.SetPosition({2, 2, 0}); };
    const Change topTurns = [](Node& t, Node&, Node&) { t.SetLocalEulerAngles({0, 0, 30}); };
    const Change midScales = [](Node&, Node& m, Node&) { m.SetLocalScale({2, 0.5f, 1}); };
    const Change leafTurns = [](Node&, Node&, Node& l) { l.SetLocalEulerAngles({0, 0, 75}); };
    const std::vector<std::pair<const char*, std::vector<Change>>> cases{
        {"move, then a turn above", {midMoves, topTurns}},
        {"move, then a scale above", {leafMoves, midScales}},
        {"move, then the node turns", {leafMoves, leafTurns}},
        {"turn above, then a move below", {topTurns, midMoves}},
        {"moves at every level", {leafMoves, midMoves, topMoves}},
    };
    for (const auto& [what, changes] : cases) {
        Node* top = Node::Create("top");
        Node* mid = Node::Create("mid", top);
        Node* leaf = Node::Create("leaf", mid);
        // A scale and a turn above the leaf make the order of the products matter, so that a
        // placement merely shifted after a turn comes out wrong.
        top->SetLocalScale({1.5f, 1.5f, 1});
        mid->SetLocalEulerAngles({0, 0, 10});
        const std::vector<Node*> all{top, mid, leaf};
        std::vector<uint32_t> versions;
        for (Node* n : all) {
            (void)n->Position();
            versions.push_back(n->PlacementVersion());
        }
        for (const Change& change : changes) change(*top, *mid, *leaf);
        for (size_t i = 0; i < all.size(); ++i) {
            Node* n = all[i];
            // Two or three changes with no read between them may move the version on by one at
            // most, since only one kept placement was lost. A node above the changes may keep its
            // old number, hence "at most".
            EXPECT_LE(n->PlacementVersion(), versions[i] + 1) << n->Name() << ": " << what;
            EXPECT_TRUE(SameMatrix(n->LocalToWorld(), ChainMatrix(*n))) << n->Name() << ": " << what;
            EXPECT_EQ(n->Rotation(), ChainRotation(*n)) << n->Name() << ": " << what;
            EXPECT_EQ(n->LossyScale(), ChainScale(*n)) << n->Name() << ": " << what;
            EXPECT_TRUE(SameMatrix(n->WorldToLocal(), ChainMatrix(*n).Inverse())) << n->Name() << ": " << what;
        }
        // Every case reaches the leaf, directly or from above, so here the step is exactly one:
        // none would hide the change from whoever compares versions, and more would count changes
        // nobody read.
        EXPECT_EQ(leaf->PlacementVersion(), versions[2] + 1) << what;
        world.Destroy(top);
    }
}

// A move that keeps the local values works nothing out for the node it moves, and leaves every version, then
// and after later changes, as a move that keeps the world placement does (which reads the new parent's
// placement too); the placements read afterwards are still those of the chain. Whatever had been read before.
TEST_F(NodeTest, MovesNumberPlacementsAlikeWhetherOrNotTheWorldPlacementStays) {
    using Step = std::function<void(const std::vector<Node*>& n)>;  // top, mid, leaf, under, side
    // What was read before the move decides which placements are held and which are already out of
    // date, and so which versions the move may raise.
    const std::vector<std::pair<const char*, Step>> before{
        {"nothing read", [](const auto&) {}},
        {"everything read", [](const auto& n) { for (Node* x : n) (void)x->Position(); }},
        {"read, then the top moved",
         [](const auto& n) {
             for (Node* x : n) (void)x->Position();
             n[0]->SetLocalPosition({3, 1, 0});
         }},
        {"read, then mid turned",
         [](const auto& n) {
             for (Node* x : n) (void)x->Position();
             n[1]->SetLocalEulerAngles({0, 0, 20});
         }},
        {"only the parent read", [](const auto& n) { (void)n[1]->Position(); }},
    };
    // The steps touch the old chain (0, 1), the new parent (4) and the moved node (2). The read in
    // the middle makes placements held again, so that the last step has something to put out of
    // date.
    const std::vector<Step> after{
        [](const auto& n) { n[0]->SetLocalPosition({-2, 5, 0}); },
        [](const auto& n) { n[1]->SetLocalScale({2, 2, 1}); },
        [](const auto& n) { n[4]->SetLocalEulerAngles({0, 0, 45}); },
        [](const auto& n) { n[2]->SetLocalPosition({1, 1, 0}); },
        [](const auto& n) { for (Node* x : n) (void)x->Position(); },
        [](const auto& n) { n[4]->SetLocalPosition({0, 4, 0}); },
    };
    auto build = [] {
        Node* top = Node::Create("top");
        Node* mid = Node::Create("mid", top);
        Node* leaf = Node::Create("leaf", mid);
        Node* under = Node::Create("under", leaf);
        Node* side = Node::Create("side");
        top->SetLocalScale({1.5f, 1.5f, 1});
        mid->SetLocalEulerAngles({0, 0, 10});
        side->SetLocalPosition({4, 0, 0});
        return std::vector<Node*>{top, mid, leaf, under, side};
    };
    auto versions = [](const std::vector<Node*>& n) {
        std::vector<uint32_t> v;
        for (Node* x : n) v.push_back(x->PlacementVersion());
        return v;
    };
    for (const auto& [what, prepare] : before) {
        // Two equal trees get the same preparation and the same later steps. They differ only in
        // the flag given to SetParent, so any difference in versions comes from that.
        const std::vector<Node*> stays = build(), keeps = build();
        prepare(stays);
        prepare(keeps);
        stays[2]->SetParent(stays[4], true);
        keeps[2]->SetParent(keeps[4], false);
        (void)keeps[4]->Position();  // keeping the world placement read the new parent's
        EXPECT_EQ(versions(stays), versions(keeps)) << what << ", on the move";
        for (size_t i = 0; i < after.size(); ++i) {
            after[i](stays);
            after[i](keeps);
            EXPECT_EQ(versions(stays), versions(keeps)) << what << ", after step " << i;
        }
        for (Node* n : keeps) {
            EXPECT_TRUE(SameMatrix(n->LocalToWorld(), ChainMatrix(*n))) << n->Name() << ": " << what;
            EXPECT_EQ(n->Rotation(), ChainRotation(*n)) << n->Name() << ": " << what;
            EXPECT_EQ(n->LossyScale(), ChainScale(*n)) << n->Name() << ": " << what;
        }
        // By now `leaf` and `under` hang below `side`, so destroying the two roots of each tree
        // clears everything before the next round.
        world.Destroy(stays[0]);
        world.Destroy(stays[4]);
        world.Destroy(keeps[0]);
        world.Destroy(keeps[4]);
    }
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 315}, {30, 0, 0}, {10, 20, 30}, {0, 180, 0}, {80, 45, 10}};
    for (Vec3 e : cases) {
        const Vec3 back = Quat::Euler(e).EulerAngles();
        const Quat again = Quat::Euler(back);
        // Compares the turns and not the angles, since different triples can describe the same
        // rotation. The angle between both must stay under a hundredth.
        EXPECT_LT(Quat::Angle(Quat::Euler(e), again), 1e-2f) << e.x << "," << e.y << "," << e.z;
    }
    // Angles come back from 0 upwards, so -45 reads as 315.
    EXPECT_NEAR(Quat::Euler(0, 0, -45).EulerAngles().z, 315, 1e-3);
    const Vec3 r = Quat::Euler(0, 0, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

// Euler is the product of the turns about y, x and z, to the bit: the sign of every zero and every rounding,
// whichever of the three angles are zero.
TEST(MathTest, EulerIsTheProductOfItsThreeTurnsToTheBit) {
    // A negative zero equals zero in a comparison but carries another sign through the products.
    // It guards any shortcut taken for angles that are zero.
    const float z = -0.0f;
    const Vec3 cases[] = {{0, 0, 0},   {0, 0, z},   {0, 0, 45},   {0, 0, -45},   {0, 0, 200}, {0, 0, -200},
                          {0, 0, 720}, {z, 0, -45}, {0, z, -45},  {z, z, 30},    {30, 0, 0},  {0, 0.5f, -90},
                          {10, 20, 30}};
    for (Vec3 e : cases) {
        // The turn about z stands rightmost, so it acts on a vector first, then x, then y. Another
        // order gives another rotation as soon as two angles are not zero, as with (10, 20, 30).
        const Quat product = Quat::AngleAxis(e.y, {0, 1, 0}) * Quat::AngleAxis(e.x, {1, 0, 0}) *
                             Quat::AngleAxis(e.z, {0, 0, 1});
        EXPECT_TRUE(SameBits(Quat::Euler(e), product)) << e.x << "," << e.y << "," << e.z;
    }
}

// Same bits, not equal values: the signs of zeros count and a NaN matches itself, at every width.
TEST(MathTest, SameBitsComparesBitsNotValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(SameBits(nan, nan));
    EXPECT_FALSE(SameBits(0.0f, -0.0f));
    // The next float after 1 differs in the last bit alone, so a comparison with any tolerance
    // would fail here.
    EXPECT_FALSE(SameBits(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(SameBits(Vec2{nan, 1}, Vec2{nan, 1}));
    // The differing zero sits in the second part here and in the first part in the next check, so
    // a comparison that left out either one would be caught. The Vec3 and Color checks below put
    // it in the last part.
    EXPECT_FALSE(SameBits(Vec2{1, 0.0f}, Vec2{1, -0.0f}));
    EXPECT_FALSE(SameBits(Vec2{-0.0f, 2}, Vec2{0.0f, 2}));
    EXPECT_TRUE(SameBits(Vec3{nan, 0, 1}, Vec3{nan, 0, 1}));
    EXPECT_FALSE(SameBits(Vec3{1, 2, 0.0f}, Vec3{1, 2, -0.0f}));
    EXPECT_FALSE(SameBits(Color{1, 1, 1, 0.0f}, Color{1, 1, 1, -0.0f}));
}
}  // namespace
}  // namespace forge::eng
