// SPDX-License-Identifier: MIT
#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace eng {
namespace {
// Holds a body's settings and passes velocities and forces to the Bullet body that the scene keeps
// for it. OnEnable registers it and OnDisable or the destructor removes it; record_ is set only in
// between. Setters store the value first and then have the scene apply it, so settings made while
// disabled take effect on registration. Velocity is read from Bullet while a record exists and
// from the fields otherwise, and removal copies it back. Forces and torques act on registered
// dynamic bodies and are ignored for others.
bool Simulated(const detail::BodyRecord* r) { return r && r->kind == detail::BodyKind::Dynamic; }
} // namespace

// RemoveRigidbody clears scene_, so a body that was already disabled is not removed twice.
Rigidbody::~Rigidbody() {
    if (scene_) scene_->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() { world().Get<PhysicsWorld>().scene().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
    if (scene_) scene_->RemoveRigidbody(*this);
}

void Rigidbody::Refresh() {
    if (scene_ && record_) scene_->ApplySettings(*record_);
}

void Rigidbody::SetMass(float kilograms) {
    // Bullet treats a mass of 0 as a body that cannot move.
    JJ_ASSERT(kilograms > 0, "Rigidbody mass must be above 0; make the body kinematic to pin it instead.");
    mass_ = kilograms;
    Refresh();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    Refresh();
}

void Rigidbody::SetKinematic(bool on) {
    // A kind change takes the body out of the simulation until the next step rebuilds it, so an
    // unchanged value must not get that far.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (scene_) scene_->RigidbodyKindChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return record_ ? detail::FromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Simulated(record_)) {
        velocity_ = v;
        return;
    }
    btRigidBody& b = *record_->body;
    // Bullet does not apply the factor to a velocity set directly. With Y frozen, (1, 2, 3)
    // becomes (1, 0, 3).
    b.setLinearVelocity(detail::ToBt(v) * b.getLinearFactor());
    // Setting a velocity does not wake a sleeping body, which would otherwise stay where it is.
    b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? detail::FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Simulated(record_)) {
        angularVelocity_ = w;
        return;
    }
    btRigidBody& b = *record_->body;
    b.setAngularVelocity(detail::ToBt(w) * b.getAngularFactor());
    b.activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Simulated(record_)) return;
    btRigidBody& b = *record_->body;
    btVector3 f = detail::ToBt(force);
    // For a 2 kg body and a value of 10, Force adds about 0.083 m/s over one 1/60 s step and
    // Acceleration about 0.167, while Impulse adds 5 m/s at once and VelocityChange 10.
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Simulated(record_)) return;
    btRigidBody& b = *record_->body;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration:
        // Unit angular acceleration whatever the inertia.
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
    b.activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    JJ_ASSERT(drag >= 0, "Rigidbody drag cannot be negative.");
    // The scene converts this to Bullet's damping: a drag of 6 takes a tenth of the speed per
    // step, and 60 or more takes all of it.
    drag_ = drag;
    Refresh();
}

void Rigidbody::SetAngularDrag(float drag) {
    JJ_ASSERT(drag >= 0, "Rigidbody angular drag cannot be negative.");
    angularDrag_ = drag;
    Refresh();
}

void Rigidbody::SetCanSleep(bool on) {
    canSleep_ = on;
    Refresh();
}

bool Rigidbody::IsSleeping() const {
    // The scene also puts resting kinematic bodies to sleep, hence the test for a dynamic one. A
    // body waiting for its rebuild is not in the world and counts as awake.
    return Simulated(record_) && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (Simulated(record_)) record_->body->activate(true);
}

void Rigidbody::Inspect(nlohmann::json& fields) const {
    fields["mass"] = mass_;
    fields["useGravity"] = useGravity_;
    fields["isKinematic"] = isKinematic_;
    fields["velocity"] = velocity();
    fields["angularVelocity"] = angularVelocity();
    fields["constraints"] = static_cast<unsigned>(constraints_);
    fields["drag"] = drag_;
    fields["angularDrag"] = angularDrag_;
    fields["canSleep"] = canSleep_;
    fields["sleeping"] = IsSleeping();
}

} // namespace eng
