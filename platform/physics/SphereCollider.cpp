// SPDX-License-Identifier: MIT
#include "platform/physics/SphereCollider.h"

namespace eng {

// Describes a sphere to the physics scene; Shape fills only the fields a sphere uses, and a new
// radius is reported through ShapeChanged.
SphereCollider::SphereCollider(float radius, Vector3 center) : radius_(radius) {
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

} // namespace eng
