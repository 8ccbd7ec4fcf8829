// SPDX-License-Identifier: MIT
#pragma once
#include "platform/backend/Backend.h"
#include "platform/window/Renderer.h"

#include <memory>
#include <string>

namespace eng {

// A resizable SDL2 window drawn through SDL_Renderer (see Renderer), the window's mouse, touch and
// keys as the game's input (SdlEventMap), sound through an SDL audio device, and frames paced to the
// display. The UI is laid out for the window's drawable size, so it scales with the window and keeps
// its aspect (CanvasMetrics). F1 opens and closes the developer's tool, when one is set (WindowTool).
//
// Focus: losing the window's focus is the app going to the background (OnFocusChanged(false),
// then OnPauseChanged(true)); getting it back is the reverse.
class SdlBackend : public Backend {
public:
    // Refused with a reason when SDL's video does not start or no window can be made.
    static Result<std::unique_ptr<SdlBackend>> Open(const BackendOptions& options);
    ~SdlBackend() override;

    std::string_view Name() const override { return "sdl"; }
    bool HasWindow() const override { return true; }
    void Attach(World& world) override;
    bool PumpEvents(World& world) override;
    void Present(World& world, const FrameStats& stats) override;
    Result<void> Screenshot(World& world, const std::string& path) override;
    void SetTool(WindowTool* tool) override;
    void SetToolOpen(bool open) override;
    bool toolOpen() const override;

    Renderer& renderer();
    // The SDL render driver in use ("software", "opengl" ...), for the benchmark's report.
    std::string driverName() const;
    bool Geometry(WindowGeometry& out) const override;
    int drawableWidth() const;
    int drawableHeight() const;

private:
    SdlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes CreateBackend open its windows as SdlBackends (SetWindowOpener): what a program that links the
// window library calls first.
void UseSdlWindows();

} // namespace eng
