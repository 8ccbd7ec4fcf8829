// SPDX-License-Identifier: MIT
#include "platform/input/InputService.h"

namespace eng {

// Turns queued events into per-frame state. At the input stage, OnStage clears the last edges,
// appends the script's batch behind events already queued, then applies events from the front
// until Apply refuses one. That event and those behind it keep their order for the next frame.
InputService::InputService(World&) {}

void InputService::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    pointerDown_ = pointerUp_ = false;
    for (KeyState& k : keys_)
        k.down = k.up = false;
    for (const InputEvent& e : script_.TakeNextFrame())
        queue_.push_back(e);
    while (!queue_.empty() && Apply(queue_.front()))
        queue_.pop_front();
}

bool InputService::Apply(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) {
        KeyState& k = keys_[Index(e.key)];
        if (e.down) {
            if (k.held) return true; // a repeat, not a new press
            // Press, release, press queued together therefore spread over three frames.
            if (k.up) return false;
            k.down = k.held = true;
        } else {
            if (!k.held) return true;
            if (k.down) return false;
            k.held = false;
            k.up = true;
        }
        return true;
    }
    switch (e.action) {
    case PointerAction::Down:
        if (!pointerHeld_) {
            // Returning here leaves position_ untouched, so the new position arrives together with
            // its press.
            if (pointerUp_) return false;
            pointerDown_ = pointerHeld_ = true;
            ++pressCount_;
        }
        break;
    case PointerAction::Up:
        if (pointerHeld_) {
            if (pointerDown_) return false;
            pointerHeld_ = false;
            pointerUp_ = true;
        }
        break;
    case PointerAction::Move:
        break;
    }
    position_ = e.position;
    return true;
}

void InputService::SetScreenSize(int width, int height) {
    // Keeping both sizes above zero also protects the divisions in PixelsToNormalised.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

Vector2 InputService::NormalisedToPixels(Vector2 n) const {
    // At 540 by 960, (0.5, 0.25) gives (270, 720).
    return {n.x * static_cast<float>(width_), (1.0f - n.y) * static_cast<float>(height_)};
}

Vector2 InputService::PixelsToNormalised(Vector2 p) const {
    return {p.x / static_cast<float>(width_), 1.0f - p.y / static_cast<float>(height_)};
}

} // namespace eng
