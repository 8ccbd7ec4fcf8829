// SPDX-License-Identifier: MIT
#include "platform/physics/detail/PhysicsScene.h"

#include "platform/core/Log.h"
#include "platform/core/PortableMath.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

constexpr int kAllGroups = kDynamicGroup | kStaticGroup | kTriggerGroup;
// Child colliders of a moving body are re-measured each step; float noise below these is no change.
constexpr float kRelativePosTolerance = 1e-5f;
constexpr float kRelativeRotTolerance = 1e-6f; // 1 - |dot| of the two rotations

// A static collider (no Body) that a script or tween moves further than this in one step is
// teleported rather than moved: what it lands in is pushed out of the way instead of being hit at the
// speed of the jump (a platform dropped from the sky at 90 m/s must not fling the character).
constexpr float kStaticJumpDistance = 0.5f;  // metres per step
constexpr float kStaticJumpCos = 0.9659258f; // cos(15 deg): half of a 30 degree turn

bool IsJump(const btTransform& from, const btTransform& to) {
    if ((to.getOrigin() - from.getOrigin()).length2() > kStaticJumpDistance * kStaticJumpDistance)
        return true;
    return std::fabs(from.getRotation().dot(to.getRotation())) < kStaticJumpCos;
}

// v *= 1 - drag * dt per 1/60 s step, as Bullet's per-second damping fraction.
float DampingFor(float drag) {
    float perStep = drag * static_cast<float>(1.0 / 60.0);
    if (perStep <= 0) return 0;
    if (perStep >= 1) return 1;
    return 1.0f - static_cast<float>(Pow(1.0f - perStep, 60.0));
}

// World pose; for a root object straight from its local fields (inline, no parent walk): this runs for
// every simulated object on every step.
void WorldPose(const Transform& t, Vector3& pos, Quaternion& rot) {
    if (t.parent()) {
        pos = t.position();
        rot = t.rotation();
    } else {
        pos = t.localPosition();
        rot = t.localRotation();
    }
}

Vector3 WorldScale(const Transform& t) {
    return t.parent() ? t.lossyScale() : t.localScale();
}

void RelativePose(const Transform& child, Vector3 center, const Transform& owner, Vector3& pos,
                  Quaternion& rot) {
    Quaternion inv = owner.rotation().Inverse();
    pos = inv * (child.TransformPoint(center) - owner.position());
    rot = (inv * child.rotation()).Normalized();
}

// Bullet's pools for contact manifolds and pair algorithms, made up front, are 4,096 entries each by
// default: a few MiB cleared at start, a quarter of the app's start-up. A game scene holds a few dozen
// pairs; past the pools Bullet allocates further entries one by one, with the same results.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Wakes an object that only scripts move as it is moved (see Step).
void Wake(btRigidBody& b) {
    if (b.getActivationState() != DISABLE_DEACTIVATION) b.forceActivationState(DISABLE_DEACTIVATION);
}

// The dispatcher that knows its scene, for the near callback.
struct SceneDispatcher final : btCollisionDispatcher {
    SceneDispatcher(btCollisionConfiguration* config, PhysicsScene& owner)
        : btCollisionDispatcher(config), scene(owner) {}
    PhysicsScene& scene;
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    static_cast<SceneDispatcher&>(dispatcher).scene.TestPair(pair, dispatcher, info);
}

const BodyRecord* RecordOf(const btBroadphaseProxy* p) {
    return static_cast<const BodyRecord*>(
        static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
}

// Whether the pose Bullet holds for it may have changed since the last step.
bool MayHaveMoved(const BodyRecord& r) {
    return r.kind == BodyKind::Dynamic ? r.body->isActive() : r.moved;
}

// The convex pieces of a Bullet object with their world poses: a compound's children (in slot order) or
// its one shape.
template <class Fn> void ForEachPiece(const BodyRecord& r, Fn&& fn) {
    const btTransform& pose = r.body->getWorldTransform();
    if (r.compound) {
        for (int i = 0; i < r.compound->getNumChildShapes() && i < static_cast<int>(r.slots.size()); ++i)
            if (!fn(r.slots[static_cast<size_t>(i)],
                    static_cast<const btConvexShape*>(r.compound->getChildShape(i)),
                    pose * r.compound->getChildTransform(i)))
                return;
    } else if (!r.slots.empty() && r.body->getCollisionShape()->isConvex()) {
        fn(r.slots[0], static_cast<const btConvexShape*>(r.body->getCollisionShape()), pose);
    }
}

// The gap between two convex pieces (negative: they overlap), margins included.
float Gap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults res;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, res)) return -1; // the cores overlap
    return res.distance - a->getMargin() - b->getMargin();
}

} // namespace

