// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/render/ShapeRenderer.h"

#include <vector>

namespace eng {

// One flat face of a solid, in the shape's local units, with its outward unit normal.
struct MeshTriangle {
    Vector3 a, b, c;
    Vector3 normal;
};

// The faces of one shape. Closed shapes are drawn from the outside only; a two-sided one (the plane)
// from both.
struct ShapeMesh {
    std::vector<MeshTriangle> triangles;
    bool twoSided = false;
};

// Replaces `out` with the faces of `kind` filling the box `size` centred on `offset` (see ShapeKind).
// Round shapes are cut into kRoundSegments slices around their axis. A size that is zero on an axis
// the shape needs gives no faces.
void BuildShapeMesh(ShapeKind kind, Vector3 size, Vector3 offset, ShapeMesh& out);

inline constexpr int kRoundSegments = 16;

} // namespace eng
