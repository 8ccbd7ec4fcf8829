// SPDX-License-Identifier: MIT
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputService.h"

namespace eng {
namespace {
// Answers input queries from the InputService of whichever World is current at the call; nothing
// is cached here, so a change of World shows in the next query.
InputService& TheInput() {
    return World::Current().Get<InputService>();
}
// Escape is the only key the game reads.
Key ToKey(KeyCode) {
    return Key::Back;
}
} // namespace

// The button test comes first, so for button 1 the service is not even looked up.
bool Input::PointerDown(int button) {
    return button == 0 && TheInput().pointerDown();
}
bool Input::PointerHeld(int button) {
    return button == 0 && TheInput().pointerHeld();
}
bool Input::PointerUp(int button) {
    return button == 0 && TheInput().pointerUp();
}

Vector3 Input::PointerViewport() {
    Vector2 n = TheInput().pointerPosition();
    return {n.x, n.y, 0};
}

bool Input::KeyDown(KeyCode key) {
    return TheInput().keyDown(ToKey(key));
}

} // namespace eng