// Contacts between two objects that Bullet does not move (static, kinematic, triggers) change only when
// the engine moves one of them; for a pair that neither side's pose changed since its last test the
// manifold Bullet kept is still exact, so the test is skipped. A platform standing inside its own pass
// band would otherwise pay a full box-box test every step.
void PhysicsScene::TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                            const btDispatcherInfo& info) {
    const BodyRecord* r0 = RecordOf(pair.m_pProxy0);
    const BodyRecord* r1 = RecordOf(pair.m_pProxy1);
    if (r0 && r1 && (r0->kind == BodyKind::Trigger || r1->kind == BodyKind::Trigger)) {
        TestTriggerPair(*r0, *r1);
        return;
    }
    if (pair.m_algorithm && r0 && r1 && r0->kind != BodyKind::Dynamic && r1->kind != BodyKind::Dynamic &&
        !r0->moved && !r1->moved)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A trigger only needs to know whether something is in it, not where and how deep, so its pairs get a
// plain overlap test (GJK distance) instead of Bullet's contact generation, which for a bottle standing
// inside a pass band meant deep box-box clipping and an EPA penetration search every step. As with
// Bullet's contact points, a pair starts touching when the shapes overlap and keeps touching until they
// are further apart than Bullet's contact breaking threshold.
void PhysicsScene::TestTriggerPair(const BodyRecord& r0, const BodyRecord& r1) {
    const TriggerTouch* last = nullptr;
    for (const TriggerTouch& t : lastTriggerTouches_)
        if ((t.record0 == &r0 && t.record1 == &r1) || (t.record0 == &r1 && t.record1 == &r0)) {
            last = &t;
            break;
        }
    if (!MayHaveMoved(r0) && !MayHaveMoved(r1)) {
        if (last) triggerTouches_.push_back(*last);
        return;
    }
    const float keep =
        (dispatcher_->getDispatcherFlags() &
         btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
            ? std::min(r0.body->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                       r1.body->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
            : gContactBreakingThreshold;
    // A touching pair goes on, under the colliders it began with, while any piece of each side still
    // touches: a body of several colliders crossing a trigger enters and leaves it once.
    const float limit = last ? keep : 0;
    ColliderSlot* hit0 = nullptr;
    ColliderSlot* hit1 = nullptr;
    ForEachPiece(r0, [&](ColliderSlot* s0, const btConvexShape* a, const btTransform& ta) {
        ForEachPiece(r1, [&](ColliderSlot* s1, const btConvexShape* b, const btTransform& tb) {
            if (Gap(a, ta, b, tb) >= limit) return true;
            hit0 = s0;
            hit1 = s1;
            return false;
        });
        return !hit0;
    });
    if (!hit0) return;
    if (last)
        triggerTouches_.push_back(*last);
    else
        triggerTouches_.push_back({&r0, &r1, hit0, hit1});
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    auto* r0 =
        static_cast<const BodyRecord*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* r1 =
        static_cast<const BodyRecord*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    return !(r0 && r1 && r0->filterKey && r0->filterKey == r1->filterKey);
}

PhysicsScene::PhysicsScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<SceneDispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get())) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    dispatcher_->setNearCallback(&NearCallback);
    // Bounds are updated for awake objects only; what scripts move is awake while it moves (Step).
    dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsScene::~PhysicsScene() {
    // Components normally leave first (objects die before services); cut any that did not.
    for (auto& s : slots_) {
        s->collider->scene_ = nullptr;
        s->collider->slot_ = nullptr;
    }
    for (auto& r : records_) {
        if (r->inWorld) dynamics_->removeRigidBody(r->body.get());
        r->inWorld = false;
        if (r->rigidbody) {
            r->rigidbody->scene_ = nullptr;
            r->rigidbody->record_ = nullptr;
        }
    }
}

// ---------------------------------------------------------------- records

BodyRecord* PhysicsScene::NewRecord(BodyKind kind, SceneObject& owner) {
    auto r = std::make_unique<BodyRecord>();
    r->kind = kind;
    r->owner = &owner;
    r->transform = &owner.transform();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &empty_);
    r->body = std::make_unique<btRigidBody>(info);
    r->body->setUserPointer(r.get());
    records_.push_back(std::move(r));
    return records_.back().get();
}

