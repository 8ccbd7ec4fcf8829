// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

class World;

// The points of a frame at which engine modules do their work (see docs/architecture.md).
enum class FrameStage { Input, Tweens, Physics, EndOfFrame, Render, Gui };

// An engine module attached to one World (physics, tweens, UI, audio, input ...).
class Service {
public:
    virtual ~Service() = default;
    virtual void OnStage(World& world, FrameStage stage) {}
    // Everything of the scene that is going away is about to be destroyed.
    virtual void OnSceneUnload(World& world) {}
};

} // namespace eng
