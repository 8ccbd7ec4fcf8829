// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Service.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace eng {

namespace detail {
class PhysicsScene;
}

// The physics of one World (world.Get<PhysicsWorld>(); the physics components create it on first use).
// At FrameStage::Physics it runs fixed steps of kFixedTimeStep for the scaled game time that passed
// since the last frame (none while the time scale is 0). Each step, in order:
// 1. poses in: every collider's object pose is read from its Transform; moved static, kinematic and
//    trigger objects move in the simulation (with the speed they moved at), moved dynamic bodies are
//    teleported; shapes follow scale changes;
// 2. the Bullet step (forces added since the last step act during it, then are cleared);
// 3. poses out: dynamic bodies write their world pose to their Transforms;
// 4. contact callbacks: OnContactBegin/Exit and OnTriggerBegin/Exit for pairs that began or stopped
//    touching, to the components of both objects (and of the object holding each side's Body).
// The same inputs give the same results (no threads, no randomness).
class PhysicsWorld final : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Physics, 10};
    static constexpr double kFixedTimeStep = 1.0 / 60.0;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g); // m/s^2, (0, -9.81, 0) by default
    // Steps beyond this in one frame are dropped (the game then runs slower instead of stalling).
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void SetMaxStepsPerFrame(int steps);
    uint64_t stepCount() const { return steps_; }
    // Bullet objects in the simulation (one per body or static collider object, one per trigger).
    size_t simulatedObjectCount() const;

    // Real time the latest frame's physics stage took (its steps and contact callbacks), in seconds; 0
    // unless timing is on (reading the clock twice a frame is a few percent of a small scene's step).
    double lastStageSeconds() const { return lastStageSeconds_; }
    void SetTimed(bool on) { timed_ = on; }

    // One fixed step now, callbacks included (the frame does this; tools and tests may too).
    void Step();

    void OnStage(World& world, FrameStage stage) override;

    // The module's internals, for the physics components; game code has no use for it.
    detail::PhysicsScene& scene() { return *scene_; }

private:
    World& world_;
    std::unique_ptr<detail::PhysicsScene> scene_;
    double startTime_ = 0;        // scaled time when this world began
    uint64_t stepsAccounted_ = 0; // clock steps run or dropped since startTime_
    uint64_t steps_ = 0;
    int maxStepsPerFrame_ = 8;
    double lastStageSeconds_ = 0;
    bool timed_ = false;
};

// Game-code facade over the current World's physics.
struct Physics {
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

} // namespace eng
