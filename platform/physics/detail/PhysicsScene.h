// SPDX-License-Identifier: MIT
// Internal to the physics module (no stability promised): the Bullet world of one PhysicsWorld and the
// bookkeeping between engine objects and Bullet objects. The components call it; game code never does.
#pragma once
#include "platform/physics/detail/BodyRecord.h"
#include "platform/physics/detail/ContactTracker.h"

#include <memory>
#include <vector>

namespace eng {
class World;
}

namespace eng::detail {

// Broadphase filter: the usual group/mask test, plus no pairs between a body and its own triggers.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // --- components ---
    void AddCollider(Collider& c);
    // quiet: from a destructor; no callbacks run.
    void RemoveCollider(Collider& c, bool quiet);
    // Geometry or material changed.
    void ColliderChanged(Collider& c);
    void AddBody(Body& rb);
    void RemoveBody(Body& rb);
    // Dynamic <-> kinematic: the Bullet object is rebuilt before the next step.
    void BodyKindChanged(Body& rb);
    // Mass, gravity, damping, constraints and sleeping of a dynamic body, now.
    void ApplySettings(BodyRecord& r);

    // --- the step ---
    void Step(float dt);
    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    size_t objectCount() const { return static_cast<size_t>(dynamics_->getNumCollisionObjects()); }

    // The narrow phase of one broadphase pair (Bullet's near callback): pairs with a trigger get an
    // overlap test of their own, pairs that cannot have changed none.
    void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

private:
    void TestTriggerPair(const BodyRecord& r0, const BodyRecord& r1);
    void ForgetTriggerTouches(const BodyRecord& r);
    BodyRecord* NewRecord(BodyKind kind, SceneObject& owner);
    void DeleteRecord(BodyRecord* r);
    BodyRecord* StaticRecordFor(SceneObject& owner);
    Body* NearestBody(Transform& t) const;
    BodyRecord* TargetFor(ColliderSlot& s, Body* nearest);
    void Attach(ColliderSlot& s);
    void Detach(ColliderSlot& s);
    void Reresolve(ColliderSlot& s);
    // Takes the record out of the simulation until Rebuild puts it back (before the next step).
    void Invalidate(BodyRecord& r);
    void Rebuild(BodyRecord& r);
    void ApplyKind(BodyRecord& r);
    void MeasureSlot(ColliderSlot& s, const BodyRecord& r);
    bool RelativeMoved(const ColliderSlot& s, const BodyRecord& r) const;
    void MakeMoving(BodyRecord& r);
    void WakeTouching(const BodyRecord& r);
    void SyncIn();
    void SyncOut();

    // Declared in construction order; the destructor empties the world before these go.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    PairFilter filter_;
    btEmptyShape empty_; // the shape of a body with no collider

    std::vector<std::unique_ptr<BodyRecord>> records_; // in creation order: Bullet sees them so
    std::vector<std::unique_ptr<ColliderSlot>> slots_;
    std::vector<BodyRecord*> dirty_;
    std::vector<ColliderSlot*> reattach_;
    ContactTracker contacts_;
    std::vector<TriggerTouch> triggerTouches_;     // found by this step's narrow phase
    std::vector<TriggerTouch> lastTriggerTouches_; // by the last step's
    uint32_t seq_ = 0;
};

} // namespace eng::detail
