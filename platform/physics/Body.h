// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

namespace detail {
class PhysicsScene;
struct BodyRecord;
} // namespace detail

// How AddForce / AddTorque act. Force and Acceleration are continuous: they act over the next fixed
// step only (add them again every frame to keep pushing; while the time scale is 0 no step runs and
// they wait for the next one). Impulse and VelocityChange act at once. Kinematic bodies ignore them.
enum class ForceKind {
    Force,          // newtons: mass matters
    Acceleration,   // m/s^2: mass does not matter
    Impulse,        // N s: velocity changes by impulse / mass now
    VelocityChange, // m/s: velocity changes by exactly this now
};

// Axes along or about which a body never moves (world axes). Scripts may still place it anywhere.
enum class BodyConstraints : unsigned {
    None = 0,
    LockMoveX = 1u << 1,
    LockMoveY = 1u << 2,
    LockMoveZ = 1u << 3,
    LockTurnX = 1u << 4,
    LockTurnY = 1u << 5,
    LockTurnZ = 1u << 6,
    LockMove = LockMoveX | LockMoveY | LockMoveZ,
    LockTurn = LockTurnX | LockTurnY | LockTurnZ,
    LockAll = LockMove | LockTurn,
};
constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(BodyConstraints set, BodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// Puts its object under physics. Dynamic (the default): gravity, forces and contacts move it, and its
// pose is written to the object's Transform after every fixed step. Setting the Transform's pose from a
// script teleports the body there (velocity kept); so does moving a parent the object is attached to.
// Kinematic: the Transform drives it, and it pushes dynamic bodies with the speed it moves at.
// Colliders on the object and on children without a Body of their own make its shape; with no
// collider it is a point mass that touches nothing. Removing the component leaves the colliders static.
class Body final : public Component {
    JJ_COMPONENT(Body)
public:
    Body() = default;
    ~Body() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms); // > 0; may change at run time
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);

    // World space, m/s and rad/s.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceKind mode = ForceKind::Force);
    void AddTorque(Vector3 torque, ForceKind mode = ForceKind::Force);

    BodyConstraints constraints() const { return constraints_; }
    void SetConstraints(BodyConstraints c);
    // Velocity lost per second as a fraction of itself at 1/60 s steps, like the common engines:
    // v *= 1 - drag * dt each step. 0 (the default) = none.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // A resting body falls asleep after a while (no cost until something wakes it: a force, a velocity,
    // a teleport, a contact). With canSleep false it never sleeps.
    bool canSleep() const { return canSleep_; }
    void SetCanSleep(bool on);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnabled() final;
    void OnDisabled() final;
    // Inspected as:
    JJ_READ("mass", self.mass_);
    JJ_READ("useGravity", self.useGravity_);
    JJ_READ("isKinematic", self.isKinematic_);
    JJ_READ("velocity", self.velocity());
    JJ_READ("angularVelocity", self.angularVelocity());
    JJ_READ("constraints", static_cast<unsigned>(self.constraints_));
    JJ_READ("drag", self.drag_);
    JJ_READ("angularDrag", self.angularDrag_);
    JJ_READ("canSleep", self.canSleep_);
    JJ_READ("sleeping", self.IsSleeping());

private:
    friend class detail::PhysicsScene;
    void Refresh(); // pushes the settings above to the Bullet body

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool canSleep_ = true;
    BodyConstraints constraints_ = BodyConstraints::None;
    float drag_ = 0, angularDrag_ = 0;
    // Kept while the body is out of the simulation (inactive object), applied when it returns.
    Vector3 velocity_, angularVelocity_;
    detail::PhysicsScene* scene_ = nullptr; // set while registered
    detail::BodyRecord* record_ = nullptr;
};

} // namespace eng
