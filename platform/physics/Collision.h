// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

namespace eng {

class SceneObject;
class Collider;
class Body;

// What OnContactBegin / OnContactEnd tell a component about the other side of a contact.
// The data is transient: the pointers are valid during the callback only; keep a Ref<> to hold on.
struct Collision {
    // The other side's object: the one holding its Body if it has one (so a character whose
    // colliders sit on children still reads as the character), else the one holding its collider.
    SceneObject* sceneObject = nullptr;
    Collider* collider = nullptr;     // the other collider
    Body* rigidbody = nullptr;        // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr; // the receiving side's own collider in this contact
    Vector3 point;                    // world position of the deepest contact point (zero on exit)
    Vector3 normal;                   // world direction from the other collider towards this one
    Vector3 relativeVelocity;         // the other's velocity minus this one's, m/s, before the step
    Vector3 impulse;                  // impulse the step applied to this side, N s (zero on exit)
    int contactCount = 0;             // contact points in the manifold (zero on exit)
};

} // namespace eng
