#include "platform/engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/log/EngineLog.h"

namespace forge::eng {
namespace {

const char* const kBeltObjects = "运输传送带的物体";
const char* const kRayTaps = "射线交互";

// A floor of belts and racks: belts push every body that stays in them, racks count what enters them.
struct Floor {
    PhysicsWorld world;
    BodyId ground = world.CreateBody({.type = BodyType::Static});
    std::map<uint32_t, Vec2> beltForce;  // by collider index
    std::vector<TriggerEvent> events;

    Floor() {
        world.SetTriggerHandler([this](const TriggerEvent& e) {
            events.push_back(e);
            auto belt = beltForce.find(e.self.index);
            if (e.phase == TriggerPhase::Stay && belt != beltForce.end()) {
                world.AddForce(world.Body(e.other), belt->second);
            }
        });
    }

    ColliderId Belt(Vec2 centre, Vec2 size, Vec2 force) {
        ColliderId c = world.CreateCollider(ground, {.offset = centre, .size = size, .isTrigger = true});
        beltForce[c.index] = force;
        return c;
    }
    ColliderId Rack(Vec2 centre, Vec2 size) {
        return world.CreateCollider(ground, {.offset = centre, .size = size, .isTrigger = true});
    }
    std::pair<BodyId, ColliderId> Cart(Vec2 at, float drag, bool enabled = true) {
        BodyId b = world.CreateBody({.position = at, .linearDrag = drag, .fixedRotation = true});
        ColliderId c = world.CreateCollider(b, {.size = {0.5f, 0.5f}, .enabled = enabled, .layer = NameToLayer(kBeltObjects)});
        return {b, c};
    }
    int Count(TriggerPhase phase, ColliderId self, ColliderId other = {}) const {
        int n = 0;
        for (const auto& e : events) {
            if (e.phase == phase && e.self == self && (!other || e.other == other)) ++n;
        }
        return n;
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) world.Step();
    }
};

TEST(PhysicsWorld, BeltCarriesCartIntoRackThatEntersOnce) {
    Floor f;
    ColliderId belt = f.Belt({5, 0}, {10, 2}, {2, 0});
    ColliderId rack = f.Rack({9, 0}, {1, 2});
    auto [cart, cartCollider] = f.Cart({0.5f, 0}, 2.0f);

    f.Run(600);  // 12 s: at 1 unit/s the cart has crossed the belt and rolled to a stop past its end

    EXPECT_GT(f.world.Position(cart).x, 9.5f);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, cartCollider), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, cartCollider, rack), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, belt, cartCollider), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Exit, belt, cartCollider), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Exit, rack, cartCollider), 1);
    EXPECT_GT(f.Count(TriggerPhase::Stay, rack, cartCollider), 0);
}

TEST(PhysicsWorld, TerminalSpeedIsForceOverMassTimesDrag) {
    struct Case {
        float drag, force;
    };
    std::vector<float> speeds;
    for (Case c : {Case{2, 2}, Case{6, 2}, Case{2, 4}}) {
        Floor f;
        f.Belt({0, 50}, {2, 200}, {0, c.force});
        auto [cart, collider] = f.Cart({0, 0}, c.drag);
        f.Run(500);
        float v = f.world.Velocity(cart).y;
        EXPECT_NEAR(v, c.force / c.drag, 1e-4f) << "drag " << c.drag << " force " << c.force;
        speeds.push_back(v);
    }
    EXPECT_NEAR(speeds[0] / speeds[1], 3.0f, 1e-4f);  // a rare item's drag 6 rolls at a third of drag 2
    EXPECT_NEAR(speeds[2] / speeds[0], 2.0f, 1e-4f);  // a faster belt moves carts proportionally faster
}

TEST(PhysicsWorld, InactivePartsFireNothingUntilSwitchedOn) {
    enum class Off { CartCollider, RackCollider, CartBody };
    for (Off off : {Off::CartCollider, Off::RackCollider, Off::CartBody}) {
        Floor f;
        ColliderId rack = f.Rack({0, 0}, {2, 2});
        auto [cart, cartCollider] = f.Cart({0, 0}, 0.0f);
        auto setOn = [&](bool on) {
            if (off == Off::CartCollider) f.world.SetEnabled(cartCollider, on);
            if (off == Off::RackCollider) f.world.SetEnabled(rack, on);
            if (off == Off::CartBody) f.world.SetSimulated(cart, on);
        };
        setOn(false);
        f.Run(10);
        EXPECT_TRUE(f.events.empty()) << static_cast<int>(off);
        if (off != Off::RackCollider) {
            EXPECT_FALSE(f.world.OverlapPoint({0, 0}, kBeltObjects));
        }

        setOn(true);
        f.Run(1);
        EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, cartCollider), 1) << static_cast<int>(off);

        // Switching off while overlapping ends the overlap: one exit at the next step, then silence.
        setOn(false);
        f.events.clear();
        f.Run(5);
        EXPECT_EQ(f.Count(TriggerPhase::Exit, rack, cartCollider), 1) << static_cast<int>(off);
        EXPECT_EQ(f.Count(TriggerPhase::Stay, rack), 0);
        EXPECT_EQ(f.events.size(), 2u);  // the exit, once to each side
    }
}

// A static body whose colliders are all off (a pooled rack) keeps its placement, speed and settings through
// whatever is done to it meanwhile, and its collider, switched on again, is where the body is then: found
// there by casts and heard by a cart there, while a cart at rest elsewhere sleeps on undisturbed.
TEST(PhysicsWorld, StaticBodyWithItsCollidersOffKeepsWhatItHad) {
    // WasDynamic: made static as its collider goes off, in the same step.
    enum class Meanwhile { Nothing, Moved, Unsimulated, MadeDynamic, ColliderRemade, Destroyed, WasDynamic };
    for (Meanwhile what :
         {Meanwhile::Nothing, Meanwhile::Moved, Meanwhile::Unsimulated, Meanwhile::MadeDynamic,
          Meanwhile::ColliderRemade, Meanwhile::Destroyed, Meanwhile::WasDynamic}) {
        SCOPED_TRACE(static_cast<int>(what));
        Floor f;
        auto [sleeper, sleeperCollider] = f.Cart({-20, 0}, 1.0f);
        const BodyType type = what == Meanwhile::WasDynamic ? BodyType::Dynamic : BodyType::Static;
        const BodyId post =
            f.world.CreateBody({.type = type, .position = {3, -2}, .rotation = 30, .velocity = {1, 0}});
        ColliderId rack = f.world.CreateCollider(post, {.offset = {1, 0}, .size = {1, 1}, .isTrigger = true});
        f.world.SetPosition(post, {6, 1});
        f.world.SetRotation(post, 45);
        f.Run(3);
        Vec2 at = f.world.Position(post);
        float turn = f.world.Rotation(post);
        if (what == Meanwhile::Unsimulated) f.world.SetSimulated(post, false);
        if (what == Meanwhile::WasDynamic) f.world.SetType(post, BodyType::Static);
        f.world.SetEnabled(rack, false);
        f.Run(2);
        const float rad = turn * std::numbers::pi_v<float> / 180;
        Vec2 rackAt = at + Vec2(std::cos(rad), std::sin(rad));
        switch (what) {
            case Meanwhile::Moved:
                f.world.SetPosition(post, {-5, 4});
                f.world.SetRotation(post, 0);
                at = {-5, 4};
                turn = 0;
                rackAt = {-4, 4};
                break;
            case Meanwhile::MadeDynamic:
                f.world.SetType(post, BodyType::Dynamic);
                break;
            case Meanwhile::ColliderRemade:
                f.world.DestroyCollider(rack);
                rack = f.world.CreateCollider(
                    post, {.offset = {1, 0}, .size = {1, 1}, .isTrigger = true, .enabled = false});
                break;
            case Meanwhile::Destroyed:
                f.world.DestroyBody(post);
                break;
            default:
                break;
        }
        f.Run(2);
        f.world.SetEnabled(rack, true);
        if (what == Meanwhile::Destroyed) {
            EXPECT_FALSE(f.world.IsValid(post));
            EXPECT_FALSE(f.world.IsValid(rack));
            // Another rack's body in its place, switched off and on again, stands where it was made.
            const BodyId next = f.world.CreateBody({.type = BodyType::Static, .position = {-7, 2}});
            const ColliderId other = f.world.CreateCollider(next, {.isTrigger = true});
            f.world.SetEnabled(other, false);
            f.Run(2);
            f.world.SetEnabled(other, true);
            EXPECT_EQ(f.world.Position(next), Vec2(-7, 2));
            continue;
        }
        if (what != Meanwhile::MadeDynamic) {
            EXPECT_EQ(std::bit_cast<uint64_t>(f.world.Position(post)), std::bit_cast<uint64_t>(at));
            EXPECT_EQ(std::bit_cast<uint32_t>(f.world.Rotation(post)), std::bit_cast<uint32_t>(turn));
        }
        EXPECT_EQ(f.world.Velocity(post), what == Meanwhile::WasDynamic ? Vec2() : Vec2(1, 0));
        EXPECT_EQ(f.world.OverlapPoint(rackAt, LayerFilter::All()),
                  what == Meanwhile::Unsimulated ? ColliderId{} : rack);
        if (what == Meanwhile::Unsimulated) f.world.SetSimulated(post, true);
        auto [cart, cartCollider] = f.Cart(rackAt, 1.0f);
        f.events.clear();
        f.Run(2);
        EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, cartCollider), 1);
        EXPECT_EQ(f.Count(TriggerPhase::Enter, sleeperCollider), 0);
        EXPECT_EQ(f.world.Position(sleeper), Vec2(-20, 0));
    }
}

