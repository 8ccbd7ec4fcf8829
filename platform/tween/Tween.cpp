// SPDX-License-Identifier: MIT
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenTrack.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace eng {
namespace {

// Frame times are floats summed into a double; this much either side of a delay's or a tween's end
// counts as on it, so a tween of 0.75 s ends on frame 45 at 60 fps however the sums round.
constexpr double kArrivalSlack = 1e-5;

TweenService& Tweens() {
    return World::Current().Get<TweenService>();
}

// The times are checked before the target, so a negative or NaN time is caught even when the
// target is missing. A time of 0 is allowed. On false the callers return a default TweenId.
bool Usable(const char* op, const SceneObject* target, const TweenArgs& args) {
    JJ_ASSERT(args.time >= 0 && args.delay >= 0, "tween time and delay are seconds and cannot be negative");
    if (target) return true;
    Log::Warning(std::string("Tween.") + op + ": the target object is missing; nothing is tweened");
    return false;
}

// Packs the given axes into a mask, x = 1, y = 2, z = 4, so x and z together give 5. An axis left
// out gets 0 in to, and only the mask tells it from a real 0. args is moved last because the lines
// before still read it.
TweenTrack AxisTrack(TweenKind kind, TweenArgs args) {
    TweenTrack t;
    t.kind = kind;
    t.axes = static_cast<uint8_t>((args.x ? 1 : 0) | (args.y ? 2 : 0) | (args.z ? 4 : 0));
    t.to = {args.x.value_or(0), args.y.value_or(0), args.z.value_or(0)};
    t.args = std::move(args);
    return t;
}

void CheckNoAxes(const TweenArgs& args) {
    JJ_ASSERT(!args.x && !args.y && !args.z,
              "FadeTo and ValueTo take their values as arguments; x, y and z are for move, rotate and scale");
}

} // namespace

// ---------------------------------------------------------------- service

TweenService::TweenService(World& world) : world_(world) {}
TweenService::~TweenService() = default;

// Keeps the target's id, not its address, so a track may outlive its object. During a step the
// track goes to incoming_, because growing tracks_ could move the track whose callback is running.
TweenId TweenService::Add(SceneObject& target, TweenTrack track) {
    track.id = TweenId{nextId_++};
    track.target = target.Id();
    track.madeInFrame = world_.clock().frameCount();
    TweenId id = track.id;
    (stepping_ ? incoming_ : tracks_).push_back(std::move(track));
    return id;
}

// Only marks tracks while a step runs, since erasing would shift the list under the loop in Step;
// OnStage removes them afterwards. No oncomplete is called for them.
void TweenService::Stop(const SceneObject& target) {
    for (auto* list : {&tracks_, &incoming_})
        for (auto& t : *list)
            if (t.target == target.Id()) t.stopped = true;
    if (!stepping_) DropStopped();
}

void TweenService::Stop(TweenId id) {
    for (auto* list : {&tracks_, &incoming_})
        for (auto& t : *list)
            if (t.id == id) t.stopped = true;
    if (!stepping_) DropStopped();
}

// Tweens still in their delay or waiting in incoming_ count too. A finishing tween is already
// marked stopped when its oncomplete runs, so it is not counted there.
int TweenService::Count(const SceneObject& target) const {
    auto mine = [&](const TweenTrack& t) { return !t.stopped && t.target == target.Id(); };
    return static_cast<int>(std::count_if(tracks_.begin(), tracks_.end(), mine) +
                            std::count_if(incoming_.begin(), incoming_.end(), mine));
}

bool TweenService::IsRunning(TweenId id) const {
    auto running = [&](const TweenTrack& t) { return !t.stopped && t.id == id; };
    return !id.IsNull() && (std::any_of(tracks_.begin(), tracks_.end(), running) ||
                            std::any_of(incoming_.begin(), incoming_.end(), running));
}

size_t TweenService::RunningCount() const {
    auto running = [](const TweenTrack& t) { return !t.stopped; };
    return static_cast<size_t>(std::count_if(tracks_.begin(), tracks_.end(), running) +
                               std::count_if(incoming_.begin(), incoming_.end(), running));
}

void TweenService::OnStage(World& world, FrameStage stage) {
    // Leaving early on an empty tracks_ strands nothing: incoming_ is filled only during a step
    // and emptied right after it.
    if (stage != FrameStage::Tweens || tracks_.empty()) return;
    JJ_ASSERT(!stepping_, "the tween step does not nest; do not run a frame from a tween callback");
    stepping_ = true;
    Step(world);
    stepping_ = false;
    // Merged before DropStopped, which looks only at tracks_, so a tween both added and stopped by
    // callbacks in this step is removed as well.
    std::move(incoming_.begin(), incoming_.end(), std::back_inserter(tracks_));
    incoming_.clear();
    DropStopped();
}

void TweenService::Step(World& world) {
    const Clock& clock = world.clock();
    const uint64_t frame = clock.frameCount();
    // Callbacks may add tracks (they go to incoming_ and wait for the next frame) or stop any; nothing is
    // erased until the step is over, so the track being run stays where it is.
    const size_t count = tracks_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenTrack* t = &tracks_[i];
        // A tween made earlier in this frame waits for the next one, so time that passed before it
        // existed is not counted.
        if (t->stopped || t->madeInFrame == frame) continue;
        // Looked up anew each frame, because the object may have gone since the last one. Its
        // tween then ends without an oncomplete.
        auto* object = static_cast<SceneObject*>(Object::Lookup(t->target));
        if (!object || object->IsDestroying()) {
            t->stopped = true;
            continue;
        }
        // elapsed covers the delay as well as the tween, and both follow the same choice of scaled
        // or unscaled time.
        t->elapsed += t->args.ignoretimescale ? clock.unscaledDeltaTime() : clock.deltaTime();
        if (t->elapsed + kArrivalSlack < t->args.delay) continue;
        // Begin runs once, in the first frame at or past the delay, not when the tween is added.
        if (!t->begun) {
            const TweenTrack* earlierPunch = nullptr;
            // Finds the first punch before this one in the list that has begun on the same object
            // and still runs, and hands it to Begin; null when there is none.
            if (t->kind == TweenKind::Punch)
                for (size_t k = 0; k < i && !earlierPunch; ++k) {
                    const TweenTrack* o = &tracks_[k];
                    if (!o->stopped && o->begun && o->kind == TweenKind::Punch && o->target == t->target)
                        earlierPunch = o;
                }
            t->Begin(*object, earlierPunch);
            t->begun = true;
        }
        // Time past the delay carries over: a delay of 0.5 s and 0.52 s elapsed give 0.02 s of
        // tween. The slack above can let this be slightly negative, which the next line turns into
        // 0.
        double active = t->elapsed - t->args.delay;
        if (active < kArrivalSlack) active = 0; // the frame the delay ends shows the start value exactly
        // With a time of 0 this is true at once, so the division below never runs with a zero
        // divisor. The last frame passes exactly 1, whatever the sums came to.
        const bool done = active + kArrivalSlack >= t->args.time;
        t->Apply(*object, done ? 1.0f : static_cast<float>(active / t->args.time));
        if (!done || t->stopped) continue; // an onupdate may have stopped it
        // Set before the callback, so code in oncomplete already sees this tween as not running.
        t->stopped = true;
        if (t->args.oncomplete) {
            // Moved to a local, so the callback and what it captured are released when this block
            // ends, not when the track is dropped.
            auto oncomplete = std::move(t->args.oncomplete);
            oncomplete();
        }
    }
}

