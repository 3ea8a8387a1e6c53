#include "platform/engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

const char* const kCartLayer = "运输传送带的物体";
const char* const kTapLayer = "射线交互";

// A belt segment: pushes every body that stays in its trigger.
class Belt : public Behaviour {
public:
    Vec2 direction{0, 1};
    float speed = 2;
    void OnTriggerStay2D(Collider2D& other) override {
        if (Rigidbody2D* rb = other.AttachedRigidbody()) rb->AddForce(direction.Normalized() * speed);
    }
};

// A rack's catcher: counts the entries of colliders on the cart layer and may act on them.
class Catcher : public Behaviour {
public:
    std::vector<Ref<Node>> caught;
    std::function<void(Collider2D&)> action;
    void OnTriggerEnter2D(Collider2D& other) override {
        if (other.GetNode().Layer() != NameToLayer(kCartLayer)) return;
        caught.emplace_back(&other.GetNode());
        if (action) action(other);
    }
};

// Everything the node heard, as "phase:other node name".
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    void OnTriggerEnter2D(Collider2D& o) override { heard.push_back("enter:" + o.GetNode().Name()); }
    void OnTriggerExit2D(Collider2D& o) override { heard.push_back("exit:" + o.GetNode().Name()); }
};

// Hears every step through private overrides; "stay" is noted once per run of stays.
class PrivateEars : public Behaviour {
public:
    std::vector<std::string> heard;

private:
    void OnTriggerEnter2D(Collider2D& o) override { heard.push_back("enter:" + o.GetNode().Name()); }
    void OnTriggerStay2D(Collider2D&) override {
        if (heard.back() != "stay") heard.push_back("stay");
    }
    void OnTriggerExit2D(Collider2D& o) override { heard.push_back("exit:" + o.GetNode().Name()); }
};
class InheritedEars : public PrivateEars {};  // overrides nothing of its own

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTime();
        physics.AttachTo(loop);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(0.02f);
    }
    Node* Cart(const std::string& name, Vec2 at, float drag, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent);
        n->SetLayer(NameToLayer(kCartLayer));
        n->SetPosition({at.x, at.y, 5.0f});
        Rigidbody2D* rb = n->Add<Rigidbody2D>();
        rb->SetDrag(drag);
        rb->SetFreezeRotation(true);
        n->Add<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        return n;
    }
    Node* Trigger(const std::string& name, Node* parent, Vec2 at, Vec2 size) {
        Node* n = Node::Create(name, parent);
        n->SetLocalPosition({at.x, at.y, 0});
        auto* box = n->Add<BoxCollider2D>();
        box->SetTrigger(true);
        box->SetSize(size);
        return n;
    }

    World world;
    FrameLoop loop{world};
    Physics2D physics;
};

TEST_F(Physics2DTest, BeltCarriesCartNodeIntoRackOnce) {
    // The floor sits away from the origin, so the belts' world placement comes through their parents.
    Node* floor = Node::Create("floor");
    floor->SetPosition({100, 20, 0});
    Node* belt = Trigger("belt", floor, {0, 5}, {2, 10});
    belt->Add<Belt>()->direction = {0, 3};  // normalised before use
    Catcher* rack = Trigger("rack", floor, {0, 9}, {2, 1})->Add<Catcher>();
    Node* cart = Cart("cart", {100, 20.5f}, 2.0f);
    auto* cartEars = cart->Add<Listener>();

    Frames(600);

    ASSERT_EQ(rack->caught.size(), 1u);
    EXPECT_EQ(rack->caught[0].Get(), cart);
    EXPECT_GT(cart->Position().y, 29.5f);         // the node followed its body to the belt's end
    EXPECT_NEAR(cart->Position().x, 100.0f, 1e-3f);
    EXPECT_EQ(cart->Position().z, 5.0f);          // depth is the node's own
    EXPECT_EQ(cartEars->heard, (std::vector<std::string>{"enter:belt", "enter:rack", "exit:rack", "exit:belt"}));
}