// Switching a body into the simulation has Box2D look for new contacts as the next step begins, whether or
// not the body has a collider on: a cart whose contacts were just ended (by flipping its type) is heard by
// the rack it stands in within that step, as it would be with the body's collider on far away.
TEST(PhysicsWorld, BodySwitchedIntoTheSimulationBringsTheContactSearchForwardWithItsCollidersOff) {
    for (const bool collidersOff : {false, true}) {
        SCOPED_TRACE(collidersOff);
        Floor f;
        const BodyId post = f.world.CreateBody({.type = BodyType::Static, .position = {50, 50}});
        const ColliderId plate = f.world.CreateCollider(post, {.size = {1, 1}, .isTrigger = true});
        f.world.SetSimulated(post, false);
        if (collidersOff) f.world.SetEnabled(plate, false);
        const ColliderId rack = f.Rack({0, 0}, {2, 2});
        auto [cart, cartCollider] = f.Cart({0, 0}, 1.0f);
        f.Run(2);
        ASSERT_EQ(f.Count(TriggerPhase::Enter, rack, cartCollider), 1);
        f.world.SetType(cart, BodyType::Kinematic);
        f.world.SetType(cart, BodyType::Dynamic);
        f.world.SetSimulated(post, true);
        f.events.clear();
        f.Run(1);
        EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, cartCollider), 1);
    }
}

// Carts set not to meet their own layer ride through one another, while walls still stop them and racks
// still see them; switching it back makes the overlapping carts push apart from the next step on.
TEST(PhysicsWorld, LayersThatDoNotMeetPassThroughEachOtherAndStillMeetTheRest) {
    Floor f;
    const int cartLayer = NameToLayer(kBeltObjects);
    f.world.SetLayerCollision(cartLayer, cartLayer, false);
    EXPECT_FALSE(f.world.LayersCollide(cartLayer, cartLayer));
    EXPECT_TRUE(f.world.LayersCollide(cartLayer, 0));
    f.world.SetLayerCollision(cartLayer, kMaxLayers, false);  // no such layer: ignored
    EXPECT_TRUE(f.world.LayersCollide(cartLayer, 0));

    f.Belt({5, 0}, {12, 2}, {2, 0});
    ColliderId rack = f.Rack({8, 0}, {1, 2});
    f.world.CreateCollider(f.ground, {.offset = {10, 0}, .size = {0.2f, 2}});  // a wall behind the rack
    auto [a, aCollider] = f.Cart({1, 0}, 2.0f);
    auto [b, bCollider] = f.Cart({1, 0}, 2.0f);  // released right on top of the first
    f.Run(700);  // 14 s at 1 unit/s: both have crossed the rack and lie against the wall
    for (BodyId cart : {a, b}) {
        EXPECT_NEAR(f.world.Position(cart).y, 0.0f, 1e-4f) << "a cart was pushed off its line";
        EXPECT_NEAR(f.world.Position(cart).x, 10 - 0.1f - 0.25f, 0.02f) << "the wall stops every cart";
    }
    EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, aCollider), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, bCollider), 1);

    f.world.SetLayerCollision(cartLayer, cartLayer, true);
    f.Run(50);
    EXPECT_GT(std::fabs(f.world.Position(a).y - f.world.Position(b).y), 0.4f) << "the carts still overlap";
}

// Collisions are looked for once a step, and a box that sinks into a barrier by more than about half of the
// two thicknesses in one step is pushed out on the far side: the game's cart (0.7 x 0.45, mass 0.5, drag 2:
// a belt's push of P moves it at P a second) passes through the thinnest barrier of the floors (0.3) from
// about 0.4 a step. It meets that barrier at full speed, at every point of a step, and comes to rest on it at
// the fastest belt speed (16.8 a second, 0.34 a step) and at the 19 it reaches where two floors' belts
// overlap.
TEST(PhysicsWorld, FastCartsStopAtAThinBarrier) {
    for (float speed : {16.8f, 19.0f}) {
        for (int phase = 0; phase < 10; ++phase) {
            Floor f;
            f.Belt({0, -20}, {2, 44}, {0, -speed});
            f.world.CreateCollider(f.ground, {.offset = {0, -40}, .size = {1.6f, 0.3f}});
            const float start = static_cast<float>(phase) * speed * f.world.FixedStep() / 10.0f;
            BodyId cart = f.world.CreateBody(
                {.position = {0, start}, .mass = 0.5f, .linearDrag = 2.0f, .fixedRotation = true});
            f.world.CreateCollider(cart, {.size = {0.7f, 0.45f}, .layer = NameToLayer(kBeltObjects)});
            float fastest = 0;
            for (int step = 0; step < 200; ++step) {
                f.world.Step();
                fastest = std::max(fastest, -f.world.Velocity(cart).y);
            }
            SCOPED_TRACE(testing::Message() << "at " << speed << " a second, starting at " << start);
            EXPECT_GT(fastest, 0.98f * speed) << "the cart meets the barrier at full speed";
            EXPECT_NEAR(f.world.Position(cart).y, -40 + 0.15f + 0.225f, 0.02f);
        }
    }
}

TEST(PhysicsWorld, PointAndRayCastsSeeOnlyTheAskedLayer) {
    PhysicsWorld w;
    BodyId ground = w.CreateBody({.type = BodyType::Static});
    ColliderId cart = w.CreateCollider(ground, {.offset = {0, 0}, .layer = NameToLayer(kBeltObjects)});
    ColliderId cask = w.CreateCollider(ground, {.offset = {0.2f, 0}, .isTrigger = true, .layer = NameToLayer(kRayTaps)});
    ColliderId plain = w.CreateCollider(ground, {.shape = ColliderShape::Circle, .offset = {-0.2f, 0}});
    ColliderId off = w.CreateCollider(ground, {.offset = {0, 0}, .enabled = false, .layer = NameToLayer(kRayTaps)});
    BodyId parked = w.CreateBody({.position = {0, 0}, .simulated = false});
    w.CreateCollider(parked, {.layer = NameToLayer(kRayTaps)});

    EXPECT_EQ(w.OverlapPointAll({0, 0}, kRayTaps), std::vector<ColliderId>{cask});
    EXPECT_EQ(w.OverlapPointAll({0, 0}, kBeltObjects), std::vector<ColliderId>{cart});
    EXPECT_EQ(w.OverlapPointAll({0, 0}, LayerFilter::All()), (std::vector<ColliderId>{cart, cask, plain}));
    EXPECT_FALSE(w.OverlapPoint({0, 0}, "UI"));
    EXPECT_FALSE(w.OverlapPoint({5, 5}, LayerFilter::All()));
    w.SetEnabled(off, true);
    EXPECT_EQ(w.OverlapPointAll({0, 0}, kRayTaps), (std::vector<ColliderId>{cask, off}));

    // A tap from an orthographic camera is a ray with no 2D direction: it asks what lies under the point.
    auto tap = w.Raycast({0.6f, 0.3f}, {0, 0}, 200, kRayTaps);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->collider, cask);
    EXPECT_EQ(tap->distance, 0.0f);

    // Along a ray the nearest collider of the layer wins; nearer ones on other layers are passed through.
    auto hit = w.Raycast({-5, 0}, {1, 0}, 200, kRayTaps);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, off);
    EXPECT_NEAR(hit->point.x, -0.5f, 0.02f);
    EXPECT_NEAR(hit->distance, 4.5f, 0.02f);
    EXPECT_FALSE(w.Raycast({-5, 0}, {1, 0}, 4.0f, kRayTaps));  // out of reach
    EXPECT_FALSE(w.Raycast({-5, 0}, {-1, 0}, 200, LayerFilter::All()));
    auto first = w.Raycast({-5, 0}, {1, 0}, 200, LayerFilter::All());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider, plain);
    // Degenerate input is answered, never handed to Box2D.
    EXPECT_FALSE(w.Raycast({NAN, 0}, {1, 0}, 200, LayerFilter::All()));
    EXPECT_FALSE(w.Raycast({-5, 0}, {INFINITY, 0}, 200, LayerFilter::All()));
    EXPECT_TRUE(w.Raycast({-5, 0}, {1, 0}, INFINITY, LayerFilter::All()));
}

