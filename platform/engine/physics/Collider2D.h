#pragma once
// 2D colliders on nodes: a box or a circle, optionally a trigger. The collider takes its layer from its
// node and its placement from its node and offset, scaled by the node's world scale. Enabling and
// disabling the behaviour (or its node) switches the collider in the physics world on and off.
// Overlaps with triggers reach the OnTrigger*2D hooks of every behaviour on the collider's node, and on
// the node of its rigid body when that is another one.

#include <cstdint>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/Rigidbody2D.h"

namespace forge::eng {

class Physics2D;

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The body this collider moves with, or null when it is static (no rigid body on its node or above).
    // In line: a belt asks it of every cart on it in every step.
    Rigidbody2D* AttachedRigidbody() const {
        Rigidbody2D* rb = link_.carrierBody;
        return rb && (rb->link_.listed || rb->IsAlive()) ? rb : nullptr;  // an enabled one is alive
    }
    // The collider in the physics world; empty while it has never been enabled with a Physics2D current.
    ColliderId ColliderHandle() const { return link_.collider; }

    // Final: the physics counts on an enabled collider being alive (one is disabled before it is destroyed).
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    // Fills the shape, its size and radius, in the node's own units (before scaling).
    virtual void Shape(ColliderDef& def) const = 0;
    // Tells the physics world that a setting changed.
    void Changed();

private:
    friend class Physics2D;
    struct Link {
        Physics2D* physics = nullptr;
        ColliderId collider;
        BodyId ownBody;          // the static body of a collider without a rigid body
        Vec3 syncedPosition;     // the node's world placement as last given to ownBody
        Quat syncedRotation;
        // What the last reconcile read, to pass over the collider while none of it changed: the node's
        // placement (its own and its ancestors' local values and places), its layer and the rigid body
        // that carried it (none: its own static body).
        bool reconciled = false;
        uint32_t placement = 0;
        uint32_t depth = 0;  // how many ancestors the node had
        int layer = 0;
        Ref<Rigidbody2D> carrier;
        // The same while the collider was last put in the world on that body, else null. Releasing the
        // rigid body clears it, so it never points at a freed one (Physics2D::Release).
        Rigidbody2D* carrierBody = nullptr;
        uint64_t serial = 0;  // when it joined the physics: the order of the per-step passes
        bool listed = false;  // among the physics' enabled colliders
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
        void Reset() {
            physics = nullptr;
            collider = {};
            ownBody = {};
            reconciled = false;
            listed = false;
            carrierBody = nullptr;
        }
    };
    bool isTrigger_ = false;
    Vec2 offset_;
    Link link_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void Shape(ColliderDef& def) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void Shape(ColliderDef& def) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace forge::eng
