// SPDX-License-Identifier: MIT
// Internal to the window module: the window's events on their way to Dear ImGui, one change of each
// mouse button and key per frame.
#pragma once
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <deque>
#include <functional>

struct ImGuiIO;

namespace eng::detail {

// Dear ImGui 1.86 reads the mouse buttons and keys as states at the start of each frame and keeps no
// queue of their changes. Its SDL backend keeps one press per frame, so a lone click between two frames
// survives, but a second click in that frame is lost, and so is a key pressed and released in it. This
// queue hands the events on in order and stops at the first that would change a mouse button or key a
// second time this frame, or that moves the pointer after a button changed in it: that one and every
// event after it wait for the next frame, so each press and each release has a frame of its own, at the
// place where it happened, as they have in the game's input. The pointer Dear ImGui reads
// is the one the delivered events left, not SDL's, which is already past the events held back.
// Main thread only.
class ToolInputQueue {
public:
    void Push(const SDL_Event& event) { waiting_.push_back(event); }
    // At the start of a frame: hands `deliver` this frame's share of the events, in order.
    void Deliver(const std::function<void(const SDL_Event&)>& deliver);
    // After the platform backend's new frame: the pointer's buttons and place as the delivered events
    // left them (the place only while the pointer is known to be over the window).
    void ApplyPointer(ImGuiIO& io) const;
    // Forgets what waits and what is held down: the tool closed, and its events went elsewhere.
    void Clear();
    size_t waiting() const { return waiting_.size(); }

private:
    std::deque<SDL_Event> waiting_;
    bool pointerKnown_ = false;
    float x_ = 0, y_ = 0;
    std::array<bool, 3> buttons_{}; // left, right, middle, as Dear ImGui numbers them
    std::bitset<SDL_NUM_SCANCODES> keys_;
};

} // namespace eng::detail
