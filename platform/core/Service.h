// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

class World;

// The points of a frame at which engine modules do their work (see docs/architecture.md). None: a
// service the frame never calls (state and operations only).
enum class FrameStage { Input, Tweens, Physics, EndOfFrame, Render, Gui, None };
inline constexpr int kFrameStageCount = 6;

// Where a service works in the frame: its stage, and its rank there (lower runs first; ranks are unique
// within a stage). Every service declares it, so the order never depends on which was made first:
//   static constexpr eng::ServiceSlot kSlot{eng::FrameStage::Input, 20};
struct ServiceSlot {
    FrameStage stage = FrameStage::None;
    int rank = 0;
};

// An engine module attached to one World (physics, tweens, UI, audio, input ...).
class Service {
public:
    virtual ~Service() = default;
    // Called once per frame at the service's declared stage (`stage` is that stage).
    virtual void OnStage(World& world, FrameStage stage) {}
    // Everything of the scene that is going away is about to be destroyed.
    virtual void OnSceneUnload(World& world) {}
};

} // namespace eng