TEST(PhysicsWorld, HandlersMayDestroyWhatTheEventsName) {
    // Three carts enter one rack in the same step; the rack's handler destroys every cart body and then
    // the rack itself on the first event, so every later queued event names something gone.
    Floor f;
    ColliderId rack = f.Rack({0, 0}, {4, 4});
    ColliderId belt = f.Belt({0, 0}, {4, 4}, {1, 0});
    std::vector<BodyId> carts;
    for (float x : {-1.0f, 0.0f, 1.0f}) carts.push_back(f.Cart({x, 0}, 0.0f).first);
    int calls = 0;
    f.world.SetTriggerHandler([&](const TriggerEvent& e) {
        ++calls;
        if (e.self == rack) {
            for (BodyId b : carts) f.world.DestroyBody(b);
            f.world.DestroyCollider(rack);
            f.world.DestroyCollider(belt);
        }
    });
    f.Run(3);
    EXPECT_EQ(calls, 1);  // the rack pair sorts first; nothing survives to hear of the others
    for (BodyId b : carts) EXPECT_FALSE(f.world.IsValid(b));
    EXPECT_FALSE(f.world.IsValid(rack));
    // The freed slots are reused with new generations; the old handles stay dead.
    BodyId again = f.world.CreateBody({});
    EXPECT_FALSE(f.world.IsValid(carts.back()));
    EXPECT_TRUE(f.world.IsValid(again));
    EXPECT_EQ(f.world.Position(carts.back()), Vec2{});
}

TEST(PhysicsWorld, ThrowingHandlerIsLoggedAndHearsEveryEventStill) {
    auto sink = std::make_shared<CapturingLogSink>();
    auto previous = SetLogSink(sink);
    Floor f;
    ColliderId rack = f.Rack({0, 0}, {2, 2});
    ColliderId cart = f.Cart({0, 0}, 0.0f).second;
    f.world.SetTriggerHandler([&](const TriggerEvent& e) {
        f.events.push_back(e);
        throw std::runtime_error("jammed");
    });
    f.Run(2);  // Enter and Stay in the first step, Stay in the second, to both sides
    SetLogSink(previous);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, rack, cart) + f.Count(TriggerPhase::Enter, cart, rack), 2);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, rack, cart) + f.Count(TriggerPhase::Stay, cart, rack), 4);
    EXPECT_EQ(sink->Count(LogLevel::Error), 6);
}

TEST(PhysicsWorld, HandlerReplacingItselfRunsToItsEndAndTheNewOneHearsTheRest) {
    Floor f;
    f.Rack({0, 0}, {4, 4});
    f.Cart({0, 0}, 0.0f);
    std::vector<std::string> heard;
    // The capture lives in the handler: were the running handler freed by its replacement, reading it
    // afterwards would read freed memory.
    f.world.SetTriggerHandler([&, name = std::string("first handler, long enough to live on the heap")](
                                  const TriggerEvent&) {
        f.world.SetTriggerHandler([&](const TriggerEvent&) { heard.push_back("second"); });
        heard.push_back(name);
    });
    f.Run(1);
    // Enter to each side, then Stay to each side.
    const std::vector<std::string> expected{"first handler, long enough to live on the heap", "second", "second",
                                            "second"};
    EXPECT_EQ(heard, expected);
}

TEST(PhysicsWorld, HandlerDisablingCartStopsItsOtherEvents) {
    // What a rack does to a caught cart: switch its body and collider off from the enter event.
    Floor f;
    ColliderId rack = f.Rack({0, 0}, {2, 2});
    ColliderId belt = f.Belt({0, 0}, {2, 2}, {1, 0});
    auto [cart, cartCollider] = f.Cart({0, 0}, 0.0f);
    f.world.SetTriggerHandler([&, cart = cart](const TriggerEvent& e) {
        f.events.push_back(e);
        if (e.phase == TriggerPhase::Enter && e.self == rack) {
            f.world.SetSimulated(cart, false);
            f.world.SetEnabled(f.world.Colliders(cart).front(), false);
        }
    });
    f.Run(5);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, rack), 1);
    // The rack told the cart too (the pair was live when its enter began); the belt pair ended before
    // its enter was handed out, so it is never heard of, and no exit is owed for it.
    EXPECT_EQ(f.Count(TriggerPhase::Enter, cartCollider, rack), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Enter, belt), 0);
    EXPECT_EQ(f.Count(TriggerPhase::Exit, belt), 0);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, rack), 0);
    EXPECT_EQ(f.Count(TriggerPhase::Exit, rack, cartCollider), 1);
    EXPECT_EQ(f.world.Position(cart), Vec2{});
}

// Three carts standing side by side around the origin, after a step.
std::vector<ColliderId> ThreeCarts(Floor& f) {
    std::vector<ColliderId> carts;
    for (float x : {-1.0f, 0.0f, 1.0f}) carts.push_back(f.Cart({x, 0}, 0.0f).second);
    f.Run(1);
    return carts;
}

TEST(PhysicsWorld, PairEndedMidHandOutLeavesTheOthersHeardOnce) {
    // Three carts stand in a rack. While the first cart's stay is handed out, its handler switches the
    // second cart off: the first still hears its own side, the second's pair goes quiet at once, and the
    // third is heard once, as in a step where nothing ended.
    Floor f;
    const ColliderId rack = f.Rack({0, 0}, {4, 4});
    const std::vector<ColliderId> carts = ThreeCarts(f);
    ASSERT_EQ(f.Count(TriggerPhase::Enter, rack), 3);
    bool switched = false;
    f.world.SetTriggerHandler([&](const TriggerEvent& e) {
        f.events.push_back(e);
        if (!switched && e.phase == TriggerPhase::Stay && e.self == rack && e.other == carts[0]) {
            switched = true;
            f.world.SetEnabled(carts[1], false);
        }
    });
    f.events.clear();
    f.Run(1);
    ASSERT_TRUE(switched);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, carts[0], rack), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, rack, carts[1]), 0);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, rack, carts[2]), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, carts[2], rack), 1);
    EXPECT_EQ(f.events.size(), 4u);
    f.events.clear();
    f.Run(1);
    EXPECT_EQ(f.Count(TriggerPhase::Exit, rack, carts[1]), 1);
    EXPECT_EQ(f.Count(TriggerPhase::Stay, rack), 2);
}

