// SPDX-License-Identifier: MIT
#include "platform/render/ShapeMesh.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace eng;

namespace {

struct Bounds {
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

Bounds BoundsOf(const ShapeMesh& m) {
    Bounds b;
    for (const auto& t : m.triangles) {
        b.Add(t.a);
        b.Add(t.b);
        b.Add(t.c);
    }
    return b;
}

// Volume enclosed by the faces (divergence theorem): positive only when the normals point outwards.
float SignedVolume(const ShapeMesh& m) {
    float v = 0;
    for (const auto& t : m.triangles)
        v += Vector3::Dot(t.a, Vector3::Cross(t.b, t.c)) / 6;
    return v;
}

// Every edge of a closed surface is shared by exactly two faces, running opposite ways.
bool Closed(const ShapeMesh& m) {
    using Key = std::tuple<long, long, long>;
    auto key = [](Vector3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (const auto& t : m.triangles) {
        const Vector3 v[3] = {t.a, t.b, t.c};
        for (int i = 0; i < 3; ++i)
            ++edges[{key(v[i]), key(v[(i + 1) % 3])}];
    }
    for (const auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    return true;
}

const ShapeKind kSolids[] = {ShapeKind::Box, ShapeKind::Cylinder, ShapeKind::Capsule, ShapeKind::Bottle,
                             ShapeKind::Sphere};

} // namespace

TEST(ShapeMesh, EverySolidFillsItsSizeBoxIsClosedAndFacesOutwards) {
    const Vector3 size{0.6f, 1.6f, 0.4f}, offset{0.1f, -0.2f, 0.3f};
    for (ShapeKind kind : kSolids) {
        SCOPED_TRACE(ShapeKindName(kind));
        ShapeMesh mesh;
        BuildShapeMesh(kind, size, offset, mesh);
        ASSERT_FALSE(mesh.triangles.empty());
        EXPECT_FALSE(mesh.twoSided);
        const Bounds b = BoundsOf(mesh);
        EXPECT_NEAR(b.min.y, offset.y - size.y / 2, 1e-4f);
        EXPECT_NEAR(b.max.y, offset.y + size.y / 2, 1e-4f);
        EXPECT_NEAR(b.max.x, offset.x + size.x / 2, 1e-4f);
        EXPECT_NEAR(b.min.x, offset.x - size.x / 2, 1e-4f);
        EXPECT_NEAR(b.max.z - b.min.z, size.z, size.z * 0.02f); // round shapes reach z between slices
        EXPECT_TRUE(Closed(mesh));
        EXPECT_GT(SignedVolume(mesh), 0);
        for (const auto& t : mesh.triangles) {
            const Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a).Normalized();
            EXPECT_NEAR(Vector3::Dot(n, t.normal), 1, 1e-3f); // the stored normal matches the winding
        }
    }
}

TEST(ShapeMesh, VolumesMatchTheShapes) {
    ShapeMesh mesh;
    BuildShapeMesh(ShapeKind::Box, {1, 2, 3}, {}, mesh);
    EXPECT_NEAR(SignedVolume(mesh), 6, 1e-4f);
    EXPECT_EQ(mesh.triangles.size(), 12u);
    // Round shapes are polygons of kRoundSegments sides: a little under the true volume.
    const float polygon = kRoundSegments / (2 * kPi) * std::sin(2 * kPi / kRoundSegments);
    BuildShapeMesh(ShapeKind::Cylinder, {1, 2, 1}, {}, mesh);
    EXPECT_NEAR(SignedVolume(mesh), kPi * 0.25f * 2 * polygon, 1e-3f);
    BuildShapeMesh(ShapeKind::Sphere, {2, 2, 2}, {}, mesh);
    EXPECT_NEAR(SignedVolume(mesh), 4.0f / 3 * kPi, 0.35f);
    // A capsule is its cylinder part plus one ball of the end radius.
    BuildShapeMesh(ShapeKind::Capsule, {1, 3, 1}, {}, mesh);
    EXPECT_NEAR(SignedVolume(mesh), kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f, 0.2f);
    // The bottle is narrower than its cylinder (neck and shoulders), and wider than its neck's.
    BuildShapeMesh(ShapeKind::Bottle, {1, 2, 1}, {}, mesh);
    const float bottle = SignedVolume(mesh);
    EXPECT_LT(bottle, kPi * 0.25f * 2 * polygon * 0.9f);
    EXPECT_GT(bottle, kPi * 0.25f * 2 * polygon * 0.5f);
}

TEST(ShapeMesh, APlaneIsOneTwoSidedRectangleAndEmptySizesGiveNothing) {
    ShapeMesh mesh;
    BuildShapeMesh(ShapeKind::Plane, {4, 7, 2}, {0, 1, 0}, mesh);
    EXPECT_TRUE(mesh.twoSided);
    ASSERT_EQ(mesh.triangles.size(), 2u);
    const Bounds b = BoundsOf(mesh);
    EXPECT_FLOAT_EQ(b.max.x - b.min.x, 4);
    EXPECT_FLOAT_EQ(b.max.z - b.min.z, 2);
    EXPECT_FLOAT_EQ(b.min.y, 1);
    EXPECT_FLOAT_EQ(b.max.y, 1);
    for (ShapeKind kind : kSolids) {
        BuildShapeMesh(kind, {0, 1, 1}, {}, mesh);
        EXPECT_TRUE(mesh.triangles.empty()) << ShapeKindName(kind);
        BuildShapeMesh(kind, {1, 0, 1}, {}, mesh);
        EXPECT_TRUE(mesh.triangles.empty()) << ShapeKindName(kind);
    }
}
