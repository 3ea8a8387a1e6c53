#pragma once
// The 2D physics world: a facade over Box2D with checked handles, named layers on colliders, trigger
// enter/stay/exit and layer-filtered ray and point casts. Time advances in fixed steps from an accumulator;
// trigger events are gathered while Box2D steps and handed out after each step, never inside it, so a
// handler may create, change or destroy anything.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/physics/PhysicsTypes.h"

namespace forge::eng {

struct PhysicsWorldDef {
    Vec2 gravity{};               // the game's world is seen from the front with no fall: zero
    float fixedStep = 0.02f;      // seconds per step
    int maxStepsPerAdvance = 50;  // a longer stall drops the rest instead of catching up for ever
};

class PhysicsWorld {
public:
    using TriggerHandler = std::function<void(const TriggerEvent&)>;
    using StepHook = std::function<void()>;

    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds `seconds` to the accumulator and runs every whole step now due; returns how many ran. Each step:
    // the before hook, the Box2D step, the after hook, then the trigger events of that step. Non-finite or
    // negative time is ignored. Calling it from a trigger handler or a hook is refused (logged, 0 steps).
    int Advance(float seconds);
    // Runs exactly one step as above, whatever the accumulator holds.
    void Step();
    float FixedStep() const;
    // Moves on whenever a body is made or destroyed or changes its type or simulation.
    uint64_t BodyEdits() const;

    // Whether colliders on the two layers meet at all: push each other, and report trigger events. Every
    // pair of layers meets until told otherwise; the setting goes both ways and applies to the overlaps
    // that exist now from the next step on. Layers outside [0, kMaxLayers) are ignored.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Called with every trigger event (one call per side of an overlap, see TriggerEvent); both of its
    // colliders are valid when the call begins.
    void SetTriggerHandler(TriggerHandler handler);
    // Run just before and just after each Box2D step (the node binding syncs transforms here).
    void SetStepHooks(StepHook before, StepHook after);

    // Bodies. Destroying a body destroys its colliders. Every call on an empty or stale handle does
    // nothing and reads as the default value.
    BodyId CreateBody(const BodyDef& def);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    uint64_t Owner(BodyId body) const;

    BodyType Type(BodyId body) const;
    void SetType(BodyId body, BodyType type);
    bool IsSimulated(BodyId body) const;
    void SetSimulated(BodyId body, bool simulated);
    Vec2 Position(BodyId body) const;
    void SetPosition(BodyId body, Vec2 position);
    float Rotation(BodyId body) const;  // degrees
    void SetRotation(BodyId body, float degrees);
    // For a simulated body that is not static: its Position and Rotation, and true. False for any other,
    // leaving both as they were.
    bool MovingPlacement(BodyId body, Vec2& position, float& degrees) const;
    Vec2 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, Vec2 velocity);
    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    float LinearDrag(BodyId body) const;
    void SetLinearDrag(BodyId body, float drag);
    bool FixedRotation(BodyId body) const;
    void SetFixedRotation(BodyId body, bool fixed);
    // A continuous force at the centre of mass for the next step; only dynamic simulated bodies move.
    void AddForce(BodyId body, Vec2 force);
    const std::vector<ColliderId>& Colliders(BodyId body) const;

    // Colliders, each attached to one body for its life.
    ColliderId CreateCollider(BodyId body, const ColliderDef& def);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    uint64_t Owner(ColliderId collider) const;
    BodyId Body(ColliderId collider) const;
    // The collider's definition as it stands now.
    const ColliderDef& Definition(ColliderId collider) const;

    void SetEnabled(ColliderId collider, bool enabled);
    void SetTrigger(ColliderId collider, bool isTrigger);
    void SetLayer(ColliderId collider, int layer);
    void SetOffset(ColliderId collider, Vec2 offset);
    void SetAngle(ColliderId collider, float degrees);
    void SetSize(ColliderId collider, Vec2 size);
    void SetRadius(ColliderId collider, float radius);
    // True when the collider takes part in contacts and queries now: enabled, and its body simulated.
    bool IsActive(ColliderId collider) const;

    // The nearest collider the ray meets within `distance`. A collider that contains the origin is met at
    // distance 0, so a zero direction or distance asks what lies under the origin. Triggers count.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, const LayerFilter& filter) const;
    // The colliders that contain `point`, oldest first.
    std::vector<ColliderId> OverlapPointAll(Vec2 point, const LayerFilter& filter) const;
    // The oldest collider that contains `point`, or an empty handle.
    ColliderId OverlapPoint(Vec2 point, const LayerFilter& filter) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace forge::eng
