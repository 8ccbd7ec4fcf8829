// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"
#include "platform/backend/Backend.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The window for the app, attached to its world (screen size, sound), when a display is there; otherwise
// the reason there is none. Call before App::Start so the first scene sees the real size.
eng::Result<std::unique_ptr<eng::Backend>> OpenWindow(App& app);

// Runs the started app in the window until the window closes or the app quits (at most `maxFrames`
// frames when given): each frame takes the real time since the last one (at most kMaxFrameSeconds,
// so a stall does not fling the physics; the physics steps on its fixed step inside the frame), then
// is drawn and shown at the display's rate. With `dev`, its pause and steps decide which frames the
// world runs. Returns the exit status.
int RunWindow(App& app, eng::Backend& window, std::optional<int> maxFrames = std::nullopt,
              eng::WindowTool* dev = nullptr);

// Makes the developer's window that F1 opens over the game's window.
using ToolMaker = std::unique_ptr<eng::WindowTool> (*)(eng::World& world);
// Installed by the windowed program (the developer's window is in its library); without one the window
// has no F1 tool. Main thread only.
void SetToolMaker(ToolMaker maker);
// The tool for a window on `world`; null when no maker is installed.
std::unique_ptr<eng::WindowTool> MakeTool(eng::World& world);

inline constexpr double kMaxFrameSeconds = 0.1;

} // namespace app
