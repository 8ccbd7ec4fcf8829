// SPDX-License-Identifier: MIT
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/detail/PhysicsScene.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {
// The scaled clock is a sum of frame times; a step is due when that sum reaches it within this
// fraction of a step, so rounding never delays one by a frame.
constexpr double kStepTolerance = 1e-3;
} // namespace

// Starting from the clock's current time keeps a world created late from owing steps for the time
// before it existed.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), scene_(std::make_unique<detail::PhysicsScene>()), startTime_(world.clock().time()) {}

// Defined here because unique_ptr needs the complete PhysicsScene to delete it, and the header
// only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
    return scene_->gravity();
}
void PhysicsWorld::SetGravity(Vector3 g) {
    scene_->SetGravity(g);
}

void PhysicsWorld::SetMaxStepsPerFrame(int steps) {
    JJ_ASSERT(steps >= 1, "PhysicsWorld needs at least one step per frame.");
    maxStepsPerFrame_ = steps;
}

size_t PhysicsWorld::simulatedObjectCount() const {
    return scene_->objectCount();
}

void PhysicsWorld::Step() {
    scene_->Step(static_cast<float>(kFixedTimeStep));
    // Direct calls count here but not in stepsAccounted_, so they add to the steps the clock asks
    // for.
    ++steps_;
}

void PhysicsWorld::OnStage(World& world, FrameStage stage) {
    if (stage != FrameStage::Physics) return;
    // Cleared before the early returns, so a frame without steps reads 0.
    lastStageSeconds_ = 0;
    double elapsed = world.clock().time() - startTime_;
    // Counting from the total elapsed time avoids drift: at 0.05 s the quotient may round to
    // 2.9999999, and the tolerance still yields 3.
    auto due = static_cast<uint64_t>(std::floor(elapsed / kFixedTimeStep + kStepTolerance));
    if (due <= stepsAccounted_) return;
    uint64_t n = due - stepsAccounted_;
    // Stored before the cap, so dropped steps are not made up later: with 30 due and a cap of 8,
    // 22 are gone.
    stepsAccounted_ = due;
    if (n > static_cast<uint64_t>(maxStepsPerFrame_)) n = static_cast<uint64_t>(maxStepsPerFrame_);
    if (!timed_) {
        for (uint64_t i = 0; i < n; ++i)
            Step();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < n; ++i)
        Step();
    lastStageSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Vector3 Physics::gravity() {
    return World::Current().Get<PhysicsWorld>().gravity();
}
void Physics::SetGravity(Vector3 g) {
    World::Current().Get<PhysicsWorld>().SetGravity(g);
}

} // namespace eng
