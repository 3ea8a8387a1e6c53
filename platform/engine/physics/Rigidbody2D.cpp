#include "platform/engine/physics/Rigidbody2D.h"

#include "platform/engine/physics/Physics2D.h"

namespace forge::eng {

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Behaviour(other), def_(other.def_) { def_.owner = 0; }

Rigidbody2D::~Rigidbody2D() {
    if (link_.physics) link_.physics->Release(*this);
}

void Rigidbody2D::SetType(BodyType type) {
    def_.type = type;
    if (link_.physics) link_.physics->Simulation().SetType(link_.body, type);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    def_.simulated = simulated;
    if (link_.physics) link_.physics->Simulation().SetSimulated(link_.body, simulated && IsActiveAndEnabled());
}

void Rigidbody2D::SetMass(float mass) {
    def_.mass = mass;
    if (!link_.physics) return;
    link_.physics->Simulation().SetMass(link_.body, mass);
    def_.mass = link_.physics->Simulation().Mass(link_.body);
}

void Rigidbody2D::SetDrag(float drag) {
    def_.linearDrag = drag;
    if (!link_.physics) return;
    link_.physics->Simulation().SetLinearDrag(link_.body, drag);
    def_.linearDrag = link_.physics->Simulation().LinearDrag(link_.body);
}

void Rigidbody2D::SetAngularDrag(float drag) { def_.angularDrag = drag; }

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    def_.fixedRotation = freeze;
    if (link_.physics) link_.physics->Simulation().SetFixedRotation(link_.body, freeze);
}

Vec2 Rigidbody2D::Velocity() const {
    return link_.physics && link_.body ? link_.physics->Simulation().Velocity(link_.body) : def_.velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    def_.velocity = velocity;
    if (link_.physics) link_.physics->Simulation().SetVelocity(link_.body, velocity);
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (link_.physics && IsActiveAndEnabled()) link_.physics->Simulation().AddForce(link_.body, force);
}

void Rigidbody2D::OnEnable() {
    Physics2D* physics = link_.physics ? link_.physics : Physics2D::TryCurrent();
    if (physics) physics->Enable(*this);
}

void Rigidbody2D::OnDisable() {
    if (link_.physics) link_.physics->Disable(*this);
}

void Rigidbody2D::OnDestroy() {
    if (link_.physics) link_.physics->Release(*this);
}

}  // namespace forge::eng
