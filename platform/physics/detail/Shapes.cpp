// SPDX-License-Identifier: MIT
#include "platform/physics/detail/BodyRecord.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vector3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
// The larger scale of the two axes across a capsule.
float Radial(Vector3 s, int axis) { return std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3)); }
float CylinderLength(const ColliderShape& spec) { return std::max(0.0f, spec.height - 2 * spec.radius); }
} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& spec) {
    switch (spec.kind) {
    case ColliderShape::Kind::Box: return std::make_unique<btBoxShape>(ToBt(Abs(spec.size) * 0.5f));
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::fabs(spec.radius));
    case ColliderShape::Kind::Capsule: {
        float r = std::fabs(spec.radius);
        float len = CylinderLength(spec);
        if (spec.direction == 0) return std::make_unique<btCapsuleShapeX>(r, len);
        if (spec.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, len);
        return std::make_unique<btCapsuleShape>(r, len);
    }
    }
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void ApplyScale(btCollisionShape& shape, const ColliderShape& spec, Vector3 lossyScale) {
    Vector3 s = Abs(lossyScale);
    btVector3 want = ToBt(s);
    if (spec.kind == ColliderShape::Kind::Sphere) {
        float m = std::max({s.x, s.y, s.z});
        want = btVector3(m, m, m);
    } else if (spec.kind == ColliderShape::Kind::Capsule) {
        int a = std::clamp(spec.direction, 0, 2);
        float r = Radial(s, a);
        want = btVector3(r, r, r);
        want[a] = Axis(s, a);
    }
    // Only when it changed: rescaling a Bullet box round-trips its margin and may move the last bit.
    if (shape.getLocalScaling() != want) shape.setLocalScaling(want);
}

float Volume(const ColliderShape& spec, Vector3 lossyScale) {
    Vector3 s = Abs(lossyScale);
    switch (spec.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 e = Vector3::Scale(Abs(spec.size), s);
        return e.x * e.y * e.z;
    }
    case ColliderShape::Kind::Sphere: {
        float r = std::fabs(spec.radius) * std::max({s.x, s.y, s.z});
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
        int a = std::clamp(spec.direction, 0, 2);
        float r = std::fabs(spec.radius) * Radial(s, a);
        float len = CylinderLength(spec) * Axis(s, a);
        return kPi * r * r * len + 4.0f / 3.0f * kPi * r * r * r;
    }
    }
    return 0;
}

} // namespace eng::detail
