#pragma once
// A 2D rigid body on a node. The node is the source of truth for placement: moving the node teleports
// the body before the next physics step, and after every step a simulated dynamic or kinematic body
// writes its position (x, y; z is kept) and rotation (about z) back to the node. Colliders on the node
// or below it attach to the nearest such body; without one they are static.

#include <cstdint>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/physics/PhysicsTypes.h"

namespace forge::eng {

class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);  // copies the settings, not the body
    ~Rigidbody2D() override;

    // Settings may be changed at any time; before the body exists they are kept for it.
    BodyType Type() const { return def_.type; }
    void SetType(BodyType type);
    // A body that is not simulated neither moves nor touches anything, and casts do not see its colliders.
    bool Simulated() const { return def_.simulated; }
    void SetSimulated(bool simulated);
    float Mass() const { return def_.mass; }
    void SetMass(float mass);
    // Linear drag: velocity shrinks by 1 / (1 + step * drag) every step, so a steady force F settles at
    // the speed F / (mass * drag).
    float Drag() const { return def_.linearDrag; }
    void SetDrag(float drag);
    float AngularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float drag);  // read when the body is made
    bool FreezeRotation() const { return def_.fixedRotation; }
    void SetFreezeRotation(bool freeze);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // A continuous force for the next physics step (ignored unless dynamic and simulated). In line: a
    // belt pushes every cart on it in every step.
    void AddForce(Vec2 force) {
        if (link_.physics && IsActiveAndEnabled()) link_.physics->Simulation().AddForce(link_.body, force);
    }

    // The body in the physics world; empty before the behaviour is first enabled with a Physics2D current.
    BodyId BodyHandle() const { return link_.body; }

    // Final: the physics counts on an enabled body being alive (one is disabled before it is destroyed).
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class Physics2D;
    friend class Collider2D;
    // Runtime state that a copy must not share.
    struct Link {
        Physics2D* physics = nullptr;
        BodyId body;
        Vec3 syncedPosition;  // the node's world placement as last synced with the body
        Quat syncedRotation;
        // The node's placement version when the two were read from it, and whether they equal themselves
        // (no NaN): while both hold, the node is where they say.
        uint32_t syncedPlacement = 0;
        bool syncedHolds = false;
        float syncedAngle = 0.0f;  // the body's angle as last written to the node
        uint64_t serial = 0;       // when it joined the physics: the order of the per-step passes
        bool listed = false;       // among the physics' enabled bodies
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
        void Reset() {
            physics = nullptr;
            body = {};
            listed = false;
            syncedHolds = false;
        }
    };
    BodyDef def_;
    Link link_;
};

}  // namespace forge::eng