TEST(PhysicsWorld, PairsEndedDuringTheHandOutAreHeardOfOnceAndInTheNextStep) {
    // A handler ends the very pair it hears a stay of (rebuilding the cart's collider), and then, from
    // that pair's exit, ends another: each exit comes once, in the step after, and nothing of an ended
    // pair is heard in between.
    Floor f;
    const ColliderId rack = f.Rack({0, 0}, {4, 4});
    const std::vector<ColliderId> carts = ThreeCarts(f);
    ASSERT_EQ(f.Count(TriggerPhase::Enter, rack), 3);
    bool rebuilt = false, switched = false;
    f.world.SetTriggerHandler([&](const TriggerEvent& e) {
        f.events.push_back(e);
        if (!rebuilt && e.phase == TriggerPhase::Stay && e.self == rack && e.other == carts[0]) {
            rebuilt = true;
            f.world.SetOffset(carts[0], {0.1f, 0});
        }
        if (!switched && e.phase == TriggerPhase::Exit && e.self == rack && e.other == carts[0]) {
            switched = true;
            f.world.SetEnabled(carts[1], false);
        }
    });
    struct Expect {
        TriggerPhase phase;
        ColliderId self, other;
        int count;
    };
    auto step = [&](const char* what, std::initializer_list<Expect> expected, size_t total) {
        f.events.clear();
        f.Run(1);
        for (const Expect& x : expected)
            EXPECT_EQ(f.Count(x.phase, x.self, x.other), x.count) << what;
        EXPECT_EQ(f.events.size(), total) << what;
    };
    step("the rebuild", {{TriggerPhase::Stay, rack, carts[0], 1}, {TriggerPhase::Stay, carts[0], rack, 0},
                         {TriggerPhase::Stay, rack, carts[1], 1}, {TriggerPhase::Stay, carts[2], rack, 1}},
         5);
    step("the rebuilt cart's exit",
         {{TriggerPhase::Exit, rack, carts[0], 1}, {TriggerPhase::Exit, carts[0], rack, 1},
          {TriggerPhase::Enter, rack, carts[0], 1}, {TriggerPhase::Exit, rack, carts[1], 0},
          {TriggerPhase::Stay, rack, carts[1], 0}, {TriggerPhase::Stay, rack, carts[2], 1}},
         8);
    step("the switched cart's exit",
         {{TriggerPhase::Exit, rack, carts[1], 1}, {TriggerPhase::Exit, carts[1], rack, 1},
          {TriggerPhase::Stay, rack, carts[0], 1}, {TriggerPhase::Stay, rack, carts[2], 1}},
         6);
    ASSERT_TRUE(rebuilt && switched);
}

TEST(PhysicsWorld, AccumulatorRunsWholeStepsOnly) {
    PhysicsWorld w;
    struct Case {
        float seconds;
        int steps;
    };
    // 0.05 leaves 0.01 over, which the next 0.01 completes.
    for (Case c : {Case{0.02f, 1}, Case{0.05f, 2}, Case{0.01f, 1}, Case{0.019f, 0}, Case{0.001f, 1},
                   Case{-1.0f, 0}, Case{NAN, 0}, Case{INFINITY, 0}, Case{5.0f, 50}, Case{0.02f, 1}}) {
        EXPECT_EQ(w.Advance(c.seconds), c.steps) << c.seconds;
    }
}

TEST(PhysicsWorld, SameInputsGiveTheSameBits) {
    auto run = [] {
        Floor f;
        f.Belt({5, 0}, {10, 2}, {2, 0.3f});
        f.Belt({5, 3}, {10, 2}, {-2, 0});
        std::vector<BodyId> carts;
        for (int i = 0; i < 6; ++i) carts.push_back(f.Cart({0.3f * static_cast<float>(i), 0.1f}, 2.0f).first);
        std::vector<float> out;
        for (int i = 0; i < 300; ++i) {
            f.world.Advance(1.0f / 60.0f);
            for (BodyId b : carts) {
                out.push_back(f.world.Position(b).x);
                out.push_back(f.world.Position(b).y);
            }
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

// Every step must give Box2D's own results to the bit, whatever in the physics layer takes the place of the
// library's functions (the tree, the sweeps, the overlap tests, the solving of a body alone). A busy floor is
// run and pinned by a digest of every body's place and speed, bit for bit, after every step, and of every
// trigger event. The pin is the library's own: it comes from a build with every one of those functions taken
// back out of the program (their symbols made local to the engine's object with objcopy), so that Box2D runs
// its own code throughout. A scene or a rule of the layer changed on purpose (the iterations, the resting
// rule) is pinned again from such a build, never from one of ours; the failure prints the digest of the run.
// On the floor, carts run alone down a belt through racks while others pile up against a barrier (pushing one
// another and the barrier, then set aside at rest); carts are made and destroyed, one is switched off and on
// again, one is shoved back into the pile. Above the floor, a walled pen of carts knocks about, kicked again
// now and then, so that bodies alone in flight and bodies in contact meet new neighbours in the same steps,
// and a kinematic paddle goes through it.
// Nothing turns, so no sine or cosine of the C library goes into the bits.
TEST(PhysicsWorld, BusyFloorKeepsBox2DsOwnBits) {
    Floor f;
    f.Belt({6, 0}, {12, 2}, {3, 0});
    f.Belt({6, 3}, {12, 2}, {-2, 0});
    f.world.CreateCollider(f.ground, {.offset = {11.5f, 0}, .size = {0.3f, 2}});  // the barrier
    std::vector<ColliderId> racks;
    for (int i = 0; i < 4; ++i) racks.push_back(f.Rack({1.5f + 2.5f * static_cast<float>(i), 3}, {0.6f, 2}));
    std::vector<BodyId> carts;
    const BodyId pen = f.world.CreateBody({.type = BodyType::Static, .position = {6, 12}});
    for (const auto& [at, size] : {std::pair{Vec2{0, -4}, Vec2{12, 0.4f}}, {Vec2{0, 4}, Vec2{12, 0.4f}},
                                   {Vec2{-6, 0}, Vec2{0.4f, 8}}, {Vec2{6, 0}, Vec2{0.4f, 8}}})
        f.world.CreateCollider(pen, {.offset = at, .size = size});
    uint32_t seed = 2024;
    const auto draw = [&seed](float scale) {
        seed = seed * 1664525u + 1013904223u;
        return scale * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    };
    // A kinematic paddle sweeps through the pen, switched off for a while on the way.
    const BodyId paddle =
        f.world.CreateBody({.type = BodyType::Kinematic, .position = {0.5f, 12}, .velocity = {0.8f, 0}});
    f.world.CreateCollider(paddle, {.size = {0.3f, 3}});
    std::vector<BodyId> knocked;
    for (int i = 0; i < 36; ++i) {
        const Vec2 at{6.0f + 1.2f * static_cast<float>(i % 9 - 4), 9.5f + 1.2f * static_cast<float>(i / 9)};
        knocked.push_back(f.Cart(at, 0.2f).first);
    }
    uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest](uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8) digest = (digest ^ (value & 0xFF)) * 1099511628211ull;
    };
    const auto bits = [](float v) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(v)); };
    for (int step = 0; step < 900; ++step) {
        if (step % 45 == 0 && step < 450)
            carts.push_back(f.Cart({0.5f, 0.05f * static_cast<float>(step % 4)}, 2.0f).first);
        if (step % 60 == 10) carts.push_back(f.Cart({11.0f, 3.0f}, 0.5f).first);
        if (step == 500) f.world.DestroyBody(carts[1]);
        if (step == 520) carts.push_back(f.Cart({0.5f, 0}, 2.0f).first);
        if (step == 300) f.world.SetSimulated(carts[2], false);
        if (step == 340) f.world.SetSimulated(carts[2], true);
        if (step == 600) f.world.SetVelocity(carts[0], {-4.0f, 0.1f});
        if (step == 200 || step == 700) f.world.SetSimulated(paddle, step == 700);
        if (step % 150 == 0)
            for (BodyId b : knocked) f.world.SetVelocity(b, {draw(12.0f), draw(12.0f)});
        f.events.clear();
        f.world.Step();
        mix(bits(f.world.Position(paddle).x));
        for (const std::vector<BodyId>* list : {&knocked, &carts}) {
            for (BodyId b : *list) {
                const Vec2 at = f.world.Position(b), speed = f.world.Velocity(b);
                mix(bits(at.x) << 32 | bits(at.y));
                mix(bits(speed.x) << 32 | bits(speed.y));
            }
        }
        for (const TriggerEvent& e : f.events)
            mix(static_cast<uint64_t>(e.phase) << 48 | static_cast<uint64_t>(e.self.index) << 24 |
                e.other.index);
    }
    EXPECT_EQ(digest, 0x4c3a2dea6179466eull) << std::hex << "the run's digest: 0x" << digest;
}

