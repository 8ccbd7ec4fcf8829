// SPDX-License-Identifier: MIT
#include "platform/physics/Body.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace eng {
namespace {
// Keeps a rigid body's settings in the component and mirrors them to its Bullet body while it is
// registered with the scene. Setters store the value first, then Refresh passes the record to the
// scene, so a change made while unregistered stays in the fields. Velocity, force and torque calls
// reach Bullet only for a dynamic record; otherwise velocities are stored and forces dropped.
bool Simulated(const detail::BodyRecord* r) {
    return r && r->kind == detail::BodyKind::Dynamic;
}
} // namespace

Body::~Body() {
    // Covers a body destroyed while still registered, which would leave the scene holding a
    // dangling pointer.
    if (scene_) scene_->RemoveBody(*this);
}

void Body::OnEnabled() {
    world().Get<PhysicsWorld>().scene().AddBody(*this);
}

void Body::OnDisabled() {
    if (scene_) scene_->RemoveBody(*this);
}

void Body::Refresh() {
    if (scene_ && record_) scene_->ApplySettings(*record_);
}

void Body::SetMass(float kilograms) {
    JJ_ASSERT(kilograms > 0, "Body mass must be above 0; make the body kinematic to pin it instead.");
    mass_ = kilograms;
    Refresh();
}

void Body::SetUseGravity(bool on) {
    useGravity_ = on;
    Refresh();
}

void Body::SetKinematic(bool on) {
    // Setting the same kind again must not make the scene redo the change.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (scene_) scene_->BodyKindChanged(*this);
}

Vector3 Body::velocity() const {
    return record_ ? detail::FromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Body::SetVelocity(Vector3 v) {
    if (!Simulated(record_)) {
        velocity_ = v;
        return;
    }
    btRigidBody& b = *record_->body;
    // The factor scales each world axis, so a locked one stays still: (3, 5, 2) with factor (1, 0,
    // 1) gives (3, 0, 2).
    b.setLinearVelocity(detail::ToBt(v) * b.getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set, so without this it would stay
    // put.
    b.activate(true);
}

Vector3 Body::angularVelocity() const {
    return record_ ? detail::FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Body::SetAngularVelocity(Vector3 w) {
    if (!Simulated(record_)) {
        angularVelocity_ = w;
        return;
    }
    btRigidBody& b = *record_->body;
    b.setAngularVelocity(detail::ToBt(w) * b.getAngularFactor());
    b.activate(true);
}

void Body::AddForce(Vector3 force, ForceKind mode) {
    if (!Simulated(record_)) return;
    btRigidBody& b = *record_->body;
    btVector3 f = detail::ToBt(force);
    switch (mode) {
    case ForceKind::Force:
        b.applyCentralForce(f);
        break;
    case ForceKind::Acceleration:
        // Bullet divides force by mass, so multiplying first cancels it: 3 m/s^2 on 4 kg applies
        // 12 N, which gives 3 m/s^2 again.
        b.applyCentralForce(f * mass_);
        break;
    case ForceKind::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceKind::VelocityChange:
        // Adds to the current velocity without involving mass; the factor is applied here because
        // setLinearVelocity does not apply it.
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
    b.activate(true);
}

void Body::AddTorque(Vector3 torque, ForceKind mode) {
    if (!Simulated(record_)) return;
    btRigidBody& b = *record_->body;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
    case ForceKind::Force:
        b.applyTorque(t);
        break;
    case ForceKind::Acceleration:
        // Unit angular acceleration whatever the inertia.
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceKind::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceKind::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Body::SetConstraints(BodyConstraints c) {
    constraints_ = c;
    Refresh();
}

void Body::SetDrag(float drag) {
    JJ_ASSERT(drag >= 0, "Body drag cannot be negative.");
    drag_ = drag;
    Refresh();
}

void Body::SetAngularDrag(float drag) {
    JJ_ASSERT(drag >= 0, "Body angular drag cannot be negative.");
    angularDrag_ = drag;
    Refresh();
}

void Body::SetCanSleep(bool on) {
    canSleep_ = on;
    Refresh();
}

bool Body::IsSleeping() const {
    // A kinematic body, or one outside the Bullet world, reports false whatever its activation
    // state.
    return Simulated(record_) && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Body::WakeUp() {
    if (Simulated(record_)) record_->body->activate(true);
}

} // namespace eng
