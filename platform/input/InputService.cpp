// SPDX-License-Identifier: MIT
#include "platform/input/InputService.h"

#include <algorithm>

namespace eng {

// Turns queued pointer and key events into one frame's input state. At the Input stage the last
// frame's edges are cleared, the script's batch joins the queue, events are applied from the front
// until one is refused, and new key presses go to the handlers. Held flags and the pointer
// position carry over between frames.
InputService::InputService(World&) {}

void InputService::OnStage(World&, FrameStage stage) {
    if (stage != FrameStage::Input) return;
    pointerDown_ = pointerUp_ = false;
    for (KeyState& k : keys_)
        k.down = k.up = k.taken = false;
    for (const InputEvent& e : script_.TakeNextFrame())
        queue_.push_back(e);
    // A refused event stays at the front and blocks those behind it, pointer and key alike, so
    // order is kept.
    while (!queue_.empty() && Apply(queue_.front()))
        queue_.pop_front();
    OfferKeyPresses();
}

Subscription InputService::AddKeyHandler(KeyHandler handler) {
    if (!handler) return {};
    auto entry = std::make_shared<KeyHandlerEntry>(KeyHandlerEntry{std::move(handler)});
    keyHandlers_->push_back(entry);
    // Weak pointers let the subscription outlive the service.
    return Subscription([list = std::weak_ptr<KeyHandlerList>(keyHandlers_), weak = std::weak_ptr(entry)] {
        const std::shared_ptr<KeyHandlerEntry> e = weak.lock();
        if (!e) return;
        // Erasing does not reach the copy OfferKeyPresses walks; this flag does.
        e->removed = true;
        if (const std::shared_ptr<KeyHandlerList> l = list.lock()) std::erase(*l, e);
    });
}

void InputService::OfferKeyPresses() {
    for (size_t i = 0; i < kKeyCount; ++i) {
        KeyState& k = keys_[i];
        if (!k.down || keyHandlers_->empty()) continue;
        // A copy: a handler may drop itself (an overlay that closes) or add another.
        const KeyHandlerList asked = *keyHandlers_;
        for (auto it = asked.rbegin(); it != asked.rend(); ++it)
            if (!(*it)->removed && (*it)->fn(static_cast<Key>(i))) {
                // `held` stays set, so repeats are still ignored and the release still registers.
                k.down = false;
                k.taken = true;
                break;
            }
    }
}

bool InputService::Apply(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) {
        KeyState& k = keys_[Index(e.key)];
        if (e.down) {
            if (k.held) return true; // a repeat, not a new press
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
            // Down, Up, Down queued together take three frames: press, release, press.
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
    // Not reached by a refused event, so the pointer moves only once its edge applies.
    position_ = e.position;
    return true;
}

void InputService::SetScreenSize(int width, int height) {
    // Keeps both sizes above zero, as PixelsToNormalised divides by them.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

// Flips y: at 540 x 960, (0.5, 0.25) gives (270, 720).
Vector2 InputService::NormalisedToPixels(Vector2 n) const {
    return {n.x * static_cast<float>(width_), (1.0f - n.y) * static_cast<float>(height_)};
}

Vector2 InputService::PixelsToNormalised(Vector2 p) const {
    return {p.x / static_cast<float>(width_), 1.0f - p.y / static_cast<float>(height_)};
}

} // namespace eng
