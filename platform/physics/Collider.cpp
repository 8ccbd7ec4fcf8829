// SPDX-License-Identifier: MIT
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/FieldJson.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace eng {

Collider::~Collider() {
    // Normally OnDisable has already left the simulation; this covers objects deleted without it.
    if (scene_) scene_->RemoveCollider(*this, true);
}

void Collider::OnEnable() { world().Get<PhysicsWorld>().scene().AddCollider(*this); }

void Collider::OnDisable() {
    if (scene_) scene_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (!scene_) return;
    detail::PhysicsScene* scene = scene_;
    scene->RemoveCollider(*this, false);
    // An exit callback may have hidden or disabled this collider meanwhile.
    if (isActiveAndEnabled() && !IsDestroying()) scene->AddCollider(*this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    if (scene_) scene_->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return slot_ ? slot_->body : nullptr; }

void Collider::ShapeChanged() {
    if (scene_) scene_->ColliderChanged(*this);
}

void Collider::InspectCommon(nlohmann::json& fields) const {
    fields["isTrigger"] = isTrigger_;
    fields["center"] = center_;
    fields["friction"] = material_.friction;
    fields["restitution"] = material_.restitution;
}

} // namespace eng
