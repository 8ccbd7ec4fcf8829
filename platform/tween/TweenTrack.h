// SPDX-License-Identifier: MIT
// Internal to the tween module: the state of one running tween and how it writes its property.
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Graphic;

enum class TweenKind : uint8_t {
    Position,      // world position, per axis
    LocalPosition, // local position, per axis
    Scale,         // local scale, per axis
    Punch,         // local scale shaken about its rest value
    Rotation,      // RotateTo, world or local
    Spin,          // RotateBy
    Fade,          // alpha of the Graphics below the target
    Value,         // a float handed to a callback
};

struct TweenTrack {
    TweenKind kind = TweenKind::Value;
    TweenArgs args;

    // Per-axis kinds: which axes (bit 0 = x), start and end per axis. For Punch `to` is the amount.
    uint8_t axes = 0;
    Vector3 from, to;
    bool moveBy = false; // Position: `to` is an offset, turned into an end point at the start

    // Rotation: start, end and the shortest turn between them. Spin: the turn in Euler degrees.
    Quaternion startRotation, endRotation;
    Vector3 turnAxis{1, 0, 0};
    float turnDegrees = 0;
    Vector3 spinDegrees;

    struct Faded {
        Ref<Graphic> graphic;
        float from;
    };
    std::vector<Faded> faded;
    float alpha = 0;

    float valueFrom = 0, valueTo = 0;
    std::function<void(float)> onupdate;

    // Run state, kept by the service.
    TweenId id;
    ObjectId target;
    uint64_t madeInFrame = 0;
    double elapsed = 0; // seconds on the tween's clock since it was made, delay included
    bool begun = false;
    bool stopped = false; // finished, stopped or orphaned: goes at the end of the step

    // From tweens, when made: the per-axis values in `to` are written to the object at once and the
    // object's values before that become the end. Like any tween it starts from what the object shows
    // when its delay ends.
    void SetFromNow(SceneObject& object);
    // Reads the start values from the object as the delay ends. `earlierPunch` is the first punch of the
    // same object still running, whose rest scale this one shakes about.
    void Begin(SceneObject& object, const TweenTrack* earlierPunch);
    // Writes the value at progress p in [0, 1]; p = 1 writes the end value exactly.
    void Apply(SceneObject& object, float p);
};

// Axis access for the per-axis kinds: 0 = x, 1 = y, 2 = z.
inline float AxisOf(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
inline void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

} // namespace eng
