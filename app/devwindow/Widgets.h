// SPDX-License-Identifier: MIT
// Shared by the developer's window's panels: where their widgets were drawn, and a JSON value editor.
#pragma once
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace app {

// Where named widgets were drawn in the latest frame, in window pixels: scripts and the window test
// find a control by name and press it as a person would.
class WidgetMap {
public:
    struct Box {
        float x0, y0, x1, y1;
        bool visible; // not scrolled or clipped out of its window
        float cx() const { return (x0 + x1) / 2; }
        float cy() const { return (y0 + y1) / 2; }
    };
    // Records the widget just drawn under `name`.
    void Note(std::string name);
    std::optional<Box> Find(std::string_view name) const;
    void Clear() { boxes_.clear(); }

private:
    std::unordered_map<std::string, Box> boxes_;
};

// Draws a JSON value with a widget for its type: a checkbox for a boolean, a number box for a number,
// a text box for a text, a folding node for a list or an object (its items inside). Returns true in
// the frame the person changed it, with `value` holding the new value. Read-only values are drawn
// greyed and cannot change.
bool EditJson(const char* label, nlohmann::json& value, bool writable);

// A small "(?)" that shows `text` while hovered.
void Hint(const char* text);

// Rows that wrap: the next widget, `width` pixels wide, goes on the line of the one before when it fits
// there and starts a line of its own when it does not, so a narrow window shows every widget whole
// instead of cutting the last of a row at its edge.
void SameLineIfItFits(float width);
// Widths of widgets as Dear ImGui draws them, for SameLineIfItFits.
float ButtonWidth(const char* label);
float RadioButtonWidth(const char* label);
float TextWidth(const char* text);

// Whether `text` holds `part`, letters compared without case; an empty part is in every text (the filters'
// empty search shows everything).
bool ContainsNoCase(std::string_view text, std::string_view part);

// The colour of error texts in every panel.
inline const ImVec4 kErrorText{1.0f, 0.42f, 0.38f, 1};

} // namespace app