// Trigger events go only to classes that override their step: an override counts wherever it is declared.
TEST_F(Physics2DTest, TriggerStepsReachOverridesDeclaredAnywhere) {
    Node* zone = Trigger("zone", nullptr, {0, 0}, {2, 2});
    zone->Add<Belt>()->speed = 0;  // a node that also holds a class hearing only stays
    auto* own = zone->Add<PrivateEars>();
    auto* inherited = zone->Add<InheritedEars>();
    Node* cart = Cart("cart", {0, 0}, 0.0f);
    Frames(3);
    cart->SetPosition({50, 0, 0});
    Frames(2);
    const std::vector<std::string> expected{"enter:cart", "stay", "exit:cart"};
    EXPECT_EQ(own->heard, expected);
    EXPECT_EQ(inherited->heard, expected);
}

// Who hears a node's overlaps is worked out again whenever its behaviours change: on the trigger's node,
// on the node of the collider it overlaps, and on that collider's rigid body's node.
TEST_F(Physics2DTest, BehavioursJoiningANodeHearItsNextOverlaps) {
    struct Stays : Behaviour {
        int* heard = nullptr;  // outlives the behaviour
        std::function<void()> then;
        void OnTriggerStay2D(Collider2D&) override {
            ++*heard;
            if (then) std::exchange(then, nullptr)();
        }
    };
    auto add = [](Node* n, int& heard) {
        Stays* s = n->Add<Stays>();
        s->heard = &heard;
        return s;
    };
    Node* zone = Trigger("zone", nullptr, {0, 0}, {4, 4});
    Node* cart = Cart("cart", {0, 0}, 0.0f);
    cart->Get<BoxCollider2D>()->SetEnabled(false);
    Node* shape = Node::Create("shape", cart);
    shape->Add<BoxCollider2D>();
    Frames(2);  // the overlap is heard of (by nobody) every step

    for (Node* n : {zone, shape, cart}) {
        SCOPED_TRACE(n->Name());
        int first = 0, next = 0;
        Stays* one = add(n, first);
        Frames(1);
        EXPECT_EQ(first, 1);
        // Destroyed, and gone at the end of the frame: a newcomer leaves the list as long as it was.
        world.Destroy(one);
        Frames(1);
        EXPECT_EQ(first, 1);
        Stays* other = add(n, next);
        Frames(1);
        EXPECT_EQ(next, 1);
        world.Destroy(other);
        Frames(1);
    }

    // One that joins the rigid body's node while the collider's own hear of the overlap hears of it at once.
    int own = 0, joined = 0;
    add(shape, own)->then = [&] { add(cart, joined); };
    Frames(1);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(joined, 1);
}

