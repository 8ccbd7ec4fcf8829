// SPDX-License-Identifier: MIT
#include "platform/ui/Gui.h"

#include "platform/core/World.h"

namespace eng {
namespace {
// Forwards the static immediate-mode GUI calls to the GuiService of the current World, looked up
// afresh on each call, so no service reference is kept here when the current World changes.
GuiService& TheGui() {
    return World::Current().Get<GuiService>();
}
} // namespace

bool ImmediateGui::Button(const Rect& rect, std::string_view text) {
    return TheGui().Button(rect, text);
}
bool ImmediateGui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    // The style travels as a pointer, which the overload without one leaves out.
    return TheGui().Button(rect, text, &style);
}
void ImmediateGui::Label(const Rect& rect, std::string_view text) {
    TheGui().Label(rect, text);
}
bool ImmediateGui::ClickByLabel(std::string_view label) {
    return TheGui().ClickByLabel(label);
}
bool ImmediateGui::ClickByIndex(size_t index) {
    return TheGui().ClickByIndex(index);
}
const std::vector<GuiButtonRecord>& ImmediateGui::DrawnButtons() {
    return TheGui().DrawnButtons();
}

} // namespace eng
