// SPDX-License-Identifier: MIT
#include "platform/physics/BoxCollider.h"

namespace eng {

// Describes a box to the physics scene as a ColliderShape built afresh from the current size and
// centre; resizing announces itself through ShapeChanged.
BoxCollider::BoxCollider(Vector3 size, Vector3 center) : size_(size) {
    SetCenter(center);
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

} // namespace eng
