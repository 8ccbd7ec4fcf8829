// SPDX-License-Identifier: MIT
#include "platform/window/detail/ToolLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace eng::detail {

ToolLayer::~ToolLayer() {
    if (!started_) return;
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ToolLayer::Start() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written beside the app: the layout starts the same on every run.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer_);
    started_ = true;
}

bool ToolLayer::Feed(const SDL_Event& event) {
    if (!started_) return false;
    input_.Push(event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void ToolLayer::Begin() {
    if (!started_) Start();
    input_.Deliver([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend reads the buttons and the pointer from SDL's state, which is past the events held
    // back for later frames; and on X11 its global pointer stays behind one moved by XTest (remote
    // desktops, xdotool) until a button changes. The window's own events are current either way.
    input_.ApplyPointer(ImGui::GetIO());
    ImGui::NewFrame();
}

void ToolLayer::End() {
    ImGui::Render();
    hasFrame_ = true;
    Draw();
}

void ToolLayer::Draw() {
    if (hasFrame_) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

} // namespace eng::detail
