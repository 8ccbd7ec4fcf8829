// SPDX-License-Identifier: MIT
#include "platform/physics/detail/BodyRecord.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {
// Turns a collider's geometry into a Bullet shape and gives the mass code a matching volume.
// MakeShape builds at unit scale from the geometry alone. ApplyScale then puts the owner's world
// scale on that shape, and Volume applies the same scale rules on its own, so a change to either
// must be made in both. Signs of sizes and scales are dropped, so mirrored objects keep positive
// extents.
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Axis(Vector3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}
// The larger scale of the two axes across a capsule.
float Radial(Vector3 s, int axis) {
    // The modulo wraps to the other two axes: axis 1 compares z and x, axis 2 compares x and y.
    return std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
}
float CylinderLength(const ColliderShape& geometry) {
    // Height includes both round caps: height 2 with radius 0.5 leaves 1. A height below the
    // diameter gives 0, so the capsule becomes a sphere.
    return std::max(0.0f, geometry.height - 2 * geometry.radius);
}
} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& geometry) {
    switch (geometry.kind) {
    case ColliderShape::Kind::Box:
        // Bullet takes half extents, so size 2 becomes 1.
        return std::make_unique<btBoxShape>(ToBt(Abs(geometry.size) * 0.5f));
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::fabs(geometry.radius));
    case ColliderShape::Kind::Capsule: {
        float r = std::fabs(geometry.radius);
        float len = CylinderLength(geometry);
        if (geometry.direction == 0) return std::make_unique<btCapsuleShapeX>(r, len);
        if (geometry.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, len);
        return std::make_unique<btCapsuleShape>(r, len);
    }
    }
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void ApplyScale(btCollisionShape& shape, const ColliderShape& geometry, Vector3 lossyScale) {
    Vector3 s = Abs(lossyScale);
    btVector3 want = ToBt(s);
    if (geometry.kind == ColliderShape::Kind::Sphere) {
        float m = std::max({s.x, s.y, s.z});
        want = btVector3(m, m, m);
    } else if (geometry.kind == ColliderShape::Kind::Capsule) {
        int a = std::clamp(geometry.direction, 0, 2);
        float r = Radial(s, a);
        // A capsule stays round, so both cross axes get the larger scale: (2, 1, 3) along y
        // becomes (3, 1, 3).
        want = btVector3(r, r, r);
        want[a] = Axis(s, a);
    }
    // Only when it changed: rescaling a Bullet box round-trips its margin and may move the last bit.
    if (shape.getLocalScaling() != want) shape.setLocalScaling(want);
}

float Volume(const ColliderShape& geometry, Vector3 lossyScale) {
    Vector3 s = Abs(lossyScale);
    switch (geometry.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 e = Vector3::Scale(Abs(geometry.size), s);
        return e.x * e.y * e.z;
    }
    case ColliderShape::Kind::Sphere: {
        float r = std::fabs(geometry.radius) * std::max({s.x, s.y, s.z});
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
        int a = std::clamp(geometry.direction, 0, 2);
        float r = std::fabs(geometry.radius) * Radial(s, a);
        float len = CylinderLength(geometry) * Axis(s, a);
        // The two caps together make one full sphere.
        return kPi * r * r * len + 4.0f / 3.0f * kPi * r * r * r;
    }
    }
    return 0;
}

} // namespace eng::detail
