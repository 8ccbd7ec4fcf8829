// SPDX-License-Identifier: MIT
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Log.h"

namespace eng {

// Describes a capsule to the physics scene through Shape, with setters that report each geometry
// change. During construction the collider is not yet registered, so SetCenter only stores the
// centre.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vector3 center)
    : radius_(radius), height_(height), direction_(direction) {
    JJ_ASSERT(direction >= 0 && direction <= 2, "CapsuleCollider direction is an axis: 0 = x, 1 = y, 2 = z.");
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    JJ_ASSERT(axis >= 0 && axis <= 2, "CapsuleCollider direction is an axis: 0 = x, 1 = y, 2 = z.");
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    // End-to-end height, caps included: height 2 with radius 0.5 leaves a straight middle part of
    // 1.
    s.height = height_;
    s.direction = direction_;
    return s;
}

} // namespace eng
