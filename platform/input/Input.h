// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

namespace eng {

// Keys as game code names them. Escape is the back key (Esc, Backspace and Android back).
enum class KeyCode { Escape };

// The current World's input, as game code reads it. Only the primary pointer exists: button 0 is the
// left mouse button or the first touch; any other button reads as never pressed.
struct Input {
    static bool PointerDown(int button); // went down this frame
    static bool PointerHeld(int button); // held this frame (the press frame included)
    static bool PointerUp(int button);   // went up this frame
    // Pixels from the bottom-left corner (y up), z 0.
    // Normalised viewport: x 0 left .. 1 right, y 0 bottom .. 1 top, z 0.
    static Vector3 PointerViewport();
    static bool KeyDown(KeyCode key);
};

} // namespace eng
