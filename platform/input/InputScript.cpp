// SPDX-License-Identifier: MIT
#include "platform/input/InputScript.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Turns gestures into per-frame event batches at the back of one queue, which TakeNextFrame drains
// from the front. With a 1/60 s step, a 0.1 s swipe makes 6 moves, so 8 batches counting press and
// release.
void InputScript::Swipe(Vector2 from, Vector2 to, float seconds) {
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / Clock::kFixedStep)));
    AddFrame({InputEvent::Pointer(PointerAction::Down, from)});
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // The last step takes `to` itself, because the interpolated sum could miss it by rounding.
        Vector2 p = i == steps ? to : from + (to - from) * t;
        AddFrame({InputEvent::Pointer(PointerAction::Move, p)});
    }
    AddFrame({InputEvent::Pointer(PointerAction::Up, to)});
}

void InputScript::Tap(Vector2 at) {
    AddFrame({InputEvent::Pointer(PointerAction::Down, at)});
    AddFrame({InputEvent::Pointer(PointerAction::Up, at)});
}

void InputScript::KeyPress(Key key) {
    AddFrame({InputEvent::KeyEvent(key, true)});
    AddFrame({InputEvent::KeyEvent(key, false)});
}

void InputScript::Wait(int frames) {
    // An empty batch still uses up a frame; a count of zero or less adds nothing.
    for (int i = 0; i < frames; ++i)
        AddFrame({});
}

void InputScript::AddFrame(std::vector<InputEvent> events) {
    frames_.push_back(std::move(events));
}

std::vector<InputEvent> InputScript::TakeNextFrame() {
    if (frames_.empty()) return {};
    std::vector<InputEvent> batch = std::move(frames_.front());
    frames_.pop_front();
    return batch;
}

} // namespace eng