// Must not run during a step, because erasing shifts the tracks that the loop in Step reaches by
// index.
void TweenService::DropStopped() {
    std::erase_if(tracks_, [](const TweenTrack& t) { return t.stopped; });
}

// ---------------------------------------------------------------- facade

TweenId Tween::MoveTo(SceneObject* target, TweenArgs args) {
    if (!Usable("MoveTo", target, args)) return {};
    // Read before args is moved into the track on the next line.
    TweenKind kind = args.islocal ? TweenKind::LocalPosition : TweenKind::Position;
    return Tweens().Add(*target, AxisTrack(kind, std::move(args)));
}

TweenId Tween::MoveFrom(SceneObject* target, TweenArgs args) {
    if (!Usable("MoveFrom", target, args)) return {};
    TweenKind kind = args.islocal ? TweenKind::LocalPosition : TweenKind::Position;
    auto t = AxisTrack(kind, std::move(args));
    // Runs at the call itself, before any delay, unlike Begin, which waits for the delay to end.
    t.SetFromNow(*target);
    return Tweens().Add(*target, std::move(t));
}

TweenId Tween::MoveBy(SceneObject* target, TweenArgs args) {
    if (!Usable("MoveBy", target, args)) return {};
    // The kind is Position whatever islocal says; the axes hold the caller's offsets, marked as
    // such by moveBy.
    auto t = AxisTrack(TweenKind::Position, std::move(args));
    t.moveBy = true;
    return Tweens().Add(*target, std::move(t));
}

