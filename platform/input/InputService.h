// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"
#include "platform/core/Subscription.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class World;

// This frame's pointer and key state, fed by queued events (from a backend or a script).
//
// Timing: events queued between two frames take effect at the next frame's input stage, the first
// thing a frame does, so every component of that frame reads the same state. A frame takes at most
// one edge per button: a press and a release queued between the same two frames are seen on two
// consecutive frames (press frame, then release frame), so a quick tap still has its press frame,
// on which the pointer counts as held, and then its release frame. Later events wait their turn.
//
// Coordinates: the normalised viewport has x 0 at the left edge to 1 at the right and y 0 at the
// bottom to 1 at the top. Pixels as backends report them have y growing downward from the top
// edge. The pointer position is the last known one and stays put between presses.
//
// Taking a key: what stands over the game (an overlay, a system view) can take a key press before game
// code reads it. Key handlers are asked at the input stage, right after the frame's events are applied,
// once for each key that went down, newest handler first (the overlay opened last is on top); the first
// that answers true takes the press and the rest are not asked. A taken press reads as not down for the
// whole frame. A handler may add or drop handlers, its own included; one added meanwhile is asked from
// the next press on.
//
// Main thread only.
class InputService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::Input, 20};
    static constexpr int kDefaultScreenWidth = 540;
    static constexpr int kDefaultScreenHeight = 960;

    explicit InputService(World& world);
    void OnStage(World& world, FrameStage stage) override;

    // --- feeding ---
    void Queue(const InputEvent& event) { queue_.push_back(event); }
    void QueuePointer(PointerAction action, float x, float y) { Queue(InputEvent::Pointer(action, {x, y})); }
    // Pixels with y down from the top edge, converted with the current screen size.
    void QueuePointerPixels(PointerAction action, float px, float py) {
        Queue(InputEvent::Pointer(action, PixelsToNormalised({px, py})));
    }
    void QueueKey(Key key, bool down) { Queue(InputEvent::KeyEvent(key, down)); }
    size_t QueuedEvents() const { return queue_.size(); }

    // Scripted gestures (see InputScript); they start at the next frame, after any queued before.
    InputScript& script() { return script_; }
    void ScriptSwipe(Vector2 from, Vector2 to, float seconds) { script_.Swipe(from, to, seconds); }
    void ScriptTap(Vector2 at) { script_.Tap(at); }
    void ScriptKeyPress(Key key) { script_.KeyPress(key); }
    bool ScriptRunning() const { return !script_.Empty(); }

    // --- screen ---
    // The drawable size in pixels; a size that is not positive (a minimised window) is ignored.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Vector2 NormalisedToPixels(Vector2 normalised) const;
    Vector2 PixelsToNormalised(Vector2 pixels) const;

    // --- this frame ---
    bool pointerDown() const { return pointerDown_; }     // went down this frame
    bool pointerHeld() const { return pointerHeld_; }     // down now (the press frame included)
    bool pointerUp() const { return pointerUp_; }         // went up this frame
    Vector2 pointerPosition() const { return position_; } // normalised
    Vector2 pointerPixels() const { return NormalisedToPixels(position_); } // y down
    // Presses so far: tells one press from the next (a button remembers which press armed it).
    uint64_t pressCount() const { return pressCount_; }

    // Went down this frame and no key handler took it.
    bool keyDown(Key key) const { return keys_[Index(key)].down; }
    // Went down this frame and a key handler took it.
    bool keyTaken(Key key) const { return keys_[Index(key)].taken; }

    // --- taking keys ---
    // Answers true to take the press of `key`.
    using KeyHandler = std::function<bool(Key key)>;
    // Asks `handler` about key presses until the subscription goes; the service may go first.
    [[nodiscard]] Subscription AddKeyHandler(KeyHandler handler);

private:
    struct KeyState {
        bool down = false, held = false, up = false, taken = false;
    };
    struct KeyHandlerEntry {
        KeyHandler fn;
        bool removed = false;
    };
    using KeyHandlerList = std::vector<std::shared_ptr<KeyHandlerEntry>>;
    void OfferKeyPresses();
    static constexpr size_t kKeyCount = 1;
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const InputEvent& event);

    std::deque<InputEvent> queue_;
    InputScript script_;
    int width_ = kDefaultScreenWidth, height_ = kDefaultScreenHeight;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 position_{0.5f, 0.5f};
    uint64_t pressCount_ = 0;
    std::array<KeyState, kKeyCount> keys_{};
    std::shared_ptr<KeyHandlerList> keyHandlers_ = std::make_shared<KeyHandlerList>();
};

} // namespace eng
