// SPDX-License-Identifier: MIT
#include "platform/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

// A point of a shape's outline in its half-section: `radius` is a fraction of the half size on x and
// z, `y` is in local units from the centre. Outlines run from the bottom of the axis up the outside
// to the top of the axis.
struct Profile {
    float radius, y;
};

// Appends one triangle facing the side `outward` points to. Callers may give the corners in either
// order, and `outward` need not be of unit length because only the sign of its dot product counts.
void Add(ShapeMesh& out, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    const float len = n.Length();
    if (len < 1e-9f) return; // a sliver at a pole
    n = n / len;
    if (Vector3::Dot(n, outward) < 0) {
        n = -n;
        // Swapping two corners reverses the winding, so the cross product of the stored corners
        // still agrees with the stored normal.
        std::swap(b, c);
    }
    out.triangles.push_back({a, b, c, n});
}

// Turns an outline about the y axis.
void Lathe(const std::vector<Profile>& outline, Vector3 size, Vector3 offset, ShapeMesh& out) {
    const float rx = size.x / 2, rz = size.z / 2;
    // One entry more than there are slices, so slice j can read j + 1 without wrapping round.
    std::array<float, kRoundSegments + 1> cosines{}, sines{};
    for (int j = 0; j <= kRoundSegments; ++j) {
        const float phi = 2 * kPi * static_cast<float>(j) / kRoundSegments;
        cosines[j] = std::cos(phi);
        sines[j] = std::sin(phi);
    }
    auto at = [&](const Profile& p, int j) {
        // Only the radius is scaled here: the outline's y is already in local units.
        return Vector3{rx * p.radius * cosines[j], p.y, rz * p.radius * sines[j]} + offset;
    };
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Profile& p = outline[i];
        const Profile& q = outline[i + 1];
        // Outward in the half-section: the outline's direction turned a quarter clockwise.
        const float nr = q.y - p.y, ny = -(q.radius - p.radius);
        for (int j = 0; j < kRoundSegments; ++j) {
            // The middle of the slice stands for the whole flat face; slice 0 of 16 uses 11.25
            // degrees.
            const float mid = 2 * kPi * (static_cast<float>(j) + 0.5f) / kRoundSegments;
            // Dividing by the half sizes gives the direction square to an ellipse's surface. A
            // cylinder's side has nr = 2h and ny = 0, so it points level outwards; its bottom cap
            // has nr = 0 and ny = -1, so it points down.
            const Vector3 outward{nr * std::cos(mid) / std::max(rx, 1e-6f), ny,
                                  nr * std::sin(mid) / std::max(rz, 1e-6f)};
            const Vector3 p0 = at(p, j), p1 = at(p, j + 1), q0 = at(q, j), q1 = at(q, j + 1);
            // On a ring of radius 0 both corners fall on one point, so a band that touches the
            // axis needs one triangle per slice instead of two.
            if (p.radius > 0) Add(out, p0, p1, q1, outward);
            if (q.radius > 0) Add(out, p0, q1, q0, outward);
        }
    }
}

