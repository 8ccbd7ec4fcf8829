// SPDX-License-Identifier: MIT
#include "platform/ui/Gui.h"

#include "platform/core/World.h"

namespace eng {
namespace {
GuiService& TheGui() {
    return World::Current().Get<GuiService>();
}
} // namespace

bool GUI::Button(const Rect& rect, std::string_view text) {
    return TheGui().Button(rect, text);
}
bool GUI::Button(const Rect& rect, std::string_view text, const GUIStyle& style) {
    return TheGui().Button(rect, text, &style);
}
bool GUI::ClickByLabel(std::string_view label) {
    return TheGui().ClickByLabel(label);
}
bool GUI::ClickByIndex(size_t index) {
    return TheGui().ClickByIndex(index);
}
const std::vector<GuiButtonRecord>& GUI::DrawnButtons() {
    return TheGui().DrawnButtons();
}

} // namespace eng
