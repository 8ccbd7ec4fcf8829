// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeMesh.h"

#include <compare>
#include <map>
#include <vector>

namespace eng {

class World;

// One filled triangle of the stage as it lands on the screen: pixels with y down from the top-left
// corner, the shaded colour, and its distance from the eye (for the painter's order).
struct StageTriangle {
    Vector2 p[3];
    Color color;
    float depth = 0;
};

// The light the stage is shaded by: a fixed direction towards the light (upper left, in front of the
// stage) and how much of a colour shows in full shadow.
struct StageLight {
    Vector3 towardsLight = Vector3{-0.35f, 0.8f, -0.5f}.Normalized();
    float ambient = 0.5f;
};

// Projects the shown shapes of a world through a view onto a viewport of width x height pixels, as
// flat-shaded triangles in painter's order, so drawing them in order leaves the nearest on top:
// - planes first (they are floors and backdrops under the solids), then the solids;
// - within each group, shapes farthest first by the distance from the eye to their centre;
// - within a shape, its faces farthest first.
// Faces turned away from the eye are dropped (a plane shows both sides), faces crossing the near plane
// are cut at it, and faces wholly behind it or beyond the far plane are dropped. Buffers are reused
// from one call to the next.
class StageView {
public:
    StageLight light;

    const std::vector<StageTriangle>& Build(const World& world, const CameraView& view, int width,
                                            int height);
    const std::vector<StageTriangle>& triangles() const { return triangles_; }

    // The view the stage is drawn through: the world's main camera with the viewport's aspect, or a
    // default view when it has no camera.
    static CameraView ViewFor(const World& world, int width, int height);

private:
    struct Batch {
        size_t first = 0, count = 0;
        bool plane = false;
        float distance = 0;
    };
    // Meshes by shape and dimensions, since most shapes keep theirs from frame to frame.
    struct MeshKey {
        ShapeKind kind;
        float sx, sy, sz, ox, oy, oz;
        friend auto operator<=>(const MeshKey&, const MeshKey&) = default;
    };
    static constexpr size_t kMaxCachedMeshes = 256;
    const ShapeMesh& MeshFor(const ShapeRenderer& shape);
    void AddShape(const ShapeRenderer& shape, const CameraView& view, int width, int height);

    std::vector<StageTriangle> unsorted_, triangles_;
    std::vector<Batch> batches_;
    std::map<MeshKey, ShapeMesh> meshes_;
};

} // namespace eng