void Box(Vector3 size, Vector3 offset, ShapeMesh& out) {
    const Vector3 h = size / 2;
    // Corners 0 to 3 lie at -z, and each has its partner at +z four places later.
    const Vector3 corner[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    struct Face {
        int a, b, c, d;
        Vector3 normal;
    };
    const Face faces[6] = {{0, 1, 2, 3, {0, 0, -1}}, {5, 4, 7, 6, {0, 0, 1}}, {4, 0, 3, 7, {-1, 0, 0}},
                           {1, 5, 6, 2, {1, 0, 0}},  {3, 2, 6, 7, {0, 1, 0}}, {4, 5, 1, 0, {0, -1, 0}}};
    for (const Face& f : faces) {
        Add(out, corner[f.a] + offset, corner[f.b] + offset, corner[f.c] + offset, f.normal);
        // The second half of the face, sharing the diagonal from a to c.
        Add(out, corner[f.a] + offset, corner[f.c] + offset, corner[f.d] + offset, f.normal);
    }
}

// Gives steps + 1 points, with angle 0 at the bottom, pi / 2 at the widest point and pi at the
// top. Angles must rise, since Lathe takes outward from the bottom-up order.
std::vector<Profile> Arc(float fromAngle, float toAngle, int steps, float centreY, float radiusY) {
    std::vector<Profile> v;
    for (int i = 0; i <= steps; ++i) {
        const float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        v.push_back({std::sin(t), centreY - radiusY * std::cos(t)});
    }
    return v;
}

std::vector<Profile> CapsuleOutline(Vector3 size) {
    const float h = size.y / 2;
    // The round ends may not be taller than half the height, or they would overlap in a short,
    // wide capsule.
    const float cap = std::min(std::min(size.x, size.z) / 2, h);
    std::vector<Profile> v = Arc(0, kPi / 2, 4, -h + cap, cap);
    std::vector<Profile> top = Arc(kPi / 2, kPi, 4, h - cap, cap);
    // The step from the last bottom point to the first top point forms the straight side. Size (1,
    // 2, 1) has cap 0.5, so the side runs from y = -0.5 to 0.5. If the ends meet, that band has no
    // height and Add drops its slivers.
    v.insert(v.end(), top.begin(), top.end());
    return v;
}

std::vector<Profile> BottleOutline(Vector3 size) {
    // Fractions of the height from the centre: a rounded foot, the body, shoulders, neck and lip.
    static const Profile shape[] = {{0, -0.5f},     {0.85f, -0.5f}, {1, -0.45f},    {1, 0.1f},
                                    {0.93f, 0.2f},  {0.72f, 0.28f}, {0.45f, 0.33f}, {0.38f, 0.36f},
                                    {0.38f, 0.45f}, {0.44f, 0.46f}, {0.44f, 0.5f},  {0, 0.5f}};
    std::vector<Profile> v;
    // Heights are scaled here but radii stay fractions, which Lathe multiplies by the half sizes.
    // For height 2 the straight body ends at y = 0.2.
    for (const Profile& p : shape)
        v.push_back({p.radius, p.y * size.y});
    return v;
}

} // namespace

void BuildShapeMesh(ShapeKind kind, Vector3 size, Vector3 offset, ShapeMesh& out) {
    // Cleared before the size check, so a shape without faces does not keep those of an earlier
    // call.
    out.triangles.clear();
    out.twoSided = kind == ShapeKind::Plane;
    // A negative size counts as its magnitude.
    const Vector3 s{std::abs(size.x), std::abs(size.y), std::abs(size.z)};
    const bool flat = kind == ShapeKind::Plane || kind == ShapeKind::Disc;
    if (s.x <= 0 || s.z <= 0 || (!flat && s.y <= 0)) return;
    const float h = s.y / 2;
    switch (kind) {
    case ShapeKind::Box:
        Box(s, offset, out);
        break;
    case ShapeKind::Plane: {
        const float x = s.x / 2, z = s.z / 2;
        const Vector3 up{0, 1, 0};
        // Both triangles face up; twoSided is what lets StageView show them from below.
        Add(out, Vector3{-x, 0, -z} + offset, Vector3{-x, 0, z} + offset, Vector3{x, 0, z} + offset, up);
        Add(out, Vector3{-x, 0, -z} + offset, Vector3{x, 0, z} + offset, Vector3{x, 0, -z} + offset, up);
        break;
    }
    case ShapeKind::Disc: {
        const Vector3 up{0, 1, 0};
        // A fan of slices around the centre, with a single upward side.
        for (int j = 0; j < kRoundSegments; ++j) {
            const float a0 = 2 * kPi * static_cast<float>(j) / kRoundSegments;
            const float a1 = 2 * kPi * static_cast<float>(j + 1) / kRoundSegments;
            Add(out, offset, Vector3{s.x / 2 * std::cos(a0), 0, s.z / 2 * std::sin(a0)} + offset,
                Vector3{s.x / 2 * std::cos(a1), 0, s.z / 2 * std::sin(a1)} + offset, up);
        }
        break;
    }
    case ShapeKind::Cylinder:
        // Three bands: bottom cap, side and top cap.
        Lathe({{0, -h}, {1, -h}, {1, h}, {0, h}}, s, offset, out);
        break;
    case ShapeKind::Capsule:
        Lathe(CapsuleOutline(s), s, offset, out);
        break;
    case ShapeKind::Bottle:
        Lathe(BottleOutline(s), s, offset, out);
        break;
    case ShapeKind::Sphere:
        Lathe(Arc(0, kPi, 8, 0, h), s, offset, out);
        break;
    }
}

} // namespace eng
