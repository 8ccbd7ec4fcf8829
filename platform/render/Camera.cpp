// SPDX-License-Identifier: MIT
#include "platform/render/Camera.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"

#include <cmath>

namespace eng {

// Converts points between the world, the eye's frame and the viewport, builds look-at rotations
// and picks the camera a world is seen through. Camera::View copies the transform and lens fields
// into a CameraView, which does the projection on its own, so a view kept by a caller does not
// follow later camera changes. ToView subtracts the position before undoing the rotation;
// ViewportToWorldPoint reverses both steps in the opposite order.
Vector3 CameraView::ToView(Vector3 world) const {
    return rotation.Inverse() * (world - position);
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = ToView(world);
    const float t = std::tan(fieldOfView * kDeg2Rad / 2);
    // Guards the division by depth below; z is still returned so the caller can tell the point is
    // not in front.
    if (v.z <= 1e-6f) return {0, 0, v.z};
    // At depth z the view reaches z * t up and down. With the default view the world origin is (0,
    // -1, 10) to the eye, t is 0.577, and y is 0.5 - 1 / 5.77 / 2 = 0.413.
    return {0.5f + v.x / (v.z * t * aspect) / 2, 0.5f + v.y / (v.z * t) / 2, v.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 vp) const {
    const float t = std::tan(fieldOfView * kDeg2Rad / 2);
    const Vector3 local{(vp.x * 2 - 1) * vp.z * t * aspect, (vp.y * 2 - 1) * vp.z * t, vp.z};
    return position + rotation * local;
}

Quaternion LookRotation(Vector3 direction, Vector3 up) {
    const Vector3 f = direction.Normalized();
    // A normalised vector has length 1, so 0.5 merely tells it from a direction too short to
    // normalise.
    if (f.Length() < 0.5f) return Quaternion::Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.Length() < 0.5f) r = Vector3::Cross(Vector3{0, 0, 1}, f).Normalized(); // looking straight up/down
    if (r.Length() < 0.5f) r = {1, 0, 0};
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    // The rotation matrix has columns r, u, f; convert it to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Each branch divides by four times the component it finds from the diagonal, chosen to be
    // well away from zero. A half turn about y has diagonal -1, 1, -1 and trace -1, so the m11
    // branch runs with s = 4 and gives (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Camera::aspect() const {
    if (const auto* app = world().Find<AppService>(); app && app->aspectOverride) return *app->aspectOverride;
    const auto* input = world().Find<InputService>();
    // Until there is a screen height to divide by, a portrait shape stands in.
    if (!input || input->screenHeight() <= 0) return 9.0f / 16.0f;
    return static_cast<float>(input->screenWidth()) / static_cast<float>(input->screenHeight());
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.aspect = aspect();
    return v;
}

void Camera::LookAt(Vector3 target, Vector3 up) {
    transform().SetRotation(LookRotation(target - transform().position(), up));
}

Camera* Camera::MainOf(const World& world) {
    Camera* any = nullptr;
    for (const auto& o : world.objects()) {
        if (o->IsDestroying() || !o->IsShown()) continue;
        for (const auto& c : o->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->enabled() || cam->IsDestroying()) continue;
            if (o->tag == "MainCamera") return cam;
            // Only remembered, because a tagged camera later in the list still wins.
            if (!any) any = cam;
        }
    }
    return any;
}

Camera* Camera::main() {
    return MainOf(World::Current());
}

} // namespace eng
