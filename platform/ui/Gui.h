// SPDX-License-Identifier: MIT
#pragma once
#include "platform/ui/GuiService.h"

#include <string_view>

namespace eng {

// The current World's immediate-mode pass, as game code calls it from OnImmediateGui. Rectangles are in
// screen pixels with y down from the top-left corner (the screen size is InputService's).
struct ImmediateGui {
    // True on the frame a click on this button completes (see GuiService).
    static bool Button(const Rect& rect, std::string_view text);
    static bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
    static void Label(const Rect& rect, std::string_view text);

    // For the drive interface and tests: see GuiService.
    static bool ClickByLabel(std::string_view label);
    static bool ClickByIndex(size_t index);
    static const std::vector<GuiButtonRecord>& DrawnButtons();
};

} // namespace eng
