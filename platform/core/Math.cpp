// SPDX-License-Identifier: MIT
#include "platform/core/Math.h"

#include "platform/core/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

// Holds the JSON forms of the vector and colour types and the rotation arithmetic of Quaternion.
// Euler builds a rotation from three AngleAxis turns, and EulerAngles takes it apart again through
// the entries of the matching matrix. Both that and rotating a vector expect a unit quaternion,
// which Normalized restores.
void to_json(nlohmann::json& j, const Vector3& v) {
    j = {v.x, v.y, v.z};
}
void to_json(nlohmann::json& j, const Vector2& v) {
    j = {v.x, v.y};
}
bool ReadJson(const nlohmann::json& j, Vector2& v) {
    // The size is tested before the items are indexed; on any refusal `v` keeps its value.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    const double x = j[0].get<double>(), y = j[1].get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Tested as doubles, before narrowing: 1e39 is finite here but beyond float.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMax || std::fabs(y) > kMax) return false;
    v = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}
void to_json(nlohmann::json& j, const Color& c) {
    j = {c.r, c.g, c.b, c.a};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float s = Sin(half);
    return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

// The product turns by `b` first, then by `a`, so the order of factors matters.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    // Expands q * v * inverse(q) into two cross products, which is equal only for unit q.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by, so no direction can be recovered.
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::Euler(Vector3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

namespace {
float Wrap360(float deg) {
    // A tiny negative angle such as -1e-6 plus 360 rounds to 360 itself, which the next line folds
    // to 0.
    float r = Mathf::Repeat(deg, 360.0f);
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m12 = 2 * (y * z - w * x);
    // Rounding can push the entry just past 1, where Asin has no result.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Fails when x is within about 0.26 degrees of 90 or -90.
    if (std::abs(sx) < 0.99999f) {
        ex = Asin(sx);
        ey = Atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = Atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        // Gimbal lock: z folds into y.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        ey = Atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * Acos(std::min(d, 1.0f)) * kRad2Deg;
}

} // namespace eng