// A body alone in its island is solved by the physics layer itself; it must move as Box2D's own island moves
// it. Twin worlds step side by side: the game's, and a bare b2World with the same bodies, made as the game's
// makes them, which Box2D steps with its own code throughout. The bodies fall (with a sideways pull), are
// pushed and slowed, stand turned from the start, are thrown faster than Box2D lets a body go in one step,
// and one falls on a tilted block and leaves it spinning; their boxes sit off their centres, so that each
// place follows the turn. Every place, angle and speed must match to the bit after every step.
TEST(PhysicsWorld, BodiesAloneMoveAsBox2DsOwnIsland) {
    const PhysicsWorldDef def{.gravity = {0.75f, -9.81f}};
    PhysicsWorld ours(def);
    b2World theirs({def.gravity.x, def.gravity.y});
    theirs.SetAllowSleeping(false);
    theirs.SetContinuousPhysics(false);
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    struct Twin {
        BodyId ours;
        b2Body* theirs;
        Vec2 push;
    };
    std::vector<Twin> twins;
    const auto make = [&](const BodyDef& d, const ColliderDef& c, Vec2 push = {}) {
        const BodyId b = ours.CreateBody(d);
        ours.CreateCollider(b, c);
        b2BodyDef bd;
        bd.type = d.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
        bd.position = {d.position.x, d.position.y};
        bd.angle = d.rotation * kRadians;
        bd.linearVelocity = {d.velocity.x, d.velocity.y};
        bd.linearDamping = d.linearDrag;
        bd.angularDamping = d.angularDrag;
        bd.fixedRotation = d.fixedRotation;
        b2Body* t = theirs.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, {c.offset.x, c.offset.y}, c.angle * kRadians);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = c.friction;
        fd.density = 1.0f;
        t->CreateFixture(&fd);
        if (bd.type == b2_dynamicBody) {
            // The game's mass, spread over the body as its density-one box spreads its own.
            b2MassData md, own;
            t->GetMassData(&md);
            box.ComputeMass(&own, 1.0f);
            md.I *= d.mass / own.mass;
            md.mass = d.mass;
            t->SetMassData(&md);
        }
        twins.push_back({b, t, push});
        return twins.size() - 1;
    };
    make({.position = {-100, 50}, .mass = 2.0f, .linearDrag = 0.3f},
         {.offset = {0.2f, 0.1f}, .size = {1, 0.5f}}, {5, 3});
    make({.position = {-60, 50}, .rotation = 30, .velocity = {3, 8}, .mass = 0.7f, .angularDrag = 0.5f},
         {.offset = {0.3f, -0.2f}, .angle = 10, .size = {0.6f, 0.4f}});
    const size_t thrown = make({.position = {-20, 50}, .velocity = {180, 40}}, {.size = {0.5f, 0.5f}});
    make({.position = {40, 50}, .rotation = -45, .velocity = {-2, 0}, .fixedRotation = true},
         {.offset = {0.1f, 0}, .angle = 20, .size = {0.8f, 0.3f}});
    make({.type = BodyType::Static, .position = {20, 0}, .rotation = 35}, {.size = {6, 1}});
    const size_t knocked = make({.position = {19, 4}, .mass = 1.5f, .angularDrag = 0.05f},
                                {.offset = {0.15f, 0.05f}, .size = {0.6f, 0.6f}});
    // One slides down a slope and is made static on it; another falls on it after that.
    make({.type = BodyType::Static, .position = {60, 0}, .rotation = 25}, {.size = {8, 1}});
    const size_t frozen = make({.position = {59, 2.2f}}, {.size = {0.6f, 0.6f}});
    make({.position = {58.6f, 12}}, {.size = {0.5f, 0.5f}});
    const auto bits = [](Vec2 v) {
        return std::pair{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y)};
    };
    for (int step = 0; step < 300; ++step) {
        if (step == 40) {
            ours.SetType(twins[frozen].ours, BodyType::Static);
            twins[frozen].theirs->SetType(b2_staticBody);
        }
        for (const Twin& t : twins) {
            if (t.push.x == 0 && t.push.y == 0) continue;
            ours.AddForce(t.ours, t.push);
            t.theirs->ApplyForceToCenter({t.push.x, t.push.y}, true);
        }
        ours.Step();
        theirs.Step(ours.FixedStep(), 8, 3);
        for (size_t i = 0; i < twins.size(); ++i) {
            SCOPED_TRACE("body " + std::to_string(i) + ", step " + std::to_string(step));
            const b2Body& t = *twins[i].theirs;
            const b2Vec2 at = t.GetPosition(), speed = t.GetLinearVelocity();
            ASSERT_EQ(bits(ours.Position(twins[i].ours)), bits({at.x, at.y}));
            ASSERT_EQ(std::bit_cast<uint32_t>(ours.Rotation(twins[i].ours)),
                      std::bit_cast<uint32_t>(t.GetAngle() / kRadians));
            ASSERT_EQ(bits(ours.Velocity(twins[i].ours)), bits({speed.x, speed.y}));
        }
        if (step == 0) {
            EXPECT_LT(ours.Velocity(twins[thrown].ours).x, 180.0f);  // held to Box2D's limit
        }
    }
    EXPECT_NE(ours.Rotation(twins[knocked].ours), 0.0f);  // it left the block spinning
}

TEST(PhysicsWorld, MassAndDegenerateShapesStaySane) {
    PhysicsWorld w;
    BodyId b = w.CreateBody({.mass = 3.0f});
    w.CreateCollider(b, {.size = {0, 0}});
    w.CreateCollider(b, {.shape = ColliderShape::Circle, .radius = NAN});
    EXPECT_EQ(w.Mass(b), 3.0f);
    w.SetMass(b, -1.0f);
    EXPECT_GT(w.Mass(b), 0.0f);
    w.SetMass(b, 2.0f);
    w.AddForce(b, {4, 0});
    w.Step();
    EXPECT_NEAR(w.Velocity(b).x, 4.0f / 2.0f * w.FixedStep(), 1e-6f);
    w.SetPosition(b, {NAN, 1});
    w.SetLinearDrag(b, -5);
    EXPECT_EQ(w.LinearDrag(b), 0.0f);
    w.Step();
    EXPECT_TRUE(std::isfinite(w.Position(b).x));
}

// A force is felt in the next step only, whatever becomes of the body before that step: one switched
// off, or made kinematic, keeps no force for later, and a body made in the slot of a pushed one that is
// gone starts with none.
TEST(PhysicsWorld, ForceLastsOneStepWhateverBecomesOfTheBody) {
    enum class Then { Nothing, SwitchedOff, MadeKinematic, Replaced };
    for (Then then : {Then::Nothing, Then::SwitchedOff, Then::MadeKinematic, Then::Replaced}) {
        PhysicsWorld w;
        BodyId b = w.CreateBody({.mass = 2.0f});
        w.CreateCollider(b, {});
        w.AddForce(b, {4, 0});
        if (then == Then::SwitchedOff) w.SetSimulated(b, false);
        if (then == Then::MadeKinematic) w.SetType(b, BodyType::Kinematic);
        if (then == Then::Replaced) {
            w.DestroyBody(b);
            b = w.CreateBody({.mass = 2.0f});
            w.CreateCollider(b, {});
        }
        w.Step();
        w.SetSimulated(b, true);
        w.SetType(b, BodyType::Dynamic);
        w.Step();
        w.Step();
        const float pushed = then == Then::Nothing ? 4.0f / 2.0f * w.FixedStep() : 0.0f;
        EXPECT_NEAR(w.Velocity(b).x, pushed, 1e-6f) << static_cast<int>(then);
    }
}

// Box2D's own trigger overlap test: the distance between the two shapes, skins included, found by GJK.
bool DistanceSaysOverlap(const b2PolygonShape& a, const b2Transform& xa, const b2PolygonShape& b,
                         const b2Transform& xb) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xa;
    input.transformB = xb;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

