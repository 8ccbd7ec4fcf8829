// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Service.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class InputService;
class World;

// How an immediate-mode button looks: its normal-state background picture and text colour.
struct GuiStyleState {
    Sprite background;
    Color textColor{0, 0, 0, 1};
};

struct GuiStyle {
    std::string name;
    GuiStyleState normal;
    int fontSize = 0; // 0: the renderer's default
};

// A button drawn in the latest ImmediateGui pass, for the renderer and the drive interface.
struct GuiButtonRecord {
    Rect rect; // pixels, y down from the top-left corner
    std::string label;
    Sprite background;
    bool pressed = false; // the held pointer armed it (for a pressed look)
    bool isLabel = false; // a caption drawn with Label: no plate, never clicked
};

// The immediate-mode ImmediateGui of one World. Components call its buttons from OnImmediateGui, which the
// World runs after the render and ImmediateGui stages of every frame; each pass records the buttons drawn in
// it, so a renderer can draw them once World::Frame returns.
//
// A button returns true on the frame a click on it completes: the pointer went down inside its
// rectangle (the first button drawn under the pointer takes the press) and came up inside it, on
// the same press. A button is the same from frame to frame while its rectangle and label stay the
// same. Main thread only.
class GuiService : public Service {
public:
    static constexpr ServiceSlot kSlot{FrameStage::None, 0};
    explicit GuiService(World& world);

    bool Button(const Rect& rect, std::string_view label, const GuiStyle* style = nullptr);
    // A caption in the pass, drawn in order with the buttons.
    void Label(const Rect& rect, std::string_view text);

    // The buttons and labels of the latest pass (empty if the latest frame drew none).
    const std::vector<GuiButtonRecord>& DrawnButtons() const;

    // Makes a button of the latest pass report a click in the next frame's pass, as if tapped. The
    // first button with that label, or the one at that position in the pass (for buttons without a
    // caption). False when the latest pass drew no such button.
    bool ClickByLabel(std::string_view label);
    bool ClickByIndex(size_t index);

private:
    struct Armed {
        Rect rect;
        std::string label;
        uint64_t press = 0;
    };
    struct Pending {
        std::optional<std::string> label;
        size_t index = 0;
        uint64_t requestedAt = 0; // frame count when asked; lands in the next pass only
    };
    void BeginPassIfNeeded();
    uint64_t Frame() const;

    World& world_;
    InputService& input_;
    std::vector<GuiButtonRecord> drawn_;
    uint64_t drawnFrame_ = UINT64_MAX;
    std::optional<Armed> armed_;
    std::optional<Pending> pending_;
};

} // namespace eng
