/*
 * Keeps a body's settings in def_ and, once link_.physics is set, passes most changes straight on
 * to the simulation as well. Settings made before that wait in def_. Enabling hands the object to
 * a Physics2D, disabling goes through that same one, and destruction releases it. The template
 * reader goes through the public setters, so template values and code changes take one path.
 */
#include "platform/engine/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {

namespace {

// {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 1, "drag": 2, "angularDrag": 0.05,
//  "simulated": true, "freezeRotation": true}
void ReadRigidbody2D(Rigidbody2D& rb, FieldReader& f) {
    // Starting from the current type means an absent "bodyType" sets the same type again.
    BodyType type = rb.Type();
    f.ReadEnum("bodyType", type,
               {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});
    rb.SetType(type);
    float v = 0;
    if (f.Read("mass", v)) {
        // Written as !(v > 0) rather than v <= 0 so that NaN fails too; isfinite then stops
        // infinity. Fail throws, so a bad value never reaches the setter.
        if (!(v > 0) || !std::isfinite(v)) f.Fail("mass", "must be above 0");
        rb.SetMass(v);
    }
    if (f.Read("drag", v)) {
        if (!(v >= 0) || !std::isfinite(v)) f.Fail("drag", "must not be negative");
        rb.SetDrag(v);
    }
    if (f.Read("angularDrag", v)) {
        if (!(v >= 0) || !std::isfinite(v)) f.Fail("angularDrag", "must not be negative");
        rb.SetAngularDrag(v);
    }
    bool b = false;
    if (f.Read("simulated", b)) rb.SetSimulated(b);
    if (f.Read("freezeRotation", b)) rb.SetFreezeRotation(b);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Rigidbody2D, "Rigidbody2D", &ReadRigidbody2D);

// link_ starts empty in the copy, and owner is zeroed so that the copied definition does not carry
// the original's owner.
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
    // The body is simulated only while the behaviour is also active and enabled; def_ keeps the
    // plain wish.
    if (link_.physics) link_.physics->Simulation().SetSimulated(link_.body, simulated && IsActiveAndEnabled());
}

void Rigidbody2D::SetMass(float mass) {
    def_.mass = mass;
    if (!link_.physics) return;
    link_.physics->Simulation().SetMass(link_.body, mass);
    // Reads the mass back so that Mass() reports what the simulation holds, even if that differs
    // from the value passed in.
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
    // Without a body the answer is the velocity last set, not a measured one.
    return link_.physics && link_.body ? link_.physics->Simulation().Velocity(link_.body) : def_.velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    def_.velocity = velocity;
    if (link_.physics) link_.physics->Simulation().SetVelocity(link_.body, velocity);
}

void Rigidbody2D::OnEnable() {
    // A body already linked goes back to its own physics, even if another is current by now. With
    // neither, nothing happens and the settings stay in def_.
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
