// SPDX-License-Identifier: MIT
#include "platform/ui/GuiService.h"

#include "platform/core/World.h"
#include "platform/input/InputService.h"

namespace eng {

// Each Button or Label call appends a record to drawn_, which the first such call of a new frame
// empties. Clicks are decided inside Button itself: a press arms one rectangle and label together
// with its press number, and the release counts only for that same button and press. ClickByLabel
// and ClickByIndex merely store a request, which the matching Button call answers in the following
// frame.
GuiService::GuiService(World& world) : world_(world), input_(world.Get<InputService>()) {}

uint64_t GuiService::Frame() const {
    return world_.clock().frameCount();
}

void GuiService::BeginPassIfNeeded() {
    const uint64_t frame = Frame();
    if (drawnFrame_ == frame) return;
    drawn_.clear();
    drawnFrame_ = frame;
    // A request made in frame 10 is due in frame 11, so a pass starting in frame 12 or later drops
    // it.
    if (pending_ && frame > pending_->requestedAt + 1) pending_.reset();
}

bool GuiService::Button(const Rect& rect, std::string_view label, const GuiStyle* style) {
    BeginPassIfNeeded();
    const size_t index = drawn_.size();
    const Vector2 at = input_.pointerPixels();
    const uint64_t press = input_.pressCount();
    const bool inside = rect.Contains(at);
    const auto isThis = [&](const Armed& a) { return a.rect == rect && a.label == label; };

    if (input_.pointerDown() && inside && !(armed_ && armed_->press == press))
        armed_ = Armed{rect, std::string(label), press};
    bool clicked = false;
    if (input_.pointerUp() && armed_ && armed_->press == press && isThis(*armed_)) {
        armed_.reset();
        clicked = inside;
    }
    if (pending_ && Frame() == pending_->requestedAt + 1 &&
        (pending_->label ? *pending_->label == label : pending_->index == index)) {
        // Cleared at once, so a second button with the same label does not click too.
        pending_.reset();
        clicked = true;
    }

    GuiButtonRecord record{rect, std::string(label), style ? style->normal.background : Sprite{}};
    record.pressed = input_.pointerHeld() && armed_ && armed_->press == press && isThis(*armed_);
    drawn_.push_back(std::move(record));
    return clicked;
}

void GuiService::Label(const Rect& rect, std::string_view text) {
    BeginPassIfNeeded();
    GuiButtonRecord record{rect, std::string(text), Sprite{}};
    record.isLabel = true;
    drawn_.push_back(std::move(record));
}

const std::vector<GuiButtonRecord>& GuiService::DrawnButtons() const {
    static const std::vector<GuiButtonRecord> kNone;
    // drawn_ keeps an older pass until the next widget call, so a frame that drew nothing gets the
    // empty list.
    return drawnFrame_ == Frame() ? drawn_ : kNone;
}

bool GuiService::ClickByLabel(std::string_view label) {
    for (const auto& b : DrawnButtons())
        if (!b.isLabel && b.label == label) {
            pending_ = Pending{std::string(label), 0, Frame()};
            return true;
        }
    return false;
}

bool GuiService::ClickByIndex(size_t index) {
    // Captions count towards the index, because Label appends to the same list.
    if (index >= DrawnButtons().size()) return false;
    pending_ = Pending{std::nullopt, index, Frame()};
    return true;
}

} // namespace eng