TweenId Tween::RotateTo(SceneObject* target, TweenArgs args) {
    if (!Usable("RotateTo", target, args)) return {};
    TweenTrack t;
    t.kind = TweenKind::Rotation;
    // The axes stay optional inside args; axes and to are not filled in for this kind.
    t.args = std::move(args);
    return Tweens().Add(*target, std::move(t));
}

TweenId Tween::RotateBy(SceneObject* target, TweenArgs args) {
    if (!Usable("RotateBy", target, args)) return {};
    TweenTrack t;
    t.kind = TweenKind::Spin;
    // An axis left out turns by 0 degrees.
    t.spinDegrees = {args.x.value_or(0), args.y.value_or(0), args.z.value_or(0)};
    t.args = std::move(args);
    return Tweens().Add(*target, std::move(t));
}

TweenId Tween::ScaleTo(SceneObject* target, TweenArgs args) {
    if (!Usable("ScaleTo", target, args)) return {};
    return Tweens().Add(*target, AxisTrack(TweenKind::Scale, std::move(args)));
}

TweenId Tween::ScaleFrom(SceneObject* target, TweenArgs args) {
    if (!Usable("ScaleFrom", target, args)) return {};
    auto t = AxisTrack(TweenKind::Scale, std::move(args));
    t.SetFromNow(*target);
    return Tweens().Add(*target, std::move(t));
}

TweenId Tween::PunchScale(SceneObject* target, TweenArgs args) {
    if (!Usable("PunchScale", target, args)) return {};
    return Tweens().Add(*target, AxisTrack(TweenKind::Punch, std::move(args)));
}

TweenId Tween::FadeTo(SceneObject* target, float alpha, TweenArgs args) {
    CheckNoAxes(args);
    if (!Usable("FadeTo", target, args)) return {};
    TweenTrack t;
    t.kind = TweenKind::Fade;
    t.alpha = alpha;
    t.args = std::move(args);
    return Tweens().Add(*target, std::move(t));
}

// The target is required even though only the callback gets the value: it ties the tween to an
// object, and once that object is gone neither callback is called again.
TweenId Tween::ValueTo(SceneObject* target, float from, float to, std::function<void(float)> onupdate,
                       TweenArgs args) {
    CheckNoAxes(args);
    JJ_ASSERT(onupdate != nullptr, "ValueTo needs an onupdate callback to hand its value to");
    if (!Usable("ValueTo", target, args)) return {};
    TweenTrack t;
    t.kind = TweenKind::Value;
    t.valueFrom = from;
    t.valueTo = to;
    t.onupdate = std::move(onupdate);
    t.args = std::move(args);
    return Tweens().Add(*target, std::move(t));
}

void Tween::Stop(SceneObject* target) {
    if (!target) return;
    // Finding no service means there is nothing to stop, so the call does nothing.
    if (auto* s = World::Current().Find<TweenService>()) s->Stop(*target);
}

void Tween::Stop(TweenId id) {
    if (auto* s = World::Current().Find<TweenService>()) s->Stop(id);
}

int Tween::Count(SceneObject* target) {
    if (!target) return 0;
    auto* s = World::Current().Find<TweenService>();
    return s ? s->Count(*target) : 0;
}

// False for a finished, stopped or default id, and when there is no service.
bool Tween::IsRunning(TweenId id) {
    auto* s = World::Current().Find<TweenService>();
    return s && s->IsRunning(id);
}

} // namespace eng