void PhysicsScene::DeleteRecord(BodyRecord* r) {
    ForgetTriggerTouches(*r);
    if (r->inWorld) {
        WakeTouching(*r);
        dynamics_->removeRigidBody(r->body.get());
    }
    std::erase(dirty_, r);
    std::erase_if(records_, [r](const std::unique_ptr<BodyRecord>& p) { return p.get() == r; });
}

BodyRecord* PhysicsScene::StaticRecordFor(SceneObject& owner) {
    for (auto& r : records_)
        if (r->kind == BodyKind::Static && r->owner == &owner) return r.get();
    return NewRecord(BodyKind::Static, owner);
}

Body* PhysicsScene::NearestBody(Transform& t) const {
    for (Transform* x = &t; x; x = x->parent())
        for (auto& c : x->sceneObject().components())
            if (auto* rb = ComponentCast<Body>(c.get()); rb && rb->record_) return rb;
    return nullptr;
}

void PhysicsScene::Attach(ColliderSlot& s) {
    s.parent = s.transform->parent();
    s.body = NearestBody(*s.transform);
    BodyRecord* r;
    if (s.collider->isTrigger())
        r = NewRecord(BodyKind::Trigger, s.collider->sceneObject());
    else if (s.body)
        r = s.body->record_;
    else
        r = StaticRecordFor(s.collider->sceneObject());
    s.record = r;
    r->slots.push_back(&s);
    Invalidate(*r);
}

void PhysicsScene::Detach(ColliderSlot& s) {
    BodyRecord* r = s.record;
    if (!r) return;
    s.record = nullptr;
    std::erase(r->slots, &s);
    if (r->slots.empty() && (r->kind == BodyKind::Static || r->kind == BodyKind::Trigger))
        DeleteRecord(r);
    else
        Invalidate(*r);
}

void PhysicsScene::Reresolve(ColliderSlot& s) {
    Body* nearest = NearestBody(*s.transform);
    s.parent = s.transform->parent();
    if (s.collider->isTrigger()) {
        if (s.body != nearest) {
            s.body = nearest;
            Invalidate(*s.record); // re-filters its pairs against its new body
        }
        return;
    }
    bool same = nearest ? nearest->record_ == s.record
                        : s.record->kind == BodyKind::Static && s.record->owner == &s.collider->sceneObject();
    if (same) {
        s.body = nearest;
        return;
    }
    Detach(s);
    Attach(s);
}

void PhysicsScene::ForgetTriggerTouches(const BodyRecord& r) {
    auto of = [&r](const TriggerTouch& t) { return t.record0 == &r || t.record1 == &r; };
    std::erase_if(triggerTouches_, of);
    std::erase_if(lastTriggerTouches_, of);
}

void PhysicsScene::Invalidate(BodyRecord& r) {
    ForgetTriggerTouches(r);
    if (r.inWorld) {
        WakeTouching(r);
        dynamics_->removeRigidBody(r.body.get());
        r.inWorld = false;
    }
    // The compound points at slot shapes that may be about to go.
    r.body->setCollisionShape(&empty_);
    r.compound.reset();
    if (!r.dirty) {
        r.dirty = true;
        dirty_.push_back(&r);
    }
}

void PhysicsScene::WakeTouching(const BodyRecord& r) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == r.body.get()   ? m->getBody1()
                                         : m->getBody1() == r.body.get() ? m->getBody0()
                                                                         : nullptr;
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsScene::MeasureSlot(ColliderSlot& s, const BodyRecord& r) {
    Vector3 scale = WorldScale(*s.transform);
    ApplyScale(*s.shape, s.geometry, scale);
    s.scale = scale;
    if (s.transform == r.transform) {
        s.relPos = Vector3::Scale(s.geometry.center, scale);
        s.relRot = Quaternion::Identity();
    } else {
        RelativePose(*s.transform, s.geometry.center, *r.transform, s.relPos, s.relRot);
    }
    s.relative = ToBt(s.relPos, s.relRot);
}

bool PhysicsScene::RelativeMoved(const ColliderSlot& s, const BodyRecord& r) const {
    Vector3 pos;
    Quaternion rot;
    RelativePose(*s.transform, s.geometry.center, *r.transform, pos, rot);
    float dot = rot.x * s.relRot.x + rot.y * s.relRot.y + rot.z * s.relRot.z + rot.w * s.relRot.w;
    return (pos - s.relPos).Length() > kRelativePosTolerance || 1.0f - std::fabs(dot) > kRelativeRotTolerance;
}

