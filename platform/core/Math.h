// SPDX-License-Identifier: MIT
#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json_fwd.hpp>

namespace eng {

// Small value types for vectors, rotations and colours, with the scalar helpers and JSON
// conversions that go with them. Operators take their operands by value and return new results;
// only += and -= on Vector3 change their left side. Angles are in degrees at the interface, and
// the constants here convert them to and from the radians that the standard maths functions use.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    // Exact comparison of the floats, with no tolerance: results that differ only by rounding are
    // unequal.
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        // A vector with almost no length has no usable direction, so it yields zero instead of
        // dividing by nearly nothing. Callers may therefore get a result whose length is 0, not 1.
        float l = Length();
        return l > 1e-12f ? *this / l : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the operands flips the sign: (1,0,0) with (0,1,0) gives (0,0,1).
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped, so values outside 0 to 1 extrapolate: from x = 0 to x = 10, t = 1.5 gives
    // 15.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion. Euler angles follow the game's convention: degrees, applied about z, then x, then y.
struct Quaternion {
    // The default is the identity rotation, and w comes last in brace initialisation.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    // Each angle in [0, 360).
    Vector3 EulerAngles() const;
    // Negating the vector part gives the inverse only at unit length; normalise first if the
    // quaternion may have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    // Compares components, so q and -q are unequal although they rotate alike; Angle treats them
    // as the same.
    friend bool operator==(Quaternion a, Quaternion b) = default;
    static float Angle(Quaternion a, Quaternion b); // degrees between two rotations
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

namespace Mathf {
// NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps upwards: Repeat(-90, 360) is
    // -90 + 360 = 270. length must not be zero.
    return t - std::floor(t / length) * length;
}
} // namespace Mathf

// value + amount, held at the ends of the int range instead of wrapping past them: the one way a stored
// counter or balance grows (a level, a session count, coins; a stored 2147483647 plus 1 stays 2147483647).
constexpr int SaturatingAdd(int value, long long amount) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Past twice the range the result is an end either way; clamping first keeps the sum from overflowing.
    const long long step = amount < 2 * lo ? 2 * lo : (amount > 2 * hi ? 2 * hi : amount);
    const long long sum = value + step;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// Inspected as lists: [x, y, z], [x, y], [r, g, b, a].
void to_json(nlohmann::json& j, const Vector3& v);
void to_json(nlohmann::json& j, const Vector2& v);
// [x, y] of finite numbers, the form a vector inspects as.
bool ReadJson(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Color& c);

} // namespace eng
