/*
 * Reads colliders from template fields and passes their changes to the physics they joined. A
 * setter stores its value and calls Changed, which reconciles an enabled collider at once; for a
 * disabled one the value waits until Enable reconciles it. The link made by the first enable lasts
 * through disabling, until Release resets it.
 */
#include "platform/engine/physics/Collider2D.h"

#include <cmath>

#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {

namespace {

void ReadCollider(Collider2D& c, FieldReader& f) {
    bool trigger = false;
    if (f.Read("isTrigger", trigger)) c.SetTrigger(trigger);
    Vec2 offset;
    if (f.Read("offset", offset)) c.SetOffset(offset);
}

// {"type": "BoxCollider2D", "isTrigger": true, "offset": [0, 0.5], "size": [2, 1]}
void ReadBoxCollider2D(BoxCollider2D& c, FieldReader& f) {
    ReadCollider(c, f);
    Vec2 size;
    if (f.Read("size", size)) {
        // Negated so that NaN, which fails every comparison, is reported too.
        if (!(size.x >= 0 && size.y >= 0)) f.Fail("size", "must not be negative");
        c.SetSize(size);
    }
}

// {"type": "CircleCollider2D", "isTrigger": false, "offset": [0, 0], "radius": 0.5}
void ReadCircleCollider2D(CircleCollider2D& c, FieldReader& f) {
    ReadCollider(c, f);
    float radius = 0;
    if (f.Read("radius", radius)) {
        if (!(radius >= 0)) f.Fail("radius", "must not be negative");
        c.SetRadius(radius);
    }
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(BoxCollider2D, "BoxCollider2D", &ReadBoxCollider2D);
FORGE_REGISTER_BEHAVIOUR(CircleCollider2D, "CircleCollider2D", &ReadCircleCollider2D);

// The link is not copied: the copy joins the physics through its own first enable.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), offset_(other.offset_) {}

Collider2D::~Collider2D() {
    // Does nothing after OnDestroy or once the physics is gone, as both reset the link.
    if (link_.physics) link_.physics->Release(*this);
}

void Collider2D::SetTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    Changed();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}

void Collider2D::Changed() {
    // Reconcile ends by switching the collider on, so a disabled one must not reach it.
    if (link_.physics && IsActiveAndEnabled()) link_.physics->Reconcile(*this);
}

void Collider2D::OnEnable() {
    // A collider returns to the physics it joined, even if another is current by now.
    Physics2D* physics = link_.physics ? link_.physics : Physics2D::TryCurrent();
    if (physics) physics->Enable(*this);
}

void Collider2D::OnDisable() {
    if (link_.physics) link_.physics->Disable(*this);
}

void Collider2D::OnDestroy() {
    if (link_.physics) link_.physics->Release(*this);
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}

void BoxCollider2D::Shape(ColliderDef& def) const {
    def.shape = ColliderShape::Box;
    def.size = size_;
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CircleCollider2D::Shape(ColliderDef& def) const {
    def.shape = ColliderShape::Circle;
    // Reconcile scales this by the larger axis: 0.5 under a scale of (2, 3) becomes 1.5.
    def.radius = radius_;
}

}  // namespace forge::eng
