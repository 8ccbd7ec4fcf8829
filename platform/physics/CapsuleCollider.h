// SPDX-License-Identifier: MIT
#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z): `height` end to end, caps
// included, and `radius`. The height scales with that axis of the lossy scale, the radius with the
// larger of the other two. A bottle-like character is a capsule, or a capsule plus a box for the neck
// (two colliders on the object, or on children, make one compound body).
class CapsuleCollider final : public Collider {
    JJ_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, Vector3 center = {});

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderShape Shape() const override;
    // Inspected as:
    JJ_READ("radius", self.radius_);
    JJ_READ("height", self.height_);
    JJ_READ("direction", self.direction_);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace eng
