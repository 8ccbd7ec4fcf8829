// SPDX-License-Identifier: MIT
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/PhysicsScene.h"

namespace eng {

Collider::~Collider() {
    // Normally OnDisabled has already left the simulation; this covers objects deleted without it.
    if (scene_) scene_->RemoveCollider(*this, true);
}

void Collider::OnEnabled() {
    world().Get<PhysicsWorld>().scene().AddCollider(*this);
}

void Collider::OnDisabled() {
    if (scene_) scene_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (!scene_) return;
    detail::PhysicsScene* scene = scene_;
    scene->RemoveCollider(*this, false);
    // An exit callback may have hidden or disabled this collider meanwhile.
    if (IsEnabledAndShown() && !IsDestroying()) scene->AddCollider(*this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    if (scene_) scene_->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

Body* Collider::body() const {
    return slot_ ? slot_->body : nullptr;
}

void Collider::ShapeChanged() {
    if (scene_) scene_->ColliderChanged(*this);
}

} // namespace eng
