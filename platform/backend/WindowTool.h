// SPDX-License-Identifier: MIT
#pragma once

namespace eng {

class World;
struct FrameStats;

// How long the parts of the latest frames took, for a tool's plots (seconds of real time).
struct FrameTimes {
    double game = 0;      // World::Frame without its physics stage
    double physics = 0;   // the physics stage: fixed steps and contact callbacks
    double rendering = 0; // the world drawn and shown (the display's pacing wait left out)
};

// A developer's tool drawn over the window with Dear ImGui: the window backend makes Dear ImGui's
// context the first time the tool is opened (F1, or SetToolOpen), feeds it the window's events while
// it is open (the game then gets only the pointer and keys Dear ImGui does not claim) and draws it
// last, over the game and the adverts. While closed nothing of it runs: no context, no frame, no event
// passes through it. The headless backend never opens one.
class WindowTool {
public:
    virtual ~WindowTool() = default;
    // Builds this frame's windows with ImGui:: calls, in pixels of the window (y down). Called once
    // per shown frame while open, after the world was drawn and before it is shown.
    virtual void Build(World& world, const FrameStats& stats, const FrameTimes& times) = 0;
    // The window's run loop asks before each frame whether the world runs it: a tool may hold the world
    // still and let it run single frames. Asked whether the tool is open or not.
    virtual bool TakeFrame() { return true; }
};

} // namespace eng