// Box2D's step calls b2TestOverlap for every trigger pair, and ours settles the clear cases itself: it must
// give GJK's answer everywhere, most of all just inside and just outside the edge.
TEST(PhysicsWorld, TriggerOverlapGivesBox2DsAnswerAcrossTheEdge) {
    struct Case {
        const char* name;
        Vec2 sizeA, sizeB;
        float angleA, angleB;  // radians
        Vec2 at;               // where a stands
        Vec2 way;              // b leaves a along this, from a's centre
        Vec2 offsetB{};        // b's box off the centre of its body, as colliders may stand
    };
    const Case cases[] = {
        {"face to face", {2, 1}, {0.5f, 0.5f}, 0, 0, {0, 0}, {1, 0}},
        {"corner to face", {2, 1}, {0.5f, 0.5f}, 0, 0.785398f, {0, 0}, {0, 1}},
        {"corner to corner", {1, 1}, {0.5f, 0.5f}, 0.3f, 1.1f, {0, 0}, {0.70710678f, 0.70710678f}},
        {"sliver beside a belt", {10, 2}, {0.001f, 0.3f}, 0, 0.02f, {0, 0}, {0.6f, 0.8f}},
        {"far from the origin", {3, 0.4f}, {0.5f, 0.5f}, 1.5707963f, 0.2f, {517.25f, -311.5f}, {-0.8f, 0.6f}},
        {"tiny against tiny", {0.001f, 0.001f}, {0.002f, 0.001f}, 0, 0.4f, {3, 4}, {1, 0}},
        {"box off its body's centre", {2, 1}, {0.6f, 0.4f}, 0.2f, 0.9f, {-7.5f, 2}, {0.6f, -0.8f}, {0.3f, -0.2f}},
        // Neither turned: a cart on a belt, settled by the boxes alone.
        {"upright corner to corner", {2, 1}, {0.5f, 0.3f}, 0, 0, {0, 0}, {0.70710678f, 0.70710678f}},
        {"upright cart off the belt's end", {11.7f, 0.8f}, {0.6f, 0.4f}, 0, 0, {517.25f, -311.5f}, {0.6f, -0.8f},
         {0.3f, -0.2f}},
        {"upright sliver", {0.001f, 5.8f}, {0.6f, 0.4f}, 0, 0, {3, 4}, {1, 0.01f}},
    };
    for (const Case& c : cases) {
        b2PolygonShape a, b;
        a.SetAsBox(c.sizeA.x * 0.5f, c.sizeA.y * 0.5f);
        b.SetAsBox(c.sizeB.x * 0.5f, c.sizeB.y * 0.5f, {c.offsetB.x, c.offsetB.y}, 0.0f);
        const b2Transform xa({c.at.x, c.at.y}, b2Rot(c.angleA));
        const float reach = std::hypot(c.sizeA.x, c.sizeA.y) + std::hypot(c.sizeB.x, c.sizeB.y) +
                            std::hypot(c.offsetB.x, c.offsetB.y) + 4 * b2_polygonRadius;
        int agreed = 0, overlaps = 0;
        float edge = 0.0f;  // the last distance out where they still overlap
        auto check = [&](float t) {
            const b2Transform xb({c.at.x + c.way.x * t, c.at.y + c.way.y * t}, b2Rot(c.angleB));
            const bool expected = DistanceSaysOverlap(a, xa, b, xb);
            ASSERT_EQ(b2TestOverlap(&a, 0, &b, 0, xa, xb), expected) << c.name << " at " << t;
            ASSERT_EQ(b2TestOverlap(&b, 0, &a, 0, xb, xa), expected) << c.name << " at " << t << ", swapped";
            ++agreed;
            if (expected) {
                ++overlaps;
                edge = std::max(edge, t);
            }
        };
        for (int i = 0; i <= 2000; ++i) check(reach * static_cast<float>(i) / 2000.0f);
        ASSERT_GT(overlaps, 0) << c.name;
        ASSERT_LT(overlaps, agreed) << c.name;
        const float coarse = edge;
        for (int i = -2000; i <= 2000; ++i) check(coarse + reach * 1e-6f * static_cast<float>(i));
    }
    // A body whose place overflowed: the quick answers step aside for Box2D's own.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (const float angle : {0.0f, 0.4f}) {
        for (const b2Vec2 at : {b2Vec2(0, nan), b2Vec2(nan, 0), b2Vec2(inf, 0), b2Vec2(0, -inf)}) {
            const b2Transform xa(at, b2Rot(angle)), xb({3, 0}, b2Rot(angle));
            const bool expected = DistanceSaysOverlap(box, xa, box, xb);
            EXPECT_EQ(b2TestOverlap(&box, 0, &box, 0, xa, xb), expected) << at.x << ", " << at.y << " turned " << angle;
            EXPECT_EQ(b2TestOverlap(&box, 0, &box, 0, xb, xa), expected) << at.x << ", " << at.y << " swapped";
        }
    }
}

// Box2D bounds every moving fixture twice a step through b2PolygonShape::ComputeAABB, and ours leaves out the
// turn of an upright body: its boxes must be Box2D's own to the bit, upright or turned, for boxes and other
// polygons, far out, at zero and at places that overflowed. Box2D's own comes from the library itself.
TEST(PhysicsWorld, PolygonBoundsAreBox2DsOwnToTheBit) {
    using Bound = void (*)(const b2PolygonShape*, b2AABB*, const b2Transform&, int32);
    auto* const library = reinterpret_cast<Bound>(
        dlsym(RTLD_NEXT, "_ZNK14b2PolygonShape11ComputeAABBEP6b2AABBRK11b2Transformi"));
    ASSERT_NE(library, nullptr);
    std::vector<b2PolygonShape> shapes(4);
    shapes[0].SetAsBox(0.3f, 0.2f);
    shapes[1].SetAsBox(5.85f, 0.4f, {0.3f, -0.2f}, 0.0f);
    shapes[2].SetAsBox(0.5f, 0.25f, {-1.0f, 0.0f}, 0.7f);                  // turned in its body's frame
    const b2Vec2 triangle[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 2.0f}};  // corners on the axes
    shapes[3].Set(triangle, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const b2Vec2 places[] = {{0, 0},        {-0.0f, 0.0f}, {0.3f, -0.2f}, {-0.3f, 0.2f}, {517.25f, -311.5f},
                             {1e7f, -3e6f}, {1e-30f, 0},   {nan, 0},      {0, inf},      {-inf, nan}};
    b2Rot halfTurn;  // exactly, as no angle's sine and cosine give it
    halfTurn.s = 0.0f;
    halfTurn.c = -1.0f;
    const b2Rot turns[] = {b2Rot(0.0f), b2Rot(-0.0f), b2Rot(1e-7f), b2Rot(0.4f), b2Rot(3.1415927f), halfTurn};
    const auto bits = [](const b2AABB& b) {
        return std::vector<uint32_t>{
            std::bit_cast<uint32_t>(b.lowerBound.x), std::bit_cast<uint32_t>(b.lowerBound.y),
            std::bit_cast<uint32_t>(b.upperBound.x), std::bit_cast<uint32_t>(b.upperBound.y)};
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        for (const b2Vec2 at : places) {
            for (const b2Rot& turn : turns) {
                const b2Transform xf(at, turn);
                b2AABB ours{}, theirs{};
                shapes[s].ComputeAABB(&ours, xf, 0);
                library(&shapes[s], &theirs, xf, 0);
                EXPECT_EQ(bits(ours), bits(theirs))
                    << "shape " << s << " at " << at.x << ", " << at.y << " turned " << turn.GetAngle();
            }
        }
    }
}