// However many behaviours a node holds, each hears in the order they were added.
TEST_F(Physics2DTest, EveryBehaviourOfACrowdedNodeHearsInOrder) {
    struct Entry : Behaviour {
        std::vector<int>* heard = nullptr;
        int index = 0;
        void OnTriggerEnter2D(Collider2D&) override { heard->push_back(index); }
    };
    std::vector<int> heard;
    Node* zone = Trigger("zone", nullptr, {0, 0}, {2, 2});
    for (int i = 0; i < 7; ++i) {
        Entry* e = zone->Add<Entry>();
        e->heard = &heard;
        e->index = i;
    }
    Cart("cart", {0, 0}, 0.0f);
    Frames(2);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(Physics2DTest, DragSetsCartSpeedInverselyAndRareCartRollsAtAThird) {
    Node* lanes = Node::Create("lanes");
    Trigger("laneA", lanes, {0, 50}, {2, 200})->Add<Belt>();
    Trigger("laneB", lanes, {10, 50}, {2, 200})->Add<Belt>();
    Node* normal = Cart("normal", {0, 0}, 2.0f);
    Node* rare = Cart("rare", {10, 0}, 2.0f);
    Frames(50);
    rare->Get<Rigidbody2D>()->SetDrag(6.0f);  // as a rare item's cart, once its badge shows
    Frames(400);
    const float vNormal = normal->Get<Rigidbody2D>()->Velocity().y;
    const float vRare = rare->Get<Rigidbody2D>()->Velocity().y;
    EXPECT_NEAR(vNormal, 1.0f, 1e-4f);  // speed 2 / (mass 1 * drag 2)
    EXPECT_NEAR(vNormal / vRare, 3.0f, 1e-3f);
}

TEST_F(Physics2DTest, SwitchedOffPartsFireNothing) {
    enum class Off { Collider, ColliderNode, Body, RackCollider };
    for (Off off : {Off::Collider, Off::ColliderNode, Off::Body, Off::RackCollider}) {
        SCOPED_TRACE(static_cast<int>(off));
        Node* rackNode = Trigger("rack", nullptr, {0, 0}, {2, 2});
        Catcher* rack = rackNode->Add<Catcher>();
        // The cart's collider sits on a child of the body's node.
        Node* cart = Cart("cart", {0, 0}, 0.0f);
        Node* shape = Node::Create("shape", cart);
        auto* box = shape->Add<BoxCollider2D>();
        shape->SetLayer(NameToLayer(kCartLayer));
        cart->Get<BoxCollider2D>()->SetEnabled(false);
        auto set = [&](bool on) {
            if (off == Off::Collider) box->SetEnabled(on);
            if (off == Off::ColliderNode) shape->SetActive(on);
            if (off == Off::Body) cart->Get<Rigidbody2D>()->SetSimulated(on);
            if (off == Off::RackCollider) rackNode->Get<BoxCollider2D>()->SetEnabled(on);
        };
        set(false);
        Frames(5);
        EXPECT_TRUE(rack->caught.empty());
        if (off != Off::RackCollider) {
            EXPECT_FALSE(physics.OverlapPoint({0, 0}, kCartLayer));
        }

        set(true);
        Frames(1);
        ASSERT_EQ(rack->caught.size(), 1u);
        EXPECT_EQ(rack->caught[0].Get(), shape);
        EXPECT_EQ(box->AttachedRigidbody(), cart->Get<Rigidbody2D>());
        world.Destroy(rackNode);
        world.Destroy(cart);
        Frames(1);
    }
}

TEST_F(Physics2DTest, TapCastsSeeOnlyTheTapLayerWhereNodesAreNow) {
    Node* pickups = Node::Create("pickups");
    Node* cask = Trigger("cask", pickups, {0, 0}, {1, 1});
    cask->SetLayer(NameToLayer(kTapLayer));
    cask->SetTag("桶钱");
    Node* clock = Node::Create("clock", pickups);
    clock->SetLayer(NameToLayer(kTapLayer));
    clock->SetLocalPosition({3, 0, 0});
    clock->Add<CircleCollider2D>()->SetRadius(0.5f);
    Cart("cart", {0, 0}, 0.0f)->Get<Rigidbody2D>()->SetSimulated(false);
    Cart("cart2", {0.2f, 0}, 0.0f);
    Frames(1);

    EXPECT_EQ(physics.OverlapPointAll({0, 0}, kTapLayer), std::vector<Collider2D*>{cask->Get<Collider2D>()});
    EXPECT_EQ(physics.OverlapPointAll({0, 0}, LayerFilter::All()).size(), 2u);  // the parked cart is unseen

    // Moved this frame, before any physics step: the cast still finds them where they are now.
    pickups->SetPosition({-10, 0, 0});
    clock->SetLocalScale({2, 2, 1});
    auto hit = physics.Raycast({-10.2f, 0.3f}, {0, 0}, 200, kTapLayer);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider->GetNode().CompareTag("桶钱"));
    EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 200, kTapLayer));
    auto side = physics.Raycast({-3, 0}, {-1, 0}, 200, kTapLayer);
    ASSERT_TRUE(side);
    EXPECT_EQ(&side->collider->GetNode(), clock);
    EXPECT_NEAR(side->distance, 3.0f, 0.02f);  // the scaled circle reaches to x = -6
}

