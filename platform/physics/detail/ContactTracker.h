// SPDX-License-Identifier: MIT
// Internal to the physics module: which collider pairs touch, and the enter/exit callbacks.
#pragma once
#include "platform/core/Object.h"
#include "platform/physics/detail/BodyRecord.h"

#include <cstdint>
#include <vector>

namespace eng::detail {

// A pair touches while Bullet keeps at least one contact point for it (points live within a couple of
// centimetres of touching, so resting contacts do not flicker). Enter is reported after the first step
// on which a pair touches, exit after the first on which it no longer does, or when either collider
// leaves the simulation. Pairs are kept sorted by the colliders' registration order, so callbacks come
// in the same order on every run.
// A collider touching a trigger, as the physics scene's own overlap test found it (trigger pairs get no
// Bullet contact points: only whether they touch matters).
struct TriggerTouch {
    const BodyRecord* record0;
    const BodyRecord* record1;
    ColliderSlot* slot0; // of record0
    ColliderSlot* slot1;
};

class ContactTracker {
public:
    // Compares this step's manifolds and trigger touches with the last step's pairs and queues enter and
    // exit events.
    void Collect(btCollisionDispatcher& dispatcher, const std::vector<TriggerTouch>& triggers);
    // Ends every pair of a collider that leaves the simulation; with quiet, no exit events are queued.
    void Forget(const ColliderSlot& slot, bool quiet);
    // Delivers the queued events. Callbacks may disable or destroy anything: events they cause are
    // delivered by the same pass, and a receiver that has gone by then is skipped.
    void Flush();
    size_t touchingCount() const { return touching_.size(); }

private:
    struct Pair {
        uint64_t key;
        ColliderSlot* a; // the lower registration order
        ColliderSlot* b;
        bool trigger;
        const btPersistentManifold* manifold; // during Collect only; null for a trigger pair
        bool flipped;                         // a is the manifold's body 1
        // Each side's body when the pair began: its exit reads and goes the way its enter did, even if
        // a collider has changed bodies since.
        Ref<Body> bodyA, bodyB;
    };
    enum class Type { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        Type type;
        Ref<Collider> a, b;
        Ref<Body> bodyA, bodyB;
        Vector3 point, normalOnA, impulseOnA, velocityA, velocityB;
        int contacts = 0;
    };

    Event Enter(const Pair& p) const;
    Event Exit(const Pair& p) const;
    void Deliver(const Event& e);

    std::vector<Pair> touching_; // sorted by key
    std::vector<Pair> current_;  // scratch for Collect, kept to avoid allocating every step
    std::vector<Event> events_;
    bool flushing_ = false;
};

} // namespace eng::detail