// Box2D works out every solid contact of two polygons through b2CollidePolygons, and ours looks at the
// corners of two boxes side by side: its manifolds must be the library's own to the bit (points, features,
// normal, and the fields it leaves alone), for carts against upright and slightly turned rails, apart, at
// the skin, sunk in and deep inside, with either box as the reference, off the origin, for polygons that are
// not boxes, and at places that overflowed.
TEST(PhysicsWorld, PolygonContactsAreBox2DsOwnToTheBit) {
    using Collide = void (*)(b2Manifold*, const b2PolygonShape*, const b2Transform&, const b2PolygonShape*,
                             const b2Transform&);
    auto* const library = reinterpret_cast<Collide>(
        dlsym(RTLD_NEXT, "_Z17b2CollidePolygonsP10b2ManifoldPK14b2PolygonShapeRK11b2TransformS3_S6_"));
    ASSERT_NE(library, nullptr);
    std::vector<b2PolygonShape> shapes(5);
    shapes[0].SetAsBox(0.3f, 0.225f);                                      // a cart
    shapes[1].SetAsBox(5.85f, 0.15f, {0.3f, -0.2f}, 0.0f);                 // a rail off its body's centre
    shapes[2].SetAsBox(0.5f, 0.25f, {-0.2f, 0.1f}, 0.7f);                  // turned in its body's frame
    const b2Vec2 triangle[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 2.0f}};  // not a box
    shapes[3].Set(triangle, 3);
    const b2Vec2 kite[] = {{0.0f, -1.0f}, {0.6f, 0.0f}, {0.0f, 0.4f}, {-0.6f, 0.0f}};  // four corners, no box
    shapes[4].Set(kite, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const b2Rot turns[] = {b2Rot(0.0f), b2Rot(-0.0f),      b2Rot(-0.012217f),
                           b2Rot(0.4f), b2Rot(1.5707964f), b2Rot(3.1415927f)};
    const b2Vec2 origins[] = {{0.0f, 0.0f}, {517.25f, -311.5f}};
    const auto bytes = [](const b2Manifold& m) {
        std::array<unsigned char, sizeof(b2Manifold)> out;
        std::memcpy(out.data(), &m, sizeof m);
        return out;
    };
    std::array<int, b2_maxManifoldPoints + 1> byCount{};
    int flipped = 0;
    auto check = [&](size_t sa, size_t sb, const b2Transform& xa, const b2Transform& xb) {
        b2Manifold ours, theirs;
        std::memset(static_cast<void*>(&ours), 0xA5, sizeof ours);
        std::memset(static_cast<void*>(&theirs), 0xA5, sizeof theirs);
        b2CollidePolygons(&ours, &shapes[sa], xa, &shapes[sb], xb);
        library(&theirs, &shapes[sa], xa, &shapes[sb], xb);
        ASSERT_EQ(bytes(ours), bytes(theirs))
            << "shapes " << sa << ", " << sb << " at " << xa.p.x << ", " << xa.p.y << " / " << xb.p.x << ", "
            << xb.p.y << " turned " << xa.q.GetAngle() << " / " << xb.q.GetAngle();
        if (theirs.pointCount >= 0 && theirs.pointCount <= b2_maxManifoldPoints) ++byCount[theirs.pointCount];
        if (theirs.pointCount > 0 && theirs.type == b2Manifold::e_faceB) ++flipped;
    };
    for (size_t sa = 0; sa < shapes.size(); ++sa) {
        for (size_t sb = 0; sb < shapes.size(); ++sb) {
            for (const b2Vec2 origin : origins) {
                for (const b2Rot& ta : turns) {
                    for (const b2Rot& tb : {turns[0], turns[1], turns[2], turns[3]}) {
                        // a swept across b and past it, in steps that land on the skin now and then.
                        for (int i = -40; i <= 40; ++i) {
                            for (const float dy : {-0.6f, -0.38f, -0.005f, 0.0f, 0.2f, 0.3849f}) {
                                const b2Transform xb(origin, tb);
                                const b2Transform xa(
                                    {origin.x + 0.0375f * static_cast<float>(i), origin.y + dy}, ta);
                                check(sa, sb, xa, xb);
                            }
                        }
                    }
                }
            }
            for (const b2Vec2 at :
                 {b2Vec2(0, nan), b2Vec2(nan, 0), b2Vec2(inf, 0), b2Vec2(0, -inf), b2Vec2(3e38f, 0)})
                for (const b2Rot& t : {turns[0], turns[3]})
                    check(sa, sb, b2Transform(at, t), b2Transform({-3e38f, 0.1f}, turns[0]));
        }
    }
    EXPECT_GT(byCount[0], 0);
    EXPECT_GT(byCount[1], 0);
    EXPECT_GT(byCount[2], 0);
    EXPECT_GT(flipped, 0);
}

std::array<uint32_t, 4> BoxBits(const b2AABB& b) {
    return {std::bit_cast<uint32_t>(b.lowerBound.x), std::bit_cast<uint32_t>(b.lowerBound.y),
            std::bit_cast<uint32_t>(b.upperBound.x), std::bit_cast<uint32_t>(b.upperBound.y)};
}

// Each moving fixture's swept box goes to Box2D's broad phase through b2Fixture::Synchronize and
// b2Body::SynchronizeFixtures, which ours stand in for: twin worlds, one moved by ours and one by the
// library's own, must hold the same boxes to the bit, for upright and turned bodies, awake and asleep,
// polygons, circles and a chain of several links, from one place to another. The library's own still reach
// ours inside them through the symbol table (its body step calls our fixture step, its fixture step our
// polygon bound), so each step is checked on its own here, and the polygon bound against the library's
// above.
TEST(PhysicsWorld, SweptFixtureBoxesAreBox2DsOwnToTheBit) {
    using FixtureSync = void (*)(b2Fixture*, b2BroadPhase*, const b2Transform&, const b2Transform&);
    using BodySync = void (*)(b2Body*);
    const char* fixtureName = "_ZN9b2Fixture11SynchronizeEP12b2BroadPhaseRK11b2TransformS4_";
    const char* bodyName = "_ZN6b2Body19SynchronizeFixturesEv";
    auto* const ourFixture = reinterpret_cast<FixtureSync>(dlsym(RTLD_DEFAULT, fixtureName));
    auto* const theirFixture = reinterpret_cast<FixtureSync>(dlsym(RTLD_NEXT, fixtureName));
    auto* const ourBody = reinterpret_cast<BodySync>(dlsym(RTLD_DEFAULT, bodyName));
    auto* const theirBody = reinterpret_cast<BodySync>(dlsym(RTLD_NEXT, bodyName));
    ASSERT_TRUE(ourFixture && theirFixture && ourBody && theirBody);
    ASSERT_NE(ourFixture, theirFixture);
    ASSERT_NE(ourBody, theirBody);

    struct Twin {
        b2World world{b2Vec2(0.0f, 0.0f)};
        std::vector<b2Body*> bodies;
    };
    struct Made {
        float angle;
        b2Vec2 at;
        bool awake;
    };
    const Made made[] = {{0.0f, {3.5f, -2.25f}, true},
                         {-0.0f, {0.0f, 0.0f}, true},
                         {0.4f, {517.25f, -311.5f}, true},
                         {0.0f, {-7.5f, 2.0f}, false},
                         {1e-7f, {1e6f, 3.0f}, true}};
    auto build = [&](Twin& t) {
        for (const Made& m : made) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = m.at;
            def.angle = m.angle;
            def.awake = m.awake;
            b2Body* body = t.world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.3f, 0.2f, {0.1f, -0.05f}, 0.0f);
            body->CreateFixture(&box, 1.0f);
            b2PolygonShape turned;
            turned.SetAsBox(5.85f, 0.4f, {0.0f, 0.0f}, 0.7f);
            body->CreateFixture(&turned, 1.0f);
            b2CircleShape circle;
            circle.m_radius = 0.25f;
            circle.m_p.Set(0.5f, 0.0f);
            body->CreateFixture(&circle, 1.0f);
            const b2Vec2 links[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 0.0f}};
            b2ChainShape chain;
            chain.CreateChain(links, 4, {-2.0f, 0.0f}, {3.0f, 0.0f});
            body->CreateFixture(&chain, 0.0f);
            t.bodies.push_back(body);
        }
    };
    struct Box {
        int32 proxy;
        std::array<uint32_t, 4> bits;
        bool operator==(const Box&) const = default;
    };
    // The fixtures' own boxes, then every box of the broad phase's tree.
    const auto boxes = [&](Twin& t) {
        std::vector<Box> out;
        for (b2Body* body : t.bodies)
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                    out.push_back({-1, BoxBits(f->GetAABB(child))});
        struct Gather {
            const b2BroadPhase* phase;
            std::vector<Box>* out;
            bool QueryCallback(int32 proxy) {
                out->push_back({proxy, BoxBits(phase->GetFatAABB(proxy))});
                return true;
            }
        };
        const b2BroadPhase& phase = t.world.GetContactManager().m_broadPhase;
        std::vector<Box> tree;
        Gather gather{&phase, &tree};
        b2AABB all;
        all.lowerBound.Set(-1e30f, -1e30f);
        all.upperBound.Set(1e30f, 1e30f);
        phase.Query(&gather, all);
        std::sort(tree.begin(), tree.end(), [](const Box& a, const Box& b) { return a.proxy < b.proxy; });
        out.insert(out.end(), tree.begin(), tree.end());
        return out;
    };
    Twin ours, theirs;
    build(ours);
    build(theirs);
    ASSERT_EQ(boxes(ours), boxes(theirs));
    // Where each body stands now, swept from where it stood (a fixture's own step) and in place (a body's).
    const b2Transform moves[] = {{{3.75f, -2.25f}, b2Rot(0.0f)},
                                 {{-0.0f, 0.3f}, b2Rot(-0.0f)},
                                 {{517.0f, -300.0f}, b2Rot(0.0f)},  // from turned to upright
                                 {{-7.5f, 2.0f}, b2Rot(0.0f)},
                                 {{1e6f + 64.0f, 3.0f}, b2Rot(0.0f)}};
    for (size_t i = 0; i < ours.bodies.size(); ++i) {
        for (Twin* t : {&ours, &theirs}) {
            b2Body* body = t->bodies[i];
            const b2Transform from = body->GetTransform();
            // As Box2D's step hands it over: the world shows its broad phase only as const.
            auto* phase = const_cast<b2BroadPhase*>(&t->world.GetContactManager().m_broadPhase);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                (t == &ours ? ourFixture : theirFixture)(f, phase, from, moves[i]);
        }
        ASSERT_EQ(boxes(ours), boxes(theirs)) << "fixtures of body " << i;
    }
    for (size_t i = 0; i < ours.bodies.size(); ++i) {
        ourBody(ours.bodies[i]);
        theirBody(theirs.bodies[i]);
        ASSERT_EQ(boxes(ours), boxes(theirs)) << "body " << i;
    }
}