void PhysicsScene::Rebuild(BodyRecord& r) {
    r.dirty = false;
    for (ColliderSlot* s : r.slots)
        MeasureSlot(*s, r);
    btCollisionShape* shape = &empty_;
    r.offset.setIdentity();
    r.offsetInverse.setIdentity();
    r.hasOffset = false;
    r.unitInertia = btVector3(1.f / 6, 1.f / 6, 1.f / 6);
    // One shape goes to Bullet as it is, not inside a compound (which would add a compound pass to
    // every contact test). An offset shape on a body that does not move by itself is placed by the
    // offset instead; a dynamic body keeps its compound, whose frame is its centre of mass.
    const bool single = r.slots.size() == 1;
    if (single && (IsIdentity(r.slots[0]->relative) || r.kind != BodyKind::Dynamic)) {
        shape = r.slots[0]->shape.get();
        if (r.kind == BodyKind::Dynamic) shape->calculateLocalInertia(1, r.unitInertia);
        if (!IsIdentity(r.slots[0]->relative)) {
            r.offset = r.slots[0]->relative;
            r.offsetInverse = r.offset.inverse();
            r.hasOffset = true;
        }
    } else if (!r.slots.empty()) {
        r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.slots.size()));
        for (ColliderSlot* s : r.slots)
            r.compound->addChildShape(s->relative, s->shape.get());
        if (r.kind == BodyKind::Dynamic) {
            // Body frame at the centre of mass, along the principal axes; the mass is shared by volume.
            std::vector<btScalar> masses;
            float total = 0;
            for (ColliderSlot* s : r.slots)
                total += Volume(s->geometry, s->scale);
            for (ColliderSlot* s : r.slots)
                masses.push_back(total > 0 ? Volume(s->geometry, s->scale) / total
                                           : 1.0f / static_cast<float>(r.slots.size()));
            btTransform principal;
            btVector3 inertia;
            r.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            btTransform inverse = principal.inverse();
            for (int i = 0; i < r.compound->getNumChildShapes(); ++i)
                r.compound->updateChildTransform(i, inverse * r.slots[i]->relative, false);
            r.compound->recalculateLocalAabb();
            r.offset = principal;
            r.offsetInverse = inverse;
            r.hasOffset = !IsIdentity(principal);
            r.unitInertia = inertia;
        }
        shape = r.compound.get();
    }
    r.body->setCollisionShape(shape);
    ApplyKind(r);
    WorldPose(*r.transform, r.lastPos, r.lastRot);
    btTransform pose = ToBt(r.lastPos, r.lastRot) * r.offset;
    r.body->setWorldTransform(pose);
    r.body->setInterpolationWorldTransform(pose);
    dynamics_->addRigidBody(r.body.get(), r.group, r.mask);
    r.inWorld = true;
    r.moved = true;
}

void PhysicsScene::ApplyKind(BodyRecord& r) {
    btRigidBody& b = *r.body;
    PhysicMaterial mat = r.slots.empty() ? PhysicMaterial{} : r.slots[0]->collider->material();
    b.setFriction(mat.friction);
    b.setRestitution(mat.restitution);
    const int flags = b.getCollisionFlags() &
                      ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btVector3 zero(0, 0, 0);
    switch (r.kind) {
    case BodyKind::Dynamic:
        b.setMassProps(r.rigidbody->mass_, r.unitInertia * r.rigidbody->mass_);
        b.setCollisionFlags(flags);
        r.group = kDynamicGroup;
        r.mask = kAllGroups;
        r.filterKey = r.rigidbody;
        ApplySettings(r);
        break;
    case BodyKind::Kinematic:
        b.setMassProps(0, zero);
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
        b.setLinearVelocity(zero);
        b.setAngularVelocity(zero);
        r.group = kStaticGroup;
        r.mask = kDynamicGroup | kTriggerGroup;
        r.filterKey = r.rigidbody;
        break;
    case BodyKind::Static:
        b.setMassProps(0, zero);
        if (r.moving) {
            b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        }
        r.group = kStaticGroup;
        r.mask = kDynamicGroup | kTriggerGroup;
        r.filterKey = nullptr;
        break;
    case BodyKind::Trigger:
        b.setMassProps(0, zero);
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b.forceActivationState(DISABLE_DEACTIVATION);
        r.group = kTriggerGroup;
        r.mask = kDynamicGroup | kStaticGroup;
        r.filterKey = r.slots.empty() ? nullptr : r.slots[0]->body;
        break;
    }
    b.updateInertiaTensor();
}