// Colliders left alone are not reconciled again; every change that moves or re-homes one still reaches
// the physics world before the next cast.
TEST_F(Physics2DTest, CastsFollowEveryChangeOfAColliderLeftAlone) {
    Node* cart = Cart("cart", {0, 0}, 0.0f);  // at rest: nothing pushes it
    Node* arm = Node::Create("arm", cart);
    Node* hook = Trigger("hook", arm, {1, 0}, {0.4f, 0.4f});
    hook->SetLayer(NameToLayer(kTapLayer));
    Node* post = Trigger("post", nullptr, {10, 0}, {0.4f, 0.4f});
    post->SetLayer(NameToLayer(kTapLayer));
    Frames(3);
    auto tapAt = [&](Vec2 p) {
        const std::vector<Collider2D*> hits = physics.OverlapPointAll(p, kTapLayer);
        return hits.empty() ? std::string("nothing") : hits.front()->GetNode().Name();
    };
    ASSERT_EQ(tapAt({1, 0}), "hook");
    const std::vector<std::tuple<const char*, std::function<void()>, Vec2, std::string>> steps{
        {"the arm between body and collider moves", [&] { arm->SetLocalPosition({0, 2, 0}); }, {1, 2}, "hook"},
        {"the arm turns", [&] { arm->SetLocalEulerAngles({0, 0, 90}); }, {0, 3}, "hook"},
        {"the body's node moves", [&] { cart->SetPosition({5, 0, 5}); }, {5, 3}, "hook"},
        {"the static post moves", [&] { post->SetLocalPosition({10, 4, 0}); }, {10, 4}, "post"},
        {"the post changes layer", [&] { post->SetLayer(NameToLayer(kCartLayer)); }, {10, 4}, "nothing"},
        {"the hook's body is destroyed: it stays where it is", [&] { world.Destroy(cart->Get<Rigidbody2D>()); },
         {5, 3}, "hook"},
        {"the hook's node moves on its own", [&] { hook->SetLocalPosition({1, 1, 0}); }, {4, 3}, "hook"},
        {"the hook moves under the post", [&] { hook->SetParent(post, false); }, {11, 5}, "hook"},
    };
    for (const auto& [what, change, at, expected] : steps) {
        change();
        EXPECT_EQ(tapAt(at), expected) << what;
        Frames(2);
        EXPECT_EQ(tapAt(at), expected) << what << ", after the frames";
    }
}

// A body's own motion leaves its colliders alone; a change of a collider's node while it rides still
// reaches the physics world.
// A rigid body switched on takes along at once the colliders already there on its node and at any depth
// below it, and none of those beside it or above it, however deep.
TEST_F(Physics2DTest, BodySwitchedOnCarriesTheCollidersBelowItAtOnce) {
    Node* yard = Node::Create("yard");
    Node* cart = Node::Create("cart", Node::Create("line", yard));
    Node* arm = Node::Create("arm", cart);
    Node* post = Node::Create("post", Node::Create("shed", yard));
    const std::vector<std::pair<Node*, bool>> cases{
        {cart, true}, {arm, true}, {Node::Create("hook", arm), true}, {yard, false}, {cart->Parent(), false},
        {post, false}, {Node::Create("pin", Node::Create("knob", post)), false},
    };
    std::vector<BoxCollider2D*> boxes;
    for (const auto& [node, below] : cases) boxes.push_back(node->Add<BoxCollider2D>());
    Frames(1);
    auto* rb = cart->Add<Rigidbody2D>();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(boxes[i]->AttachedRigidbody(), cases[i].second ? rb : nullptr) << cases[i].first->Name();
}

// A collider switched off keeps its settings but not its body: once its rigid body is destroyed (and
// freed at the frame's end) nothing carries it, until a rigid body comes back to its node.
TEST_F(Physics2DTest, AColliderOffWhenItsBodyGoesIsCarriedByNothing) {
    Node* cart = Cart("cart", {0, 0}, 0.0f);
    auto* box = cart->Get<BoxCollider2D>();
    Frames(1);
    ASSERT_EQ(box->AttachedRigidbody(), cart->Get<Rigidbody2D>());
    box->SetEnabled(false);
    world.Destroy(cart->Get<Rigidbody2D>());
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Frames(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    auto* rb = cart->Add<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
}

// A body destroyed behind the components' back (through Simulation()) leaves the collider on it to fall
// back to a static body of its own at the next step, and the rigid body's later end still leaves nothing
// that points at it, whether the collider was on or off meanwhile.
TEST_F(Physics2DTest, ABodyDestroyedThroughTheSimulationLeavesNoCarrierBehind) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "collider off" : "collider on");
        Node* cart = Cart(switchedOff ? "off" : "on", {0, 0}, 0.0f);
        auto* box = cart->Get<BoxCollider2D>();
        auto* rb = cart->Get<Rigidbody2D>();
        Frames(1);
        ASSERT_EQ(box->AttachedRigidbody(), rb);
        physics.Simulation().DestroyBody(rb->BodyHandle());
        if (switchedOff) box->SetEnabled(false);
        Frames(1);
        if (!switchedOff) {
            EXPECT_TRUE(physics.Simulation().IsValid(box->ColliderHandle()));
            EXPECT_EQ(physics.OverlapPointAll({0, 0}, LayerFilter::All()).size(), 1u);
        }
        world.Destroy(rb);
        Frames(1);
        EXPECT_EQ(box->AttachedRigidbody(), nullptr);
        box->SetEnabled(true);
        Frames(1);
        EXPECT_EQ(box->AttachedRigidbody(), nullptr);
        world.Destroy(cart);
        Frames(1);
    }
}

