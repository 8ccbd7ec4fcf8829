// SPDX-License-Identifier: MIT
#pragma once
#include "platform/input/InputEvent.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace eng {

// Scripted input for headless runs, bots and tests: a queue of event batches, one batch per frame.
// The input service takes the next batch at each input stage, so a gesture plays out over real frames
// of the fixed-step clock instead of collapsing into one. Gestures queue behind each other.
class InputScript {
public:
    // Press at `from` on the first frame, move in equal steps to reach `to` after `seconds` (rounded
    // to whole 1/60 s frames, at least one), release at `to` on the frame after. The pointer is held
    // for `seconds` of the fixed-step clock and the last held frame is at `to`.
    void Swipe(Vector2 from, Vector2 to, float seconds);
    // Press on the first frame, release on the next, without moving.
    void Tap(Vector2 at);
    // The key goes down on the first frame and up on the next.
    void KeyPress(Key key);
    // Frames with no events (a pause between gestures).
    void Wait(int frames);
    void AddFrame(std::vector<InputEvent> events);

    bool Empty() const { return frames_.empty(); }
    size_t FramesLeft() const { return frames_.size(); }
    // The batch for this frame (empty when the script has run out).
    std::vector<InputEvent> TakeNextFrame();
    void Clear() { frames_.clear(); }

private:
    std::deque<std::vector<InputEvent>> frames_;
};

} // namespace eng
