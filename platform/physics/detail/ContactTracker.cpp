// SPDX-License-Identifier: MIT
#include "platform/physics/detail/ContactTracker.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collision.h"

#include <algorithm>

namespace eng::detail {
namespace {

// Turns the contacts of a physics step into begin and end callbacks on the components of both
// sides. Collect runs after the Bullet step, builds a sorted list of touching pairs and compares
// it with the previous one, queueing an event for each difference. Flush then delivers the queue.
// Pairs hold raw slot pointers, so a collider must pass through Forget before its slot is freed.
// Events instead hold Refs and copied contact values, so delivery does not depend on slots or
// manifolds that a callback may have removed.
ColliderSlot* SlotOf(const BodyRecord& r, int childIndex) {
    if (r.slots.empty()) return nullptr;
    // Bullet tags the points of a compound's child with that child's index; children follow slots.
    if (r.compound && childIndex >= 0 && childIndex < static_cast<int>(r.slots.size()))
        return r.slots[childIndex];
    return r.slots[0];
}

Vector3 VelocityOf(const BodyRecord& r, bool beforeStep) {
    // By the time pairs are collected the solver has already changed the velocity. A ball that
    // lands at 5 m/s may read 0 now, while the value saved before the step still has the impact
    // speed.
    if (r.kind == BodyKind::Dynamic && beforeStep) return FromBt(r.preStepVelocity);
    return FromBt(r.body->getLinearVelocity()); // kinematic: the speed it was moved at; static: zero
}

bool Receives(const SceneObject& g) {
    return !g.IsDestroying() && g.IsShown();
}

template <class Fn> void SendTo(SceneObject* primary, Body* body, Fn&& fn) {
    SceneObject* second = body ? &body->sceneObject() : nullptr;
    // A collider on the body's own object would otherwise get the callback twice.
    if (second == primary) second = nullptr;
    for (SceneObject* g : {primary, second}) {
        if (!g) continue;
        // A callback may destroy the object; the loop tests this reference before it reads g
        // again.
        Ref<SceneObject> alive(g);
        // Index loop: a callback may add components to the object.
        for (size_t i = 0; alive && i < g->components().size(); ++i) {
            // Checked again before each component, because the previous callback may have hidden
            // the object or begun destroying it.
            if (!Receives(*g)) break;
            Component* c = g->components()[i].get();
            if (!c->IsDestroying()) fn(*c);
        }
    }
}

} // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, const std::vector<TriggerTouch>& triggers) {
    current_.clear();
    for (const TriggerTouch& t : triggers) {
        bool flipped = t.slot0->seq > t.slot1->seq;
        ColliderSlot* a = flipped ? t.slot1 : t.slot0;
        ColliderSlot* b = flipped ? t.slot0 : t.slot1;
        // The lower registration number fills the high 32 bits, so a pair gets the same key
        // whichever way round it is reported. Colliders 5 and 2 give a = 2, b = 5, which sorts
        // before the pair 3 and 4.
        current_.push_back(
            {(uint64_t{a->seq} << 32) | b->seq, a, b, true, nullptr, flipped, a->body, b->body});
    }
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for objects that are near each other but have no contact
        // points.
        if (m->getNumContacts() == 0) continue;
        auto* r0 = static_cast<BodyRecord*>(m->getBody0()->getUserPointer());
        auto* r1 = static_cast<BodyRecord*>(m->getBody1()->getUserPointer());
        if (!r0 || !r1) continue;
        const btManifoldPoint& pt = m->getContactPoint(0);
        ColliderSlot* s0 = SlotOf(*r0, pt.m_index0);
        ColliderSlot* s1 = SlotOf(*r1, pt.m_index1);
        if (!s0 || !s1 || s0 == s1) continue;
        bool flipped = s0->seq > s1->seq;
        ColliderSlot* a = flipped ? s1 : s0;
        ColliderSlot* b = flipped ? s0 : s1;
        bool trigger = r0->kind == BodyKind::Trigger || r1->kind == BodyKind::Trigger;
        current_.push_back({(uint64_t{a->seq} << 32) | b->seq, a, b, trigger, m, flipped, a->body, b->body});
    }
    // A handful of pairs per step: insertion sort beats std::sort here and keeps the first manifold of
    // a pair first, so the duplicate removal below is stable.
    for (size_t i = 1; i < current_.size(); ++i)
        for (size_t j = i; j > 0 && current_[j].key < current_[j - 1].key; --j)
            std::swap(current_[j], current_[j - 1]);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());

    size_t i = 0, j = 0;
    // Walks two lists sorted by key. With 1, 2, 4 touching before and 2, 3 now, 1 exits, 2 carries
    // on, 3 enters and 4 exits. An unsorted list would produce false exits and enters.
    while (i < touching_.size() || j < current_.size()) {
        if (j == current_.size() || (i < touching_.size() && touching_[i].key < current_[j].key)) {
            events_.push_back(Exit(touching_[i++]));
        } else if (i == touching_.size() || current_[j].key < touching_[i].key) {
            events_.push_back(Enter(current_[j++]));
        } else {
            // The new list replaces the old one below, so the bodies noted when the pair began
            // must be copied over.
            current_[j].bodyA = touching_[i].bodyA;
            current_[j].bodyB = touching_[i].bodyB;
            ++i;
            ++j;
        }
    }
    // The old list becomes scratch storage for the next step. Manifold pointers now in touching_
    // may go stale, which is why Exit does not read them.
    touching_.swap(current_);
}