TEST_F(Physics2DTest, CollidersOfARollingBodyFollowTheirNodes) {
    Node* cart = Cart("cart", {0, 0}, 0.0f);
    cart->Get<Rigidbody2D>()->SetVelocity({1, 0});
    Node* arm = Node::Create("arm", cart);
    Node* hook = Trigger("hook", arm, {0, 2}, {0.4f, 0.4f});
    hook->SetLayer(NameToLayer(kTapLayer));
    auto tapAt = [&](float dx, float y) {
        const std::vector<Collider2D*> hits = physics.OverlapPointAll({cart->Position().x + dx, y}, kTapLayer);
        return hits.empty() ? std::string("nothing") : hits.front()->GetNode().Name();
    };
    Frames(50);
    EXPECT_NEAR(cart->Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(tapAt(0, 2), "hook");
    const std::vector<std::tuple<const char*, std::function<void()>, float, float>> steps{
        {"the arm moves", [&] { arm->SetLocalPosition({0, 1, 0}); }, 0.0f, 3.0f},
        {"the hook grows", [&] { hook->SetLocalScale({10, 1, 1}); }, 1.5f, 3.0f},
        {"the hook moves", [&] { hook->SetLocalPosition({0, 3, 0}); }, 1.5f, 4.0f},
    };
    for (const auto& [what, change, dx, y] : steps) {
        Frames(10);
        change();
        Frames(1);
        EXPECT_EQ(tapAt(dx, y), "hook") << what;
        Frames(10);
        EXPECT_EQ(tapAt(dx, y), "hook") << what << ", after the frames";
    }
    EXPECT_NEAR(cart->Position().x, 1.0f + 63 * 0.02f, 1e-3f);
}

// A cart a belt holds against a wall comes out of every step as it went in, and may be left out of the
// steps, while something far from it moves every step; whatever happens next, it moves and hears exactly
// as in a twin world where which layers meet changes every step, so that nothing is ever left out.
TEST_F(Physics2DTest, HeldCartsMoveAsThoughAlwaysStepped) {
    Physics2D twin;
    twin.AttachTo(loop);
    struct Scene {
        Node* cart;
        Node* wall;
        Node* gate;
        Belt* belt;
        Listener* ears;
    };
    auto build = [&] {
        Scene s;
        s.belt = Trigger("belt", nullptr, {0, 5}, {2, 10})->Add<Belt>();
        s.wall = Node::Create("wall");
        s.wall->SetPosition({0, 3, 0});
        s.wall->Add<BoxCollider2D>()->SetSize({2, 0.3f});
        s.gate = Trigger("gate", nullptr, {20, 0}, {1, 1});
        s.cart = Cart("cart", {0, 0}, 2.0f);
        s.ears = s.cart->Add<Listener>();
        return s;
    };
    const Scene held = build();
    twin.MakeCurrent();
    const Scene stirred = build();
    physics.MakeCurrent();
    Node* stirrer = Trigger("stirrer", nullptr, {500, 0}, {1, 1});

    const std::vector<std::pair<int, std::function<void(const Scene&)>>> events{
        {190, [](const Scene& s) { s.gate->SetPosition({0, 2.5f, 0}); }},  // onto the held cart
        {200, [](const Scene& s) { s.belt->speed = 3; }},                  // a harder push
        {260, [](const Scene& s) { s.belt->direction = {1, 0}; }},         // along the wall
        {300, [](const Scene& s) { s.belt->direction = {0, 1}; }},
        {400, [&](const Scene& s) { world.Destroy(s.wall); }},             // free again
    };
    for (int frame = 0; frame < 500; ++frame) {
        for (const auto& [at, change] : events) {
            if (at != frame) continue;
            change(held);
            change(stirred);
        }
        stirrer->SetLocalPosition({500, static_cast<float>(frame % 2), 0});
        twin.SetLayerCollision("stir", "stir", frame % 2 == 0);
        loop.RunFrame(0.02f);
        const Vec3 a = held.cart->Position(), b = stirred.cart->Position();
        const Vec2 va = held.cart->Get<Rigidbody2D>()->Velocity(), vb = stirred.cart->Get<Rigidbody2D>()->Velocity();
        ASSERT_TRUE(a == b && va == vb) << "frame " << frame << ": " << a.x << "," << a.y << " against " << b.x
                                        << "," << b.y;
        ASSERT_EQ(held.ears->heard, stirred.ears->heard) << "frame " << frame;
    }
    EXPECT_GT(held.cart->Position().y, 4.0f);  // past where the wall stood
    EXPECT_EQ(held.ears->heard, (std::vector<std::string>{"enter:belt", "enter:gate", "exit:gate"}));
    EXPECT_EQ(held.ears->heard, stirred.ears->heard);
}

// Carts in a pool: switched off in one order, moved while off, switched on in another, they ride from where
// their nodes are then, as carts that were never off.
TEST_F(Physics2DTest, PooledCartsRideFromWhereTheyAreSwitchedOn) {
    physics.SetLayerCollision(kCartLayer, kCartLayer, false);  // as on the game's belts
    Node* belt = Trigger("belt", nullptr, {0, 5}, {2, 10});
    belt->Add<Belt>();
    Catcher* rack = Trigger("rack", nullptr, {0, 9}, {2, 1})->Add<Catcher>();
    std::vector<Node*> carts;
    for (int i = 0; i < 4; ++i) carts.push_back(Cart("cart" + std::to_string(i), {30.0f + 3 * i, 0}, 2.0f));
    Frames(2);
    for (int i : {2, 0, 3}) carts[i]->SetActive(false);
    for (int i : {2, 0, 3}) carts[i]->SetPosition({0, 0.5f, 5.0f});
    Frames(3);
    EXPECT_TRUE(physics.OverlapPointAll({0, 0.5f}, kCartLayer).empty());  // off, they are nowhere
    for (int i : {3, 0, 2}) carts[i]->SetActive(true);
    Node* fresh = Cart("fresh", {0, 0.5f}, 2.0f);

    Frames(600);

    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(carts[i]->Position(), fresh->Position());
        EXPECT_EQ(carts[i]->Get<Rigidbody2D>()->Velocity(), fresh->Get<Rigidbody2D>()->Velocity());
    }
    EXPECT_EQ(carts[1]->Position().y, 0.0f);  // left alone off the belt
    EXPECT_EQ(rack->caught.size(), 4u);        // the three and the fresh one
}

