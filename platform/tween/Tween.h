// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class SceneObject;
struct TweenTrack;

// Names one started tween; null when nothing was started.
struct TweenId {
    uint64_t value = 0;
    bool IsNull() const { return value == 0; }
    friend bool operator==(TweenId a, TweenId b) = default;
};

// The named parameters of a tween, written as designated initialisers in declaration order:
//   Tween::MoveTo(deadobj, {.y = -5, .time = 0.2, .easetype = EaseType::Linear});
// x, y, z: the target per axis (MoveTo, RotateTo in Euler degrees, ScaleTo), the start per axis (MoveFrom,
// ScaleFrom) or the amount per axis (MoveBy, RotateBy in degrees, PunchScale). Axes left empty are not
// touched: each frame they keep whatever value the object has then.
// Every member has an initialiser, so leaving some out of a designated initialiser draws no warning.
struct TweenArgs {
    std::optional<float> x{}, y{}, z{};
    float time = 1;                            // seconds from start to end, on the tween's clock
    float delay = 0;                           // seconds before it starts, on the same clock
    EaseType easetype = EaseType::EaseOutExpo; // ignored by PunchScale, which has its own curve
    bool islocal = false;         // MoveTo/MoveFrom/RotateTo: values relative to the parent instead of world
    Space space = Space::Self;    // MoveBy/RotateBy: along the object's own axes, or the world's
    bool ignoretimescale = false; // run on unscaled time, so it keeps going while the game is paused
    // Runs once, on the frame the tween ends, after its final value is applied. It may start tweens,
    // stop them and destroy objects. It does not run for a stopped tween or one whose object was destroyed.
    std::function<void()> oncomplete{};
};

// Runs the tweens of one World at FrameStage::Tweens. Costs nothing per frame while no tween runs.
//
// Timing: a tween started during frame N first advances in frame N + 1, so one of time T started before a
// frame lands exactly on its end value after T seconds of frames. Its delay and its time both count on
// scaled time (it stands still at time scale 0) unless ignoretimescale is set.
// Start values of To and By tweens are read when the delay ends; From tweens set their start value at
// once and head for the value the object had when the tween was made.
// Tweens keep running while their object is hidden. Several tweens may drive the same property: they all
// run, in the order they were started, so the one started last wins each frame while it runs (an older,
// longer one takes over again when it ends). Stop the object's tweens first to replace them. The exception is
// PunchScale: a punch started during another punch of the same object shakes about the first one's rest
// scale, so repeated punches never leave the object resized. A tween whose object is destroyed (or asked to
// be) is dropped without calling anything.
class TweenService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Tweens, 10};
    explicit TweenService(World& world);
    ~TweenService() override;

    // Takes a track made by the Tween facade; returns its id.
    TweenId Add(SceneObject& target, TweenTrack track);
    // Stopped tweens leave their object as it is and do not call oncomplete.
    void Stop(const SceneObject& target);
    void Stop(TweenId id);
    // Tweens of the object still running or waiting out their delay.
    int Count(const SceneObject& target) const;
    bool IsRunning(TweenId id) const;
    size_t RunningCount() const;

    void OnStage(World& world, FrameStage stage) override;

private:
    void Step(World& world);
    void DropStopped();

    World& world_;
    // In start order, held by value and walked in order each frame. Tracks started during the step wait
    // in incoming_ so that the one being run does not move.
    std::vector<TweenTrack> tracks_;
    std::vector<TweenTrack> incoming_;
    uint64_t nextId_ = 1;
    bool stepping_ = false;
};

// The tween library as game code calls it, on the current World. Every operation returns the new tween's
// id, or a null id (with a logged warning) when the target is missing.
class Tween {
public:
    // Position to x/y/z, world or (islocal) local.
    static TweenId MoveTo(SceneObject* target, TweenArgs args);
    // Puts the given axes at x/y/z now and moves them back to where they were.
    static TweenId MoveFrom(SceneObject* target, TweenArgs args);
    // Moves by x/y/z units: along the object's own axes (Space::Self, as they stand at the start) or the
    // world's.
    static TweenId MoveBy(SceneObject* target, TweenArgs args);
    // Rotation to the Euler angles x/y/z (degrees; empty axes keep their start angle), world or local, the
    // shortest way round.
    static TweenId RotateTo(SceneObject* target, TweenArgs args);
    // Turns by x/y/z degrees, the full amount (360 is one whole turn): about its own axes (Space::Self,
    // relative to the parent) or the world's. Ends exactly at start rotation * Euler(x, y, z).
    static TweenId RotateBy(SceneObject* target, TweenArgs args);
    // Local scale to x/y/z.
    static TweenId ScaleTo(SceneObject* target, TweenArgs args);
    // Sets the given axes of the local scale to x/y/z now and grows (or shrinks) them back.
    static TweenId ScaleFrom(SceneObject* target, TweenArgs args);
    // Shakes the local scale by x/y/z and returns it exactly to its rest scale at the end (time 1 s unless
    // given).
    static TweenId PunchScale(SceneObject* target, TweenArgs args);
    // Alpha of every Graphic on the object and below it (shown or not, as found when the fade starts),
    // each from its own alpha to `alpha`.
    static TweenId FadeTo(SceneObject* target, float alpha, TweenArgs args = {});
    // Calls onupdate with the eased value from `from` to `to` every frame, `to` exactly on the last one.
    // The target only bounds its life: it stops when the target is destroyed.
    static TweenId ValueTo(SceneObject* target, float from, float to, std::function<void(float)> onupdate,
                           TweenArgs args = {});

    // Stops every tween of that object (not of its children). A null object does nothing.
    static void Stop(SceneObject* target);
    static void Stop(TweenId id);
    static int Count(SceneObject* target);
    static bool IsRunning(TweenId id);
};

} // namespace eng
