// SPDX-License-Identifier: MIT
#pragma once
#include "platform/physics/Collider.h"

namespace eng {

// An axis-aligned box in the object's frame: `size` edge lengths around `center`, scaled by the
// object's lossy scale.
class BoxCollider final : public Collider {
    JJ_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {});

    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

    ColliderShape Shape() const override;
    // Inspected as:
    JJ_READ("size", self.size_);

private:
    Vector3 size_ = Vector3::One();
};

} // namespace eng