// A body that starts to move (switched on, made dynamic or kinematic), through its rigid body or through the
// world, writes its place back to its node from the next step on; so does one switched on again that the
// world had kept running meanwhile (nothing changes in the world as it joins).
TEST_F(Physics2DTest, BodiesThatStartToMoveWriteTheirPlaceBackAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> hold, release;
    };
    PhysicsWorld& sim = physics.Simulation();
    const Case cases[] = {
        {"switched on", [](Rigidbody2D& rb) { rb.SetSimulated(false); },
         [](Rigidbody2D& rb) { rb.SetSimulated(true); }},
        {"switched on in the world", [&](Rigidbody2D& rb) { sim.SetSimulated(rb.BodyHandle(), false); },
         [&](Rigidbody2D& rb) { sim.SetSimulated(rb.BodyHandle(), true); }},
        {"switched on while the world runs it",
         [&](Rigidbody2D& rb) {
             rb.SetEnabled(false);
             sim.SetSimulated(rb.BodyHandle(), true);
         },
         [](Rigidbody2D& rb) { rb.SetEnabled(true); }},
        {"made dynamic", [](Rigidbody2D& rb) { rb.SetType(BodyType::Static); },
         [](Rigidbody2D& rb) { rb.SetType(BodyType::Dynamic); }},
        {"made kinematic in the world",
         [&](Rigidbody2D& rb) { sim.SetType(rb.BodyHandle(), BodyType::Static); },
         [&](Rigidbody2D& rb) {
             sim.SetType(rb.BodyHandle(), BodyType::Kinematic);
             sim.SetVelocity(rb.BodyHandle(), {0, 2});
         }},
    };
    Trigger("belt", nullptr, {0, 5}, {2, 10})->Add<Belt>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* cart = Cart(c.name, {0, 1}, 2.0f);
        Rigidbody2D& rb = *cart->Get<Rigidbody2D>();
        Frames(1);
        c.hold(rb);
        const Vec3 held = cart->Position();
        Node* other = Cart("other", {5, 1}, 2.0f);  // a body joining meanwhile, off the belt
        Frames(3);
        EXPECT_EQ(cart->Position(), held);
        c.release(rb);
        Frames(3);
        EXPECT_GT(cart->Position().y, held.y);
        world.Destroy(cart);
        world.Destroy(other);
        Frames(1);
    }
}

