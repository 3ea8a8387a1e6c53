#include "platform/engine/physics/Collider2D.h"

#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/physics/Rigidbody2D.h"

namespace forge::eng {

Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), offset_(other.offset_) {}

Collider2D::~Collider2D() {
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
    if (link_.physics && IsActiveAndEnabled()) link_.physics->Reconcile(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!link_.physics) return nullptr;
    PhysicsWorld& w = link_.physics->Simulation();
    return dynamic_cast<Rigidbody2D*>(ResolveOwner(w.Owner(w.Body(link_.collider))));
}

void Collider2D::OnEnable() {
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
    def.radius = radius_;
}

}  // namespace forge::eng
