// SPDX-License-Identifier: MIT
#include "platform/window/detail/SdlEvents.h"

#include <SDL.h>

#include <algorithm>

namespace eng::detail {
namespace {

// Translates SDL events into a window action or a game input event, or an empty result for those
// it ignores. Positions become fractions of the window with y up. Map keeps state between calls:
// `mouseDown_`, `touching_` and `finger_` let one pointer through at a time, so events must be
// passed in the order they arrive.
bool IsBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

Vector2 FromWindow(int x, int y, int w, int h) {
    // A window without a size gives the middle instead of dividing by zero.
    const float nx = w > 0 ? static_cast<float>(x) / static_cast<float>(w) : 0.5f;
    const float ny = h > 0 ? static_cast<float>(y) / static_cast<float>(h) : 0.5f;
    // SDL counts y downwards, so 150 in a window 600 high becomes 0.75.
    return {std::clamp(nx, 0.0f, 1.0f), std::clamp(1 - ny, 0.0f, 1.0f)};
}

Vector2 FromTouch(float x, float y) {
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(1 - y, 0.0f, 1.0f)};
}

MappedEvent Pointer(PointerAction a, Vector2 at) {
    return {WindowAction::None, InputEvent::Pointer(a, at)};
}
MappedEvent Action(WindowAction a) {
    return {a, std::nullopt};
}

} // namespace

MappedEvent SdlEventMap::Map(const SDL_Event& e, int w, int h) {
    switch (e.type) {
    case SDL_QUIT:
        return Action(WindowAction::Close);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Action(WindowAction::Close);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Action(WindowAction::Resized);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Action(WindowAction::FocusGained);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Action(WindowAction::FocusLost);
        default:
            return {};
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // A held key counts as one press.
        if (e.key.repeat) return {};
        const SDL_Keycode key = e.key.keysym.sym;
        if (IsBackKey(key)) return {WindowAction::None, InputEvent::KeyEvent(Key::Back, down)};
        if (!down) return {};
        if (key == SDLK_F1) return Action(WindowAction::ToggleTool);
        return {};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events; taking those would double each tap.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || touching_) return {};
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Drops a release whose press was ignored, such as one made during a touch.
        if (down == mouseDown_) return {};
        mouseDown_ = down;
        return Pointer(down ? PointerAction::Down : PointerAction::Up,
                       FromWindow(e.button.x, e.button.y, w, h));
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || touching_) return {};
        return Pointer(PointerAction::Move, FromWindow(e.motion.x, e.motion.y, w, h));
    case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (touching_ || mouseDown_) return {};
        touching_ = true;
        finger_ = static_cast<int64_t>(e.tfinger.fingerId);
        return Pointer(PointerAction::Down, FromTouch(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only the finger that started the touch may move or end it.
        if (!touching_ || static_cast<int64_t>(e.tfinger.fingerId) != finger_) return {};
        const bool up = e.type == SDL_FINGERUP;
        if (up) touching_ = false;
        return Pointer(up ? PointerAction::Up : PointerAction::Move, FromTouch(e.tfinger.x, e.tfinger.y));
    }
    default:
        return {};
    }
}

} // namespace eng::detail
