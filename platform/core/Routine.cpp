// SPDX-License-Identifier: MIT
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace eng {
namespace {
// Drives coroutines through waits that span frames. Each wait type's await_suspend records in the
// shared RoutineState which coroutine to resume and what it waits for; RoutineRunner later reads
// that record to decide when to resume it. Start runs a routine to its first wait, Step handles
// frame and condition waits, and StepEndOfFrame handles the end-of-frame ones. Stopping or
// finishing only sets flags, and Sweep then erases the flagged entries once no routine is running.
void Suspend(Routine::Handle h, WaitKind kind, double until = 0, std::function<bool()> condition = {}) {
    RoutineState* s = h.promise().state;
    JJ_ASSERT(s, "A routine awaited before it was started: start it with RunRoutine or co_await it.");
    World& w = World::Current();
    s->leaf = h;
    s->kind = kind;
    s->until = until;
    s->condition = std::move(condition);
    s->suspendFrame = w.clock().frameCount();
}
} // namespace

co::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // An awaited routine hands control straight back to its awaiter. Its error stays in the
    // promise, where Awaiter::await_resume rethrows it, and the shared state is not marked
    // finished because the outer routine is still going.
    if (p.continuation) return p.continuation;
    if (p.state) {
        p.state->finished = true;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Unhandled error in a routine: ") + e.what());
            } catch (...) {
                Log::Error("Unhandled error in a routine.");
            }
        }
    }
    // Control returns to whoever called resume(). The coroutine frame stays suspended at its end
    // until Sweep destroys it.
    return co::noop_coroutine();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::NextFrame);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The deadline is absolute: awaiting 2 seconds at time 10.5 stores 12.5, which Ready compares
    // with the clock.
    Suspend(h, WaitKind::ScaledSeconds, World::Current().clock().time() + seconds);
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Condition, 0, condition);
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

void RoutineRunner::Start(Routine routine, Component* owner) {
    if (!routine.IsValid()) return;
    auto state = std::make_unique<RoutineState>();
    state->owner = owner;
    // Remembered apart from the reference, so that a routine whose owner has died can be told from
    // one started without an owner.
    state->hasOwner = owner != nullptr;
    state->leaf = routine.handle();
    routine.handle().promise().state = state.get();
    entries_.push_back({std::move(state), std::move(routine)});
    // Runs to its first wait at once. The entry may move while it runs, so resume through a copy.
    RoutineState* s = entries_.back().state.get();
    // A routine may start or stop others while it runs. The raised depth makes their nested Sweep
    // calls return early, so no entry is erased under a running routine.
    ++depth_;
    s->leaf.resume();
    --depth_;
    Sweep();
}

void RoutineRunner::StopOwnedBy(const Component& owner) {
    if (entries_.empty()) return;
    for (auto& e : entries_)
        if (e.state->hasOwner && e.state->owner.Get() == &owner) e.state->stopRequested = true;
    Sweep();
}

void RoutineRunner::StopAll() {
    for (auto& e : entries_)
        e.state->stopRequested = true;
    depth_ = 0;
    Sweep();
}

size_t RoutineRunner::Running() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.state->finished && !e.state->stopRequested;
    }));
}

bool RoutineRunner::Ready(const RoutineState& s) const {
    const Clock& c = world_.clock();
    // A wait begun in frame 10 can end in frame 11 at the earliest, even if its condition already
    // holds.
    if (c.frameCount() <= s.suspendFrame) return false;
    switch (s.kind) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        return Clock::Reached(c.time(), s.until);
    case WaitKind::Condition:
        // An empty condition counts as met, since calling an empty std::function would throw.
        return !s.condition || s.condition();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

void RoutineRunner::Resume(Entry& e) {
    // The state lives on the heap, so this pointer holds even if a routine started during the
    // resume makes entries_ reallocate and leaves `e` dangling.
    RoutineState* s = e.state.get();
    // Cleared first, so the old wait cannot be taken for a new one; the next await sets it again.
    s->kind = WaitKind::None;
    ++depth_;
    s->leaf.resume();
    --depth_;
}

void RoutineRunner::Step() {
    if (entries_.empty()) return;
    // Routines started while stepping run their first part at once and wait for a later frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineState* s = entries_[i].state.get();
        if (s->finished || s->stopRequested) continue;
        if (s->hasOwner && !s->owner) {
            s->stopRequested = true;
            continue;
        }
        if (Ready(*s)) Resume(entries_[i]);
    }
    Sweep();
}

void RoutineRunner::StepEndOfFrame() {
    if (entries_.empty()) return;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineState* s = entries_[i].state.get();
        if (s->finished || s->stopRequested || s->kind != WaitKind::EndOfFrame) continue;
        if (s->hasOwner && !s->owner) {
            s->stopRequested = true;
            continue;
        }
        Resume(entries_[i]);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    // A routine is never destroyed from inside its own step; this runs only between steps.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.state->finished || e.state->stopRequested; });
}

} // namespace eng