// The broad phase's tree takes moving fixtures out and puts them back through b2DynamicTree::InsertLeaf and
// RemoveLeaf, which ours stand in for. Twin trees, one of them run by a copy of Box2D loaded apart (in a link
// namespace of its own, where nothing of ours takes the place of its functions), must come out of the same
// proxies made, moved near and far, and destroyed node for node: the same links, heights and boxes to the
// bit, and the same ids and answers handed back, from an empty tree to a few hundred leaves and back.
TEST(PhysicsWorld, BroadPhaseTreeIsBox2DsOwnNodeForNode) {
    void* library = dlmopen(LM_ID_NEWLM, "libbox2d.so.2.4.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Make = void (*)(void*);
    using Create = int32 (*)(void*, const b2AABB&, void*);
    using Move = bool (*)(void*, int32, const b2AABB&, const b2Vec2&);
    using Destroy = void (*)(void*, int32);
    auto* const make = reinterpret_cast<Make>(dlsym(library, "_ZN13b2DynamicTreeC1Ev"));
    auto* const unmake = reinterpret_cast<Make>(dlsym(library, "_ZN13b2DynamicTreeD1Ev"));
    auto* const create =
        reinterpret_cast<Create>(dlsym(library, "_ZN13b2DynamicTree11CreateProxyERK6b2AABBPv"));
    auto* const move =
        reinterpret_cast<Move>(dlsym(library, "_ZN13b2DynamicTree9MoveProxyEiRK6b2AABBRK6b2Vec2"));
    auto* const destroy = reinterpret_cast<Destroy>(dlsym(library, "_ZN13b2DynamicTree12DestroyProxyEi"));
    ASSERT_TRUE(make && unmake && create && move && destroy);
    ASSERT_NE(dlsym(library, "_ZN13b2DynamicTree10InsertLeafEi"),
              dlsym(RTLD_DEFAULT, "_ZN13b2DynamicTree10InsertLeafEi"));

    // The tree's fields in the order it declares them (all of one access, so laid out in that order).
    struct Fields {
        int32 root;
        b2TreeNode* nodes;
        int32 nodeCount, nodeCapacity, freeList, insertionCount;
    };
    static_assert(sizeof(Fields) == sizeof(b2DynamicTree) && std::is_standard_layout_v<b2DynamicTree>);
    const auto fields = [](const void* tree) {
        Fields f;
        std::memcpy(&f, tree, sizeof f);
        return f;
    };
    // Where the two part, or empty.
    const auto parting = [&](const b2DynamicTree& a, const void* b) -> std::string {
        const Fields x = fields(&a), y = fields(b);
        if (x.root != y.root || x.nodeCount != y.nodeCount || x.nodeCapacity != y.nodeCapacity ||
            x.freeList != y.freeList || x.insertionCount != y.insertionCount)
            return "tree fields";
        for (int32 i = 0; i < x.nodeCapacity; ++i) {
            // A free node holds its place in the free list and nothing else worth a look.
            const b2TreeNode &p = x.nodes[i], &q = y.nodes[i];
            if (p.parent != q.parent || p.height != q.height) return "links of node " + std::to_string(i);
            if (p.height < 0) continue;
            if (p.child1 != q.child1 || p.child2 != q.child2) return "children of node " + std::to_string(i);
            if (BoxBits(p.aabb) != BoxBits(q.aabb) || p.userData != q.userData || p.moved != q.moved)
                return "box of node " + std::to_string(i);
        }
        return {};
    };

    // Scattered boxes of every size; boxes on a grid of whole units, many of them alike, whose costs tie at
    // every turn of the descent (the grid lies so far out that Box2D's margin of a tenth is lost to rounding,
    // so that all its sums are whole); and boxes of no width or no height, or neither.
    enum class Layout { Scattered, Grid, Thin };
    constexpr float kFar = 2097152.0f;  // 2^21, where floats lie a quarter apart
    for (const Layout layout : {Layout::Scattered, Layout::Grid, Layout::Thin}) {
        SCOPED_TRACE(static_cast<int>(layout));
        b2DynamicTree ours;
        alignas(b2DynamicTree) unsigned char theirs[sizeof(b2DynamicTree)];
        make(theirs);
        uint32_t seed = 12345;
        const auto draw = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;  // the high bits, the low ones repeat too soon
        };
        const auto next = [&draw](float range) {
            return range * (static_cast<float>(draw()) / 16777216.0f - 0.5f);
        };
        const auto whole = [&draw](uint32_t span) { return static_cast<float>(draw() % span); };
        const auto box = [&](float range) {
            b2AABB b;
            switch (layout) {
                case Layout::Scattered:
                    b.lowerBound.Set(next(range), next(range));
                    b.upperBound = b.lowerBound + b2Vec2(0.1f + next(1.0f) + 0.5f, 0.1f + next(1.0f) + 0.5f);
                    break;
                case Layout::Grid:
                    b.lowerBound.Set(kFar + whole(16), kFar + whole(16));
                    b.upperBound = b.lowerBound + b2Vec2(1.0f + whole(2), 1.0f + whole(2));
                    break;
                case Layout::Thin: {
                    b.lowerBound.Set(next(range), next(range));
                    const float length = whole(3);
                    b.upperBound = b.lowerBound + (draw() % 2 ? b2Vec2(length, 0.0f) : b2Vec2(0.0f, length));
                    break;
                }
            }
            return b;
        };
        const size_t most = layout == Layout::Grid ? 600 : 300;
        std::vector<int32> live;
        std::vector<b2AABB> tight;  // each live proxy's box as last given
        int moved = 0;
        for (int round = 0; round < 3000; ++round) {
            const int grow = round < 2000 ? 3 : 1;  // the tree fills up, then empties
            const uint32_t pick = draw() % 8;
            if (live.empty() || (pick < static_cast<uint32_t>(grow) && live.size() < most)) {
                const b2AABB b = box(round % 3 == 0 ? 400.0f : 40.0f);
                void* data = reinterpret_cast<void*>(static_cast<uintptr_t>(round + 1));
                const int32 id = ours.CreateProxy(b, data);
                ASSERT_EQ(id, create(theirs, b, data)) << "round " << round;
                live.push_back(id);
                tight.push_back(b);
            } else if (pick < 6) {
                // A cart's step along its belt now and then, a jump across the floor otherwise.
                const size_t at = draw() % live.size();
                const int32 id = live[at];
                b2Vec2 d;
                b2AABB to;
                if (layout == Layout::Scattered) {
                    const b2AABB from = ours.GetFatAABB(id);
                    const float reach = pick < 5 ? 0.4f : 300.0f;
                    d.Set(next(reach), next(reach));
                    to.lowerBound = from.lowerBound + d + b2Vec2(0.1f, 0.1f);
                    to.upperBound = from.upperBound + d - b2Vec2(0.1f, 0.1f);
                } else {
                    const float reach = pick < 5 ? 1.0f : 8.0f;
                    d.Set(reach * (whole(3) - 1.0f), reach * (whole(3) - 1.0f));
                    to.lowerBound = tight[at].lowerBound + d;
                    to.upperBound = tight[at].upperBound + d;
                }
                tight[at] = to;
                const bool went = ours.MoveProxy(id, to, d);
                ASSERT_EQ(went, move(theirs, id, to, d)) << "round " << round;
                moved += went;
            } else {
                const size_t at = draw() % live.size();
                ours.DestroyProxy(live[at]);
                destroy(theirs, live[at]);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
                tight.erase(tight.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(parting(ours, theirs), "") << "round " << round;
            if (round == 2000) {
                EXPECT_GT(ours.GetHeight(), 8);
            }
        }
        EXPECT_GT(moved, 500);
        unmake(theirs);
    }
}

}  // namespace
}  // namespace forge::eng
