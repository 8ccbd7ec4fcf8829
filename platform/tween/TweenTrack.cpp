// SPDX-License-Identifier: MIT
#include "platform/tween/TweenTrack.h"

#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <cmath>

namespace eng {
namespace {

// Carries one tween from its start state to its end state on a SceneObject. Begin captures the
// start values, and Apply then writes the eased state for a progress p, so every kind except Value
// needs Begin first. SetFromNow prepares a tween that starts away from the present value and has
// to run before Begin reads the object. Vector kinds go through ReadVector and WriteVector, which
// treat anything but the two position kinds as local scale.
Vector3 ReadVector(TweenKind kind, const Transform& t) {
    switch (kind) {
    case TweenKind::Position:
        return t.position();
    case TweenKind::LocalPosition:
        return t.localPosition();
    default:
        return t.localScale();
    }
}

void WriteVector(TweenKind kind, Transform& t, Vector3 v) {
    switch (kind) {
    case TweenKind::Position:
        t.SetPosition(v);
        break;
    case TweenKind::LocalPosition:
        t.SetLocalPosition(v);
        break;
    default:
        t.SetLocalScale(v);
        break;
    }
}

// Walks the object first, then its children depth first, and records each alpha as it is now.
// Later fading starts from these recorded values, not from the current ones.
void CollectGraphics(SceneObject& object, std::vector<TweenTrack::Faded>& out) {
    for (auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroying())
            out.push_back({g, g->alpha()});
    for (Transform* child : object.transform().children())
        CollectGraphics(child->sceneObject(), out);
}

// The shortest turn taking `from` to `to`, as an axis in from's frame and an angle in degrees.
void ShortestTurn(Quaternion from, Quaternion to, Vector3& axis, float& degrees) {
    Quaternion d = (from.Inverse() * to).Normalized();
    // A quaternion and its negative are the same rotation, and a negative w means a turn of more
    // than 180 degrees. Flipping it turns 270 degrees one way into 90 the other way.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Without a measurable turn the division below would have no usable length, so any unit axis
    // serves with an angle of 0.
    if (s < 1e-7f) {
        axis = {1, 0, 0};
        degrees = 0;
        return;
    }
    axis = Vector3{d.x, d.y, d.z} / s;
    degrees = 2 * Atan2(s, d.w) * kRad2Deg;
}

} // namespace

// Swaps target and present value on the chosen axes: with x at 10 and a given x of 3, the object
// jumps to 3 and the target becomes 10.
void TweenTrack::SetFromNow(SceneObject& object) {
    Transform& t = object.transform();
    Vector3 now = ReadVector(kind, t);
    Vector3 shown = now;
    for (int a = 0; a < 3; ++a)
        if (axes & (1 << a)) {
            SetAxis(shown, a, AxisOf(to, a));
            SetAxis(to, a, AxisOf(now, a));
        }
    WriteVector(kind, t, shown);
}

void TweenTrack::Begin(SceneObject& object, const TweenTrack* earlierPunch) {
    Transform& t = object.transform();
    switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Scale:
        if (moveBy) {
            // Until here `to` holds the offset; it now becomes the world target. Running this
            // twice would add the offset twice.
            from = t.position();
            Vector3 offset = args.space == Space::Self ? t.rotation() * to : to;
            to = from + offset;
            axes = 0;
            // The axes are worked out again after the offset is rotated: a move along the own X
            // axis of an object turned 45 degrees about Z needs both X and Y. World axes with no
            // offset stay free for other changes.
            for (int a = 0; a < 3; ++a)
                if (AxisOf(offset, a) != 0) axes = static_cast<uint8_t>(axes | (1 << a));
        } else {
            from = ReadVector(kind, t);
        }
        break;
    case TweenKind::Punch:
        from = t.localScale();
        // The present scale may be in mid-shake. With a rest scale of 1 and a shown scale of 1.2,
        // this takes 1, so the new punch does not settle at 1.2.
        if (earlierPunch)
            for (int a = 0; a < 3; ++a)
                if (earlierPunch->axes & (1 << a)) SetAxis(from, a, AxisOf(earlierPunch->from, a));
        break;
    case TweenKind::Rotation: {
        startRotation = args.islocal ? t.localRotation() : t.rotation();
        Vector3 e = startRotation.EulerAngles();
        if (args.x) e.x = *args.x;
        if (args.y) e.y = *args.y;
        if (args.z) e.z = *args.z;
        endRotation = Quaternion::Euler(e);
        ShortestTurn(startRotation, endRotation, turnAxis, turnDegrees);
        break;
    }
    case TweenKind::Spin:
        startRotation = args.space == Space::Self ? t.localRotation() : t.rotation();
        break;
    case TweenKind::Fade:
        CollectGraphics(object, faded);
        break;
    case TweenKind::Value:
        break;
    }
}

void TweenTrack::Apply(SceneObject& object, float p) {
    Transform& t = object.transform();
    const EaseType ease = args.easetype;
    switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Scale: {
        // Read again on every call, so axes outside the mask are written back with their present
        // value.
        Vector3 v = ReadVector(kind, t);
        for (int a = 0; a < 3; ++a)
            if (axes & (1 << a)) SetAxis(v, a, Ease(ease, AxisOf(from, a), AxisOf(to, a), p));
        WriteVector(kind, t, v);
        break;
    }
    case TweenKind::Punch: {
        Vector3 v = t.localScale();
        // Punch eases from 0 and gives exactly 0 at both ends, so the last step restores the rest
        // scale exactly.
        for (int a = 0; a < 3; ++a)
            if (axes & (1 << a)) SetAxis(v, a, AxisOf(from, a) + Ease(EaseType::Punch, 0, AxisOf(to, a), p));
        t.SetLocalScale(v);
        break;
    }
    case TweenKind::Rotation: {
        // The last step uses the stored end rotation, free of rounding from the axis and angle.
        // Before that, an overshooting curve turns past the end.
        Quaternion q =
            p >= 1 ? endRotation
                   : startRotation * Quaternion::AngleAxis(turnDegrees * Ease(ease, 0, 1, p), turnAxis);
        if (args.islocal)
            t.SetLocalRotation(q);
        else
            t.SetRotation(q);
        break;
    }
    case TweenKind::Spin: {
        // The angle itself is eased, so a turn of 360 really goes round instead of collapsing to no turn.
        Quaternion turn = Quaternion::Euler(spinDegrees * Ease(ease, 0, 1, p));
        // The order of the product picks the axes: the turn on the right acts about the object's
        // own axes, on the left about the world's.
        if (args.space == Space::Self)
            t.SetLocalRotation(startRotation * turn);
        else
            t.SetRotation(turn * startRotation);
        break;
    }
    case TweenKind::Fade:
        for (auto& f : faded)
            if (Graphic* g = f.graphic.Get(); g && !g->IsDestroying())
                g->SetAlpha(Ease(ease, f.from, alpha, p));
        break;
    case TweenKind::Value:
        onupdate(Ease(ease, valueFrom, valueTo, p));
        break;
    }
}

} // namespace eng
