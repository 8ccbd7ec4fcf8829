// SPDX-License-Identifier: MIT
// Internal to the physics module (no stability promised): what the simulation keeps per collider and
// per Bullet object. Included by the module's .cpp files only.
#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class SceneObject;
class Body;
class Transform;
} // namespace eng

namespace eng::detail {

// Static covers objects without a body: they stay Bullet-static until a script first moves them, then
// they are kinematic for good so that what rests on them is carried.
enum class BodyKind { Static, Kinematic, Dynamic, Trigger };

// Broadphase groups. Static and kinematic objects never pair with each other; triggers pair with
// everything solid.
enum : int { kDynamicGroup = 1, kStaticGroup = 2, kTriggerGroup = 4 };

struct BodyRecord;

// One registered collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // of the collider's object
    Transform* parent = nullptr;    // that object's parent when last resolved (re-parenting re-resolves)
    BodyRecord* record = nullptr;   // the Bullet object it is part of
    Body* body = nullptr;           // nearest registered Body at or above its object, or null
    std::unique_ptr<btCollisionShape> shape; // unscaled geometry, scaled by setLocalScaling
    ColliderShape geometry;
    Vector3 scale = Vector3::One(); // lossy scale applied to the shape
    Vector3 relPos;                 // pose in the record owner's frame, world units
    Quaternion relRot;
    btTransform relative = btTransform::getIdentity();
    uint32_t seq = 0;  // registration order in this scene: the order contacts are reported in
    uint64_t seen = 0; // transform stamp when its scale and relative pose were last compared
};

// One Bullet object: a body (dynamic or kinematic Body), a static collider object, or a trigger.
struct BodyRecord {
    BodyKind kind = BodyKind::Static;
    SceneObject* owner = nullptr; // the object whose Transform poses it
    Transform* transform = nullptr;
    Body* rigidbody = nullptr;        // Dynamic and Kinematic only
    std::vector<ColliderSlot*> slots; // compound children in this order
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // Body frame in the owner's frame: the centre of mass and principal axes of a dynamic compound.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool hasOffset = false;
    btVector3 unitInertia{1.f / 6, 1.f / 6, 1.f / 6}; // principal inertia per kilogram
    Vector3 lastPos;                                  // owner's world pose when last synced
    Quaternion lastRot;
    uint64_t seen = 0; // transform stamp when lastPos and lastRot were read
    btVector3 preStepVelocity{0, 0, 0};
    const void* filterKey =
        nullptr; // objects with the same non-null key never pair (a body and its triggers)
    int group = kStaticGroup;
    int mask = kDynamicGroup | kTriggerGroup;
    bool inWorld = false;
    bool dirty = false;  // waiting for Rebuild before the next step
    bool moving = false; // a Static record that has been moved
    // Its Bullet pose was set since the last step (or it just joined): the pairs it is in need a new
    // contact test even when it is not dynamic.
    bool moved = true;
};

// The Bullet shape of a collider, unscaled.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& geometry);
// Scales the shape to an object's lossy scale (a no-op when it already is).
void ApplyScale(btCollisionShape& shape, const ColliderShape& geometry, Vector3 lossyScale);
// Volume in world units, for sharing a body's mass among its colliders.
float Volume(const ColliderShape& geometry, Vector3 lossyScale);

} // namespace eng::detail
