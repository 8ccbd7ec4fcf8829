// SPDX-License-Identifier: MIT
#include "platform/window/detail/ToolInputQueue.h"

#include <imgui.h>

namespace eng::detail {
namespace {

// Dear ImGui's index of an SDL mouse button, or -1 for one it does not read.
int ButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// The change flags start empty on each call, while buttons_ and keys_ carry over between calls. A
// click and a second press queued together (down, up, down) therefore take three calls, one event
// each.
void ToolInputQueue::Deliver(const std::function<void(const SDL_Event&)>& deliver) {
    std::array<bool, 3> buttonChanged{};
    std::bitset<SDL_NUM_SCANCODES> keyChanged;
    while (!waiting_.empty()) {
        const SDL_Event& e = waiting_.front();
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (const int b = ButtonIndex(e.button.button); b >= 0 && buttons_[b] != down) {
                // Returning before the pop and before any state is written leaves this event at
                // the front, so the next call examines it afresh.
                if (buttonChanged[b]) return;
                buttonChanged[b] = true;
                buttons_[b] = down;
            }
            pointerKnown_ = true;
            x_ = static_cast<float>(e.button.x);
            y_ = static_cast<float>(e.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            // The frame of a press or release shows the pointer where it happened.
            if (buttonChanged[0] || buttonChanged[1] || buttonChanged[2]) return;
            pointerKnown_ = true;
            x_ = static_cast<float>(e.motion.x);
            y_ = static_cast<float>(e.motion.y);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointerKnown_ = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const size_t key = static_cast<size_t>(e.key.keysym.scancode);
            const bool down = e.type == SDL_KEYDOWN;
            if (key < keys_.size() && keys_[key] != down) { // a repeat changes nothing
                if (keyChanged[key]) return;
                keyChanged.set(key);
                keys_[key] = down;
            }
            break;
        }
        default:
            break;
        }
        // The reference points into the queue, so the event is handed on before the pop destroys
        // it.
        deliver(e);
        waiting_.pop_front();
    }
}

void ToolInputQueue::ApplyPointer(ImGuiIO& io) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        io.MouseDown[i] = buttons_[i];
    // With the pointer unknown, MousePos keeps what the platform backend's new frame put there.
    if (pointerKnown_) io.MousePos = {x_, y_};
}

void ToolInputQueue::Clear() {
    waiting_.clear();
    // A release that goes elsewhere after the tool closes would otherwise leave its button held in
    // ApplyPointer, and the next press would not count as a change.
    buttons_ = {};
    keys_.reset();
}

} // namespace eng::detail
