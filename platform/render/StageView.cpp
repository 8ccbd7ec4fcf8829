// SPDX-License-Identifier: MIT
#include "platform/render/StageView.h"

#include "platform/core/World.h"
#include "platform/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

Vector3 DivideSafe(Vector3 a, Vector3 s) {
    auto d = [](float v, float by) { return std::abs(by) > 1e-9f ? v / by : 0.0f; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

// Cuts a polygon in the eye's frame at z = near, keeping the part in front.
int ClipNear(const Vector3* in, int n, float near, Vector3* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3& a = in[i];
        const Vector3& b = in[(i + 1) % n];
        const bool aIn = a.z >= near, bIn = b.z >= near;
        if (aIn) out[m++] = a;
        if (aIn != bIn) out[m++] = Vector3::Lerp(a, b, (near - a.z) / (b.z - a.z));
    }
    return m;
}

} // namespace

CameraView StageView::ViewFor(const World& world, int width, int height) {
    CameraView view;
    if (const Camera* cam = Camera::MainOf(world)) view = cam->View();
    view.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    return view;
}

void StageView::AddShape(const ShapeRenderer& shape, const CameraView& view, int width, int height) {
    BuildShapeMesh(shape.shape, shape.size, shape.offset, mesh_);
    if (mesh_.triangles.empty()) return;
    const Transform& t = shape.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return;

    const float tanHalf = std::tan(view.fieldOfView * kDeg2Rad / 2);
    const float sx = static_cast<float>(width) / 2, sy = static_cast<float>(height) / 2;
    const float near = std::max(view.nearClipPlane, 1e-4f);
    const Color base = shape.color;

    Batch batch;
    batch.first = unsorted_.size();
    batch.plane = mesh_.twoSided;
    batch.distance = Vector3::Distance(position + rotation * Vector3::Scale(scale, shape.offset), view.position);

    for (const MeshTriangle& tri : mesh_.triangles) {
        const Vector3 w[3] = {position + rotation * Vector3::Scale(scale, tri.a),
                              position + rotation * Vector3::Scale(scale, tri.b),
                              position + rotation * Vector3::Scale(scale, tri.c)};
        Vector3 n = Vector3::Cross(w[1] - w[0], w[2] - w[0]).Normalized();
        if (Vector3::Dot(n, rotation * DivideSafe(tri.normal, scale)) < 0) n = -n; // a mirroring scale
        const Vector3 centroid = (w[0] + w[1] + w[2]) / 3;
        if (Vector3::Dot(n, view.position - centroid) <= 0) {
            if (!mesh_.twoSided) continue;
            n = -n;
        }
        Vector3 v[3] = {view.ToView(w[0]), view.ToView(w[1]), view.ToView(w[2])};
        if (v[0].z > view.farClipPlane && v[1].z > view.farClipPlane && v[2].z > view.farClipPlane) continue;
        Vector3 clipped[4];
        const int count = ClipNear(v, 3, near, clipped);
        if (count < 3) continue;

        const float light = light.ambient + (1 - light.ambient) * std::max(0.0f, Vector3::Dot(n, light.towardsLight));
        const Color shaded{std::min(1.0f, base.r * light), std::min(1.0f, base.g * light),
                           std::min(1.0f, base.b * light), base.a};
        Vector2 p[4];
        for (int i = 0; i < count; ++i)
            p[i] = {sx + clipped[i].x / (clipped[i].z * tanHalf * view.aspect) * sx,
                    sy - clipped[i].y / (clipped[i].z * tanHalf) * sy};
        const float depth = (v[0].z + v[1].z + v[2].z) / 3;
        for (int i = 1; i + 1 < count; ++i) unsorted_.push_back({{p[0], p[i], p[i + 1]}, shaded, depth});
    }
    batch.count = unsorted_.size() - batch.first;
    if (batch.count) batches_.push_back(batch);
}

const std::vector<StageTriangle>& StageView::Build(const World& world, const CameraView& view, int width,
                                                   int height) {
    unsorted_.clear();
    triangles_.clear();
    batches_.clear();
    for (const auto& o : world.objects()) {
        if (o->IsDestroying() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* shape = dynamic_cast<const ShapeRenderer*>(c.get());
            if (shape && shape->enabled() && shape->visible && !shape->IsDestroying())
                AddShape(*shape, view, width, height);
        }
    }
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.plane != b.plane) return a.plane;
        return a.distance > b.distance;
    });
    for (const Batch& b : batches_) {
        const size_t start = triangles_.size();
        triangles_.insert(triangles_.end(), unsorted_.begin() + static_cast<std::ptrdiff_t>(b.first),
                          unsorted_.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
        std::stable_sort(triangles_.begin() + static_cast<std::ptrdiff_t>(start), triangles_.end(),
                         [](const StageTriangle& x, const StageTriangle& y) { return x.depth > y.depth; });
    }
    return triangles_;
}

} // namespace eng