TEST_F(Physics2DTest, ThrowingCatcherIsLoggedAndTheOthersStillHear) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    Catcher* jammed = Trigger("jammed", nullptr, {0, 0}, {2, 2})->Add<Catcher>();
    jammed->action = [](Collider2D&) { throw std::runtime_error("jammed"); };
    Catcher* rack = Trigger("rack", nullptr, {0, 0}, {2, 2})->Add<Catcher>();
    Node* cart = Cart("cart", {0, 0}, 0.0f);
    Frames(2);
    SetLogSink(previous);
    EXPECT_EQ(jammed->caught.size(), 1u);
    ASSERT_EQ(rack->caught.size(), 1u);
    EXPECT_EQ(rack->caught[0].Get(), cart);
    ASSERT_EQ(sink->Count(LogLevel::Error), 1);
    EXPECT_EQ(sink->entries[0].text, "jammed");
}

TEST_F(Physics2DTest, RackMayDestroyCartsAndItselfWhileCatching) {
    // Several carts reach the rack in one step; the first catch destroys every cart node and the rack.
    Node* rackNode = Trigger("rack", nullptr, {0, 0}, {4, 4});
    Catcher* rack = rackNode->Add<Catcher>();
    Trigger("belt", nullptr, {0, 0}, {4, 4})->Add<Belt>();
    std::vector<Node*> carts;
    for (float x : {-1.0f, 0.0f, 1.0f}) carts.push_back(Cart("cart", {x, 0}, 0.0f));
    int catches = 0;
    rack->action = [&](Collider2D&) {
        ++catches;
        for (Node* c : carts) world.Destroy(c);
        world.Destroy(rackNode);
    };
    Frames(5);
    EXPECT_EQ(catches, 1);
    EXPECT_EQ(world.PendingDestroyCount(), 0u);
    EXPECT_EQ(physics.OverlapPointAll({0, 0}, LayerFilter::All()).size(), 1u);  // the belt is all that is left
}

TEST_F(Physics2DTest, CaughtCartSwitchedOffInsideTheCatchStaysPut) {
    // What a rack does to a caught cart: body not simulated, collider off, node hidden, then recycled.
    Catcher* rack = Trigger("rack", nullptr, {0, 3}, {2, 1})->Add<Catcher>();
    Trigger("belt", nullptr, {0, 2}, {2, 6})->Add<Belt>();
    Node* cart = Cart("cart", {0, 0}, 2.0f);
    rack->action = [](Collider2D& other) {
        Node& n = other.GetNode();
        n.Get<Rigidbody2D>()->SetSimulated(false);
        other.SetEnabled(false);
        n.SetActive(false);
    };
    Frames(300);
    ASSERT_EQ(rack->caught.size(), 1u);
    const Vec3 where = cart->Position();
    EXPECT_GT(where.y, 2.0f);
    EXPECT_LT(where.y, 3.0f);

    // Fetched again from the pool: placed back at the start and switched on, it rides and is caught again.
    cart->SetPosition({0, 0, 5});
    cart->SetActive(true);
    cart->Get<Collider2D>()->SetEnabled(true);
    cart->Get<Rigidbody2D>()->SetSimulated(true);
    Frames(300);
    EXPECT_EQ(rack->caught.size(), 2u);
}

