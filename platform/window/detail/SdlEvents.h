// SPDX-License-Identifier: MIT
// Internal to the window module: what one SDL event means to the app.
#pragma once
#include "platform/input/InputEvent.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace eng::detail {

// What the window loop does about an event beyond feeding input.
enum class WindowAction {
    None,
    Close,   // the window's close button, or the process was asked to quit
    Resized, // read the drawable size again
    FocusGained,
    FocusLost,
    ToggleTool, // F1: the developer's tool (WindowTool)
};

struct MappedEvent {
    WindowAction action = WindowAction::None;
    std::optional<InputEvent> input; // for InputService (normalised, y up)
};

// Turns SDL events into the primary pointer and the back key. The mouse's left button and the first
// finger touching the screen are the primary pointer; further fingers, other buttons and the mouse
// events SDL makes up from touches are ignored, and a second press of the pointer that is already
// down is dropped. Positions come out normalised with y up. Esc, Backspace and the Android back key
// (AC_BACK) are the back key; key repeats are dropped.
class SdlEventMap {
public:
    // `windowWidth` x `windowHeight`: the window's size in the units of mouse events.
    MappedEvent Map(const SDL_Event& event, int windowWidth, int windowHeight);
    bool pointerDown() const { return mouseDown_ || touching_; }

private:
    bool mouseDown_ = false;
    bool touching_ = false;
    int64_t finger_ = 0; // while touching: the finger that is the primary pointer
};

} // namespace eng::detail
