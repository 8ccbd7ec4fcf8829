// SPDX-License-Identifier: MIT
#include "platform/render/StageView.h"

#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// A 3x3 matrix by columns, for turning many points the same way.
struct Mat3 {
    Vector3 c0, c1, c2;
    static Mat3 From(Quaternion q) {
        return {q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
    }
    // Scales a point along its own axes first and rotates it after, as scaling the columns is the
    // same as multiplying by the scale on the right.
    Mat3 ScaledColumns(Vector3 s) const { return {c0 * s.x, c1 * s.y, c2 * s.z}; }
    Vector3 operator*(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
};

// Cuts a polygon in the eye's frame at z = near, keeping the part in front.
int ClipNear(const Vector3* in, int n, float near, Vector3* out) {
    // Cutting a triangle by one plane leaves at most four corners, so `out` needs room for n + 1
    // here.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3& a = in[i];
        const Vector3& b = in[(i + 1) % n];
        const bool aIn = a.z >= near, bIn = b.z >= near;
        if (aIn) out[m++] = a;
        // The ends lie on different sides, so b.z - a.z is not zero. With near 0.3, a.z 0.1 and
        // b.z 0.5 the cut is halfway.
        if (aIn != bIn) out[m++] = Vector3::Lerp(a, b, (near - a.z) / (b.z - a.z));
    }
    return m;
}

} // namespace

CameraView StageView::ViewFor(const World& world, int width, int height) {
    CameraView view;
    if (const Camera* cam = Camera::MainOf(world)) view = cam->View();
    // Replaces the camera's own aspect, so the picture fits the viewport asked for; a zero height
    // gives 1 instead of a division by zero.
    view.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    return view;
}

const ShapeMesh& StageView::MeshFor(const ShapeRenderer& shape) {
    const MeshKey key{shape.shape,    shape.size.x,   shape.size.y,  shape.size.z,
                      shape.offset.x, shape.offset.y, shape.offset.z};
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    // This drops every mesh at once, so a reference returned earlier must not be used after
    // another call.
    if (meshes_.size() >= kMaxCachedMeshes) meshes_.clear(); // sizes that tween keep making new ones
    ShapeMesh& mesh = meshes_[key];
    BuildShapeMesh(shape.shape, shape.size, shape.offset, mesh);
    return mesh;
}

// Appends the shape's visible triangles to unsorted_ and records them as one batch, which Build
// later orders as a unit.
void StageView::AddShape(const ShapeRenderer& shape, const CameraView& view, int width, int height) {
    const ShapeMesh& mesh = MeshFor(shape);
    if (mesh.triangles.empty()) return;
    const Transform& t = shape.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    // The normals below need 1 / scale, so a shape flattened on an axis is not drawn.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return;

    // Everything happens in the eye's frame: local point -> eye frame is toEye * p + origin.
    const Quaternion toView = view.rotation.Inverse() * rotation;
    const Mat3 rot = Mat3::From(toView);
    const Mat3 toEye = rot.ScaledColumns(scale);
    // Normals take the inverse scale to stay square to a stretched face. Scale (2, 1, 1) turns the
    // edge (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose dot product
    // is still 0.
    const Mat3 normals = rot.ScaledColumns({1 / scale.x, 1 / scale.y, 1 / scale.z});
    const Vector3 origin = view.ToView(position);
    const Vector3 lightInView = view.rotation.Inverse() * light.towardsLight;

    const float tanHalf = std::tan(view.fieldOfView * kDeg2Rad / 2);
    const float sx = static_cast<float>(width) / 2, sy = static_cast<float>(height) / 2;
    // Pixels per unit of x / z and y / z. At 360 x 640 and 60 degrees both come to about 554, so
    // shapes keep their proportions.
    const float kx = sx / (tanHalf * view.aspect), ky = sy / tanHalf;
    // A positive floor, because the projection divides by z.
    const float near = std::max(view.nearClipPlane, 1e-4f);
    const Color base = shape.color;

    Batch batch;
    batch.first = unsorted_.size();
    batch.plane = mesh.twoSided;
    batch.distance = (origin + toEye * shape.offset).Length();

    for (const MeshTriangle& tri : mesh.triangles) {
        const Vector3 v[3] = {origin + toEye * tri.a, origin + toEye * tri.b, origin + toEye * tri.c};
        // Dropped only when all corners are too far; nothing is cut at the far plane.
        if (v[0].z > view.farClipPlane && v[1].z > view.farClipPlane && v[2].z > view.farClipPlane) continue;
        Vector3 n = Vector3::Cross(v[1] - v[0], v[2] - v[0]).Normalized();
        if (Vector3::Dot(n, normals * tri.normal) < 0) n = -n; // a mirroring scale turns the winding
        // The eye is at the origin of this frame.
        if (Vector3::Dot(n, v[0] + v[1] + v[2]) >= 0) {
            if (!mesh.twoSided) continue;
            // A plane seen from behind is lit by the side that is visible.
            n = -n;
        }
        Vector3 clipped[4];
        const int count = ClipNear(v, 3, near, clipped);
        if (count < 3) continue;

        // Runs from `ambient` for faces turned from the light up to 1: with ambient 0.5, a dot
        // product of 0.6 gives 0.8.
        const float shade =
            light.ambient + (1 - light.ambient) * std::max(0.0f, Vector3::Dot(n, lightInView));
        const Color shaded{std::min(1.0f, base.r * shade), std::min(1.0f, base.g * shade),
                           std::min(1.0f, base.b * shade), base.a};
        Vector2 p[4];
        // Screen y grows downwards, hence the minus on y.
        for (int i = 0; i < count; ++i)
            p[i] = {sx + clipped[i].x / clipped[i].z * kx, sy - clipped[i].y / clipped[i].z * ky};
        const float depth = (v[0].z + v[1].z + v[2].z) / 3;
        // A fan from the first corner: four corners after a cut give two triangles.
        for (int i = 1; i + 1 < count; ++i)
            unsorted_.push_back({{p[0], p[i], p[i + 1]}, shaded, depth});
    }
    batch.count = unsorted_.size() - batch.first;
    if (batch.count) batches_.push_back(batch);
}

const std::vector<StageTriangle>& StageView::Build(const World& world, const CameraView& view, int width,
                                                   int height) {
    // The returned reference is to triangles_, so its contents last only until the next Build.
    unsorted_.clear();
    triangles_.clear();
    batches_.clear();
    for (const auto& o : world.objects()) {
        if (o->IsDestroying() || !o->IsShown()) continue;
        for (const auto& c : o->components()) {
            auto* shape = dynamic_cast<const ShapeRenderer*>(c.get());
            if (shape && shape->enabled() && shape->visible && !shape->IsDestroying())
                AddShape(*shape, view, width, height);
        }
    }
    // Stable, so shapes at equal distance keep the world's order and do not swap between frames.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.plane != b.plane) return a.plane;
        return a.distance > b.distance;
    });
    for (const Batch& b : batches_) {
        const size_t start = triangles_.size();
        triangles_.insert(triangles_.end(), unsorted_.begin() + static_cast<std::ptrdiff_t>(b.first),
                          unsorted_.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
        // Sorts only the run just appended, so faces of different shapes never mix.
        std::stable_sort(triangles_.begin() + static_cast<std::ptrdiff_t>(start), triangles_.end(),
                         [](const StageTriangle& x, const StageTriangle& y) { return x.depth > y.depth; });
    }
    return triangles_;
}

} // namespace eng