void ContactTracker::Forget(const ColliderSlot& slot, bool quiet) {
    for (size_t i = 0; i < touching_.size();) {
        if (touching_[i].a == &slot || touching_[i].b == &slot) {
            // The scene calls this before it detaches the slot, so Exit can still read the
            // record's velocity.
            if (!quiet) events_.push_back(Exit(touching_[i]));
            // Erasing moves the next pair into position i, so i stays put; the order that Collect
            // relies on is kept.
            touching_.erase(touching_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

ContactTracker::Event ContactTracker::Enter(const Pair& p) const {
    Event e;
    e.type = p.trigger ? Type::TriggerEnter : Type::CollisionEnter;
    e.a = p.a->collider;
    e.b = p.b->collider;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    e.velocityA = VelocityOf(*p.a->record, true);
    e.velocityB = VelocityOf(*p.b->record, true);
    if (!p.manifold) return e; // a trigger: no contact points
    const btPersistentManifold& m = *p.manifold;
    e.contacts = m.getNumContacts();
    int deepest = 0;
    btVector3 impulse(0, 0, 0);
    for (int k = 0; k < e.contacts; ++k) {
        const btManifoldPoint& pt = m.getContactPoint(k);
        // Distance is negative where the shapes overlap, so the smallest is the deepest: -0.02
        // wins over 0.01.
        if (pt.getDistance() < m.getContactPoint(deepest).getDistance()) deepest = k;
        // Sums the impulses along the contact normals; friction is not included.
        impulse += pt.m_normalWorldOnB * pt.getAppliedImpulse();
    }
    const btManifoldPoint& pt = m.getContactPoint(deepest);
    // Bullet's normal points from body 1 towards body 0, and pushes body 0 along it.
    btVector3 normalOn0 = pt.m_normalWorldOnB;
    e.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // When a is the manifold's body 1, the normal must be reversed: (0, 1, 0) becomes (0, -1, 0).
    e.normalOnA = FromBt(p.flipped ? -normalOn0 : normalOn0);
    e.impulseOnA = FromBt(p.flipped ? -impulse : impulse);
    return e;
}

ContactTracker::Event ContactTracker::Exit(const Pair& p) const {
    Event e;
    e.type = p.trigger ? Type::TriggerExit : Type::CollisionExit;
    e.a = p.a->collider;
    e.b = p.b->collider;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    // Uses the velocity after the step, unlike Enter, which reports the speed of approach.
    if (p.a->record) e.velocityA = VelocityOf(*p.a->record, false);
    if (p.b->record) e.velocityB = VelocityOf(*p.b->record, false);
    return e;
}

void ContactTracker::Flush() {
    if (flushing_ || events_.empty()) return; // a running pass delivers what callbacks queue
    flushing_ = true;
    // The size is read on every pass, so events queued by callbacks are delivered before the list
    // is cleared.
    for (size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i]; // callbacks may queue more and move the vector
        Deliver(e);
    }
    events_.clear();
    flushing_ = false;
}

void ContactTracker::Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    switch (e.type) {
    case Type::TriggerEnter:
        SendTo(&a->sceneObject(), e.bodyA.Get(), [&](Component& c) { c.OnTriggerBegin(*b); });
        // The first side's callbacks may have destroyed either collider, so both are looked up
        // again before the second side is told.
        if (Collider* a2 = e.a.Get(); a2 && e.b.Get())
            SendTo(&b->sceneObject(), e.bodyB.Get(), [&](Component& c) { c.OnTriggerBegin(*a2); });
        return;
    case Type::TriggerExit:
        SendTo(&a->sceneObject(), e.bodyA.Get(), [&](Component& c) { c.OnTriggerEnd(*b); });
        if (Collider* a2 = e.a.Get(); a2 && e.b.Get())
            SendTo(&b->sceneObject(), e.bodyB.Get(), [&](Component& c) { c.OnTriggerEnd(*a2); });
        return;
    case Type::CollisionEnter:
    case Type::CollisionExit: {
        bool enter = e.type == Type::CollisionEnter;
        Body* bodyA = e.bodyA.Get();
        Body* bodyB = e.bodyB.Get();
        // The other side's velocity is given relative to the receiver. If a falls at (0, -5, 0)
        // onto a still b, a is told (0, 5, 0) and b is told (0, -5, 0).
        Collision toA{bodyB ? &bodyB->sceneObject() : &b->sceneObject(),
                      b,
                      bodyB,
                      a,
                      e.point,
                      e.normalOnA,
                      e.velocityB - e.velocityA,
                      e.impulseOnA,
                      e.contacts};
        SendTo(&a->sceneObject(), e.bodyA.Get(), [&](Component& c) {
            if (enter)
                c.OnContactBegin(toA);
            else
                c.OnContactEnd(toA);
        });
        if (!e.a.Get() || !e.b.Get()) return;
        // The body may have gone while its collider stayed; the collision then names the
        // collider's own object.
        bodyA = e.bodyA.Get();
        Collision toB{bodyA ? &bodyA->sceneObject() : &a->sceneObject(),
                      a,
                      bodyA,
                      b,
                      e.point,
                      -e.normalOnA,
                      e.velocityA - e.velocityB,
                      -e.impulseOnA,
                      e.contacts};
        SendTo(&b->sceneObject(), e.bodyB.Get(), [&](Component& c) {
            if (enter)
                c.OnContactBegin(toB);
            else
                c.OnContactEnd(toB);
        });
        return;
    }
    }
}

} // namespace eng::detail
