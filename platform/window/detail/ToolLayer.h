// SPDX-License-Identifier: MIT
// Internal to the window module: Dear ImGui over an SDL window and renderer, for a WindowTool.
#pragma once
#include "platform/window/detail/ToolInputQueue.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace eng::detail {

// Dear ImGui's context with its SDL2 platform backend and SDL renderer backend, made on the first
// Begin and shut down with the layer (before the window and renderer go). Main thread only; one per
// process, as Dear ImGui keeps one current context.
class ToolLayer {
public:
    ToolLayer(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~ToolLayer();
    ToolLayer(const ToolLayer&) = delete;
    ToolLayer& operator=(const ToolLayer&) = delete;

    bool started() const { return started_; }
    // Hands an event to Dear ImGui, which reads it at the start of its next frame (or a later one: see
    // ToolInputQueue); true when it claims it (a press or key meant for its windows), so the game
    // should not get it.
    bool Feed(const SDL_Event& event);
    // The tool closed: the events held for it and the buttons and keys it saw down are dropped.
    void Closed() { input_.Clear(); }
    // Starts a frame of widgets; the tool's ImGui:: calls follow, then End.
    void Begin();
    void End();
    // Draws the latest ended frame again (a screenshot draws the world anew, then this over it).
    void Draw();

private:
    void Start();
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool started_ = false;
    bool hasFrame_ = false;
    ToolInputQueue input_;
};

} // namespace eng::detail
