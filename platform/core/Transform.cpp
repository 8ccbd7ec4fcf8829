// SPDX-License-Identifier: MIT
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace eng {
namespace {
// Derives world poses by climbing the parent chain and turns world values back into local ones
// when they are set. Going up, each level applies scale, rotation, then translation; the inverse
// starts at the root and undoes them in the opposite order. Changes end in Touch, which is what
// ChangedSince relies on. A scale too close to zero to divide by yields 0 instead of an infinity.
float SafeDiv(float a, float b) {
    return std::abs(b) < 1e-12f ? 0.0f : a / b;
}
Vector3 SafeDiv(Vector3 a, Vector3 b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}
} // namespace

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // stops rounding errors from building up.
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With position (5,0,0), scale 2 and no rotation, local (1,0,0) becomes (7,0,0); the inverse
    // computes (7 - 5) / 2 = 1.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDiv(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + rotation() * delta);
    else
        SetPosition(position() + delta);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return; // would make a cycle
    // Read before relinking, as these values depend on the old parent chain.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    // Needs the new parent_ in place, because visibility is computed from it.
    owner_.RefreshShown();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Dividing by the new parent's scale keeps the world size: a world scale of 3 under a
        // parent of scale 2 gives a local scale of 1.5.
        localScale_ = parent_ ? SafeDiv(scale, parent_->lossyScale()) : scale;
        Touch();
    }
}

} // namespace eng
