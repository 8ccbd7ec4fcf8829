// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"

namespace eng {

enum class PointerAction { Down, Move, Up };

// Keys the game reads. Esc, Backspace and the Android back button all arrive as Back (the backend maps
// them).
enum class Key { Back };

// One raw event from a backend or a script, waiting for the next frame's input stage.
struct InputEvent {
    enum class Kind { Pointer, Key } kind = Kind::Pointer;
    PointerAction action = PointerAction::Move;
    Vector2 position; // normalised viewport: x 0 left .. 1 right, y 0 bottom .. 1 top
    Key key = Key::Back;
    bool down = false; // key events: pressed (true) or released

    static InputEvent Pointer(PointerAction a, Vector2 normalised) { return {Kind::Pointer, a, normalised}; }
    static InputEvent KeyEvent(Key k, bool isDown) { return {Kind::Key, PointerAction::Move, {}, k, isDown}; }
};

} // namespace eng