TEST_F(Physics2DTest, ClonedCartHasItsOwnBody) {
    Trigger("belt", nullptr, {0, 5}, {2, 10})->Add<Belt>();
    Node* original = Cart("cart", {0, 0}, 2.0f);
    original->Get<Rigidbody2D>()->SetSimulated(false);
    Node* copy = original->Clone();
    copy->Get<Rigidbody2D>()->SetSimulated(true);
    Frames(100);
    EXPECT_EQ(original->Position().y, 0.0f);
    EXPECT_GT(copy->Position().y, 1.0f);
    EXPECT_NE(copy->Get<Rigidbody2D>()->BodyHandle(), original->Get<Rigidbody2D>()->BodyHandle());
    EXPECT_EQ(copy->Get<Rigidbody2D>()->Drag(), 2.0f);
}

TEST_F(Physics2DTest, CartAndBeltBuildFromTemplates) {
    auto build = [](const std::string& text) {
        return Template::Parse(Json::parse(text), "t", "test.json", nullptr)->Instantiate();
    };
    Node* belt = build(R"({"name": "belt", "t": {"p": [0, 5, 0]},
        "c": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 10]}]})");
    belt->Add<Belt>();
    Node* cart = build(R"({"name": "cart", "layer": "运输传送带的物体", "t": {"p": [0, 0.5, 0]},
        "c": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 2, "drag": 2, "angularDrag": 1,
               "simulated": true, "freezeRotation": true},
              {"type": "CircleCollider2D", "offset": [0, 0], "radius": 0.25}]})");
    auto* rb = cart->Get<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 2.0f);
    EXPECT_TRUE(rb->FreezeRotation());
    EXPECT_EQ(cart->Get<CircleCollider2D>()->Radius(), 0.25f);
    EXPECT_TRUE(belt->Get<Collider2D>()->IsTrigger());
    Frames(300);
    EXPECT_NEAR(rb->Velocity().y, 0.5f, 1e-4f);  // speed 2 / (mass 2 * drag 2)

    for (const char* bad : {R"({"type": "Rigidbody2D", "bodyType": "Floating"})",
                            R"({"type": "Rigidbody2D", "drag": -1})", R"({"type": "Rigidbody2D", "mass": 0})",
                            R"({"type": "BoxCollider2D", "size": [1, -1]})",
                            R"({"type": "CircleCollider2D", "radius": "big"})",
                            R"({"type": "BoxCollider2D", "isTriger": true})"}) {
        EXPECT_THROW(build(std::string(R"({"name": "x", "c": [)") + bad + "]}"), TemplateError) << bad;
    }
}

TEST_F(Physics2DTest, WorldAndPhysicsMayEndInEitherOrder) {
    {
        Physics2D own;
        own.MakeCurrent();
        {
            World nodes;
            nodes.MakeCurrent();
            Trigger("belt", nullptr, {0, 0}, {2, 2})->Add<Belt>();
            Cart("cart", {0, 0}, 1.0f);
            own.Simulate(0.1f);
        }  // the nodes go first: their bodies and colliders leave the physics world
        EXPECT_FALSE(own.OverlapPoint({0, 0}, LayerFilter::All()));
        own.Simulate(0.1f);
    }
    {
        World nodes;
        nodes.MakeCurrent();
        Node* cart;
        {
            Physics2D own;
            own.MakeCurrent();
            cart = Cart("cart", {0, 0}, 1.0f);
            own.Simulate(0.1f);
        }  // the physics goes first: the behaviours keep their settings and lose their bodies
        EXPECT_FALSE(cart->Get<Rigidbody2D>()->BodyHandle());
        cart->Get<Rigidbody2D>()->AddForce({1, 0});
        cart->SetActive(false);
        cart->SetActive(true);  // no physics is current now: the cart stays inert
        EXPECT_FALSE(cart->Get<Rigidbody2D>()->BodyHandle());
        EXPECT_EQ(cart->Get<Rigidbody2D>()->Drag(), 1.0f);
    }
    world.MakeCurrent();
    physics.MakeCurrent();
}

}  // namespace
}  // namespace forge::eng
