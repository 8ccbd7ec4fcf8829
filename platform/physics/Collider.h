// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicMaterial.h"

namespace eng {

class Body;
namespace detail {
class PhysicsScene;
struct ColliderSlot;
} // namespace detail

// The geometry of a collider in its object's local frame, before the object's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size = Vector3::One(); // Box: edge lengths
    float radius = 0.5f;           // Sphere, Capsule
    float height = 2.0f;           // Capsule: end to end, caps included
    int direction = 1;             // Capsule axis: 0 = x, 1 = y, 2 = z
};

// Base of the collider components. A collider takes part in the simulation while it is enabled and its
// object is active in the hierarchy. It belongs to the nearest Body on its object or above it
// (several colliders then make one compound body); with none, it is a static collider that still
// follows its transform when a script or tween moves it, carrying what rests on it at the speed it
// moves (a jump of more than 0.5 m or 30 degrees in one step is a teleport: it only pushes bodies out
// of the way). A trigger never pushes anything: it reports
// OnTriggerBegin / OnTriggerEnd for every collider it overlaps.
class Collider : public Component {
    JJ_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // May change at run time; the pair contacts of the old kind end (exit callbacks) first.
    void SetTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

    // The body this collider is part of (or, for a trigger, moves with); null for a static collider.
    Body* body() const;

    virtual ColliderShape Shape() const = 0;

    void OnEnabled() final;
    void OnDisabled() final;

protected:
    // Derived setters call this after changing the geometry.
    void ShapeChanged();
    JJ_READ("isTrigger", self.isTrigger_);
    JJ_READ("center", self.center_);
    JJ_READ("friction", self.material_.friction);
    JJ_READ("restitution", self.material_.restitution);

private:
    friend class detail::PhysicsScene;
    Vector3 center_;
    PhysicMaterial material_;
    bool isTrigger_ = false;
    detail::PhysicsScene* scene_ = nullptr; // set while registered
    detail::ColliderSlot* slot_ = nullptr;
};

} // namespace eng
