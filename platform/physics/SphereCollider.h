// SPDX-License-Identifier: MIT
#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// A sphere of `radius` around `center`; the radius scales with the largest axis of the lossy scale.
class SphereCollider final : public Collider {
    JJ_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {});

    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;
    // Inspected as:
    JJ_READ("radius", self.radius_);

private:
    float radius_ = 0.5f;
};

} // namespace eng