void PhysicsScene::ApplySettings(BodyRecord& r) {
    if (r.kind != BodyKind::Dynamic) return;
    const Body& rb = *r.rigidbody;
    btRigidBody& b = *r.body;
    b.setMassProps(rb.mass_, r.unitInertia * rb.mass_);
    if (rb.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(dynamics_->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setDamping(DampingFor(rb.drag_), DampingFor(rb.angularDrag_));
    auto c = rb.constraints_;
    using RC = BodyConstraints;
    btVector3 lf(HasFlag(c, RC::LockMoveX) ? 0.f : 1.f, HasFlag(c, RC::LockMoveY) ? 0.f : 1.f,
                 HasFlag(c, RC::LockMoveZ) ? 0.f : 1.f);
    btVector3 af(HasFlag(c, RC::LockTurnX) ? 0.f : 1.f, HasFlag(c, RC::LockTurnY) ? 0.f : 1.f,
                 HasFlag(c, RC::LockTurnZ) ? 0.f : 1.f);
    b.setLinearFactor(lf);
    b.setAngularFactor(af);
    // Bullet's factors scale impulses only; a frozen axis must not keep the speed it had.
    b.setLinearVelocity(b.getLinearVelocity() * lf);
    b.setAngularVelocity(b.getAngularVelocity() * af);
    if (!rb.canSleep_)
        b.forceActivationState(DISABLE_DEACTIVATION);
    else if (b.getActivationState() == DISABLE_DEACTIVATION)
        b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
    b.updateInertiaTensor();
}

void PhysicsScene::MakeMoving(BodyRecord& r) {
    // Re-added as kinematic; the interpolation pose stays the old one, so this very step already
    // gets the speed it moved at.
    r.moving = true;
    WakeTouching(r);
    dynamics_->removeRigidBody(r.body.get());
    ApplyKind(r);
    dynamics_->addRigidBody(r.body.get(), r.group, r.mask);
    r.moved = true;
}

// ---------------------------------------------------------------- components

void PhysicsScene::AddCollider(Collider& c) {
    JJ_ASSERT(!c.slot_, "A collider was registered twice with the physics world.");
    auto s = std::make_unique<ColliderSlot>();
    s->collider = &c;
    s->transform = &c.transform();
    s->seq = ++seq_;
    s->geometry = c.Shape();
    s->shape = MakeShape(s->geometry);
    ColliderSlot* raw = s.get();
    slots_.push_back(std::move(s));
    c.scene_ = this;
    c.slot_ = raw;
    Attach(*raw);
}

void PhysicsScene::RemoveCollider(Collider& c, bool quiet) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    contacts_.Forget(*s, quiet);
    Detach(*s);
    std::erase(reattach_, s);
    c.slot_ = nullptr;
    c.scene_ = nullptr;
    std::erase_if(slots_, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    if (!quiet) contacts_.Flush();
}

void PhysicsScene::ColliderChanged(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    Invalidate(*s->record); // lets go of the old shape first
    s->geometry = c.Shape();
    s->shape = MakeShape(s->geometry);
    s->scale = Vector3::One();
}

void PhysicsScene::AddBody(Body& rb) {
    JJ_ASSERT(!rb.record_, "A Body was registered twice with the physics world.");
    BodyRecord* r = NewRecord(rb.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic, rb.sceneObject());
    r->rigidbody = &rb;
    rb.record_ = r;
    rb.scene_ = this;
    r->body->setLinearVelocity(ToBt(rb.velocity_));
    r->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    // Colliders at or below it whose nearest body it now is join it.
    for (auto& s : slots_)
        if (s->transform->IsChildOf(rb.transform())) Reresolve(*s);
    Invalidate(*r);
}

void PhysicsScene::RemoveBody(Body& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    rb.velocity_ = FromBt(r->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(r->body->getAngularVelocity());
    rb.record_ = nullptr;
    rb.scene_ = nullptr;
    std::vector<ColliderSlot*> orphans = std::move(r->slots);
    r->slots.clear();
    for (ColliderSlot* s : orphans) {
        s->record = nullptr;
        Attach(*s); // to a body further up, or static where they are
    }
    for (auto& s : slots_)
        if (s->body == &rb) Reresolve(*s);
    DeleteRecord(r);
}

void PhysicsScene::BodyKindChanged(Body& rb) {
    if (!rb.record_) return;
    rb.record_->kind = rb.isKinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic;
    Invalidate(*rb.record_);
}

Vector3 PhysicsScene::gravity() const {
    return FromBt(dynamics_->getGravity());
}

void PhysicsScene::SetGravity(Vector3 g) {
    dynamics_->setGravity(ToBt(g));
    // Bullet only updates awake bodies; a sleeping one would wake with the old gravity.
    for (auto& r : records_)
        if (r->kind == BodyKind::Dynamic) ApplySettings(*r);
}

// ---------------------------------------------------------------- the step

void PhysicsScene::SyncIn() {
    for (auto& sp : slots_) {
        ColliderSlot& s = *sp;
        if (s.transform->parent() != s.parent) {
            reattach_.push_back(&s);
            continue;
        }
        BodyRecord& r = *s.record;
        if (r.dirty) continue;
        // The record's owner is at or above the collider's object, so its changes show here too.
        if (!s.transform->ChangedSince(s.seen)) continue;
        s.seen = s.transform->stampNow();
        if (WorldScale(*s.transform) != s.scale || (s.transform != r.transform && RelativeMoved(s, r)))
            Invalidate(r);
    }
    if (!reattach_.empty()) {
        for (size_t i = 0; i < reattach_.size(); ++i)
            Reresolve(*reattach_[i]);
        reattach_.clear();
    }
    if (!dirty_.empty()) {
        for (size_t i = 0; i < dirty_.size(); ++i)
            Rebuild(*dirty_[i]);
        dirty_.clear();
    }
    for (auto& rp : records_) {
        BodyRecord& r = *rp;
        btRigidBody& b = *r.body;
        if (r.kind == BodyKind::Dynamic) r.preStepVelocity = b.getLinearVelocity();
        if (!r.transform->ChangedSince(r.seen)) continue;
        r.seen = r.transform->stampNow();
        Vector3 p;
        Quaternion q;
        WorldPose(*r.transform, p, q);
        if (p == r.lastPos && q == r.lastRot) continue;
        r.lastPos = p;
        r.lastRot = q;
        r.moved = true;
        btTransform t = ToBt(p, q);
        if (r.hasOffset) t = t * r.offset;
        if (r.kind == BodyKind::Dynamic) {
            // A teleport: the body keeps its velocity.
            b.setWorldTransform(t);
            b.setInterpolationWorldTransform(t);
            b.activate(true);
        } else if (r.kind == BodyKind::Static) {
            if (!r.moving) MakeMoving(r);
            Wake(b);
            b.setWorldTransform(t);
            // The interpolation pose is still last step's: Bullet derives the moving speed from it.
            if (IsJump(b.getInterpolationWorldTransform(), t)) b.setInterpolationWorldTransform(t);
        } else {
            Wake(b);
            b.setWorldTransform(t);
        }
    }
}

void PhysicsScene::SyncOut() {
    for (auto& rp : records_) {
        BodyRecord& r = *rp;
        if (r.kind != BodyKind::Dynamic || !r.body->isActive()) continue;
        btTransform t = r.body->getWorldTransform();
        if (r.hasOffset) t = t * r.offsetInverse;
        Transform& tr = *r.transform;
        if (tr.parent()) {
            tr.SetPosition(FromBt(t.getOrigin()));
            tr.SetRotation(FromBt(t.getRotation()));
        } else {
            tr.SetLocalPosition(FromBt(t.getOrigin()));
            tr.SetLocalRotation(FromBt(t.getRotation()));
        }
        // What the Transform reads back, so that only a script's change looks like a teleport.
        WorldPose(tr, r.lastPos, r.lastRot);
        r.seen = tr.stampNow();
    }
}

void PhysicsScene::Step(float dt) {
    SyncIn();
    lastTriggerTouches_.swap(triggerTouches_);
    triggerTouches_.clear();
    dynamics_->stepSimulation(dt, 1, dt);
    for (auto& r : records_) {
        // An object that only scripts move and that stood still through a whole step (so Bullet has just
        // measured its speed as zero) sleeps until it is moved again: Bullet then leaves its bounds and
        // its speed alone, and its pairs with other sleepers untested.
        if (!r->moved && r->inWorld && r->kind != BodyKind::Dynamic &&
            (r->kind != BodyKind::Static || r->moving))
            r->body->forceActivationState(ISLAND_SLEEPING);
        r->moved = false;
    }
    SyncOut();
    contacts_.Collect(*dispatcher_, triggerTouches_);
    contacts_.Flush();
}

} // namespace eng::detail
