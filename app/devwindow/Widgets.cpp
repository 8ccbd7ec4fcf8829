// SPDX-License-Identifier: MIT
#include "app/devwindow/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <imgui_stdlib.h>

namespace app {

using nlohmann::json;

// Reads ImGui's state for the last item, so call it right after the widget it names, before
// anything else is drawn. A second note under the same name replaces the first box.
void WidgetMap::Note(std::string name) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    boxes_[std::move(name)] = {a.x, a.y, b.x, b.y, ImGui::IsItemVisible()};
}

// The box is returned as a copy, so it stays usable after Clear.
std::optional<WidgetMap::Box> WidgetMap::Find(std::string_view name) const {
    auto it = boxes_.find(std::string(name));
    if (it == boxes_.end()) return std::nullopt;
    return it->second;
}

namespace {

bool EditLeaf(const char* label, json& value) {
    if (value.is_boolean()) {
        bool v = value.get<bool>();
        if (!ImGui::Checkbox(label, &v)) return false;
        value = v;
        return true;
    }
    // Must come before the is_number test, which also accepts integers: a 3 would go through the
    // double box and be stored back as 3.0.
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        const int64_t step = 1, fastStep = 10;
        if (!ImGui::InputScalar(label, ImGuiDataType_S64, &v, &step, &fastStep)) return false;
        value = v;
        return true;
    }
    if (value.is_number()) {
        double v = value.get<double>();
        if (!ImGui::InputDouble(label, &v, 0.1, 1.0, "%.4g")) return false;
        value = v;
        return true;
    }
    if (value.is_string()) {
        std::string v = value.get<std::string>();
        if (!ImGui::InputText(label, &v)) return false;
        value = v;
        return true;
    }
    ImGui::LabelText(label, "%s", value.is_null() ? "null" : value.dump().c_str());
    return false;
}

} // namespace

bool EditJson(const char* label, json& value, bool writable) {
    if (!value.is_structured()) {
        ImGui::BeginDisabled(!writable);
        // EditLeaf stands first so that a read-only value is still drawn; with the operands
        // swapped, && would skip the widget.
        const bool changed = EditLeaf(label, value) && writable;
        ImGui::EndDisabled();
        return changed;
    }
    // The label alone is the node's id, so the node stays open when the item count in its text
    // changes.
    const bool open = ImGui::TreeNode(label, "%s  [%zu]", label, value.size());
    if (!open) return false;
    bool changed = false;
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            // The |= runs the call whatever `changed` holds; a short-circuiting || would leave the
            // remaining items undrawn in the frame of an edit.
            changed |= EditJson(std::to_string(i).c_str(), value[i], writable);
            ImGui::PopID();
        }
    } else {
        for (auto it = value.begin(); it != value.end(); ++it) {
            ImGui::PushID(it.key().c_str());
            changed |= EditJson(it.key().c_str(), it.value(), writable);
            ImGui::PopID();
        }
    }
    ImGui::TreePop();
    return changed;
}

void SameLineIfItFits(float width) {
    // The content region is relative to the window and item rectangles are in screen coordinates,
    // hence the added window position. With the edge at 400, the last item ending at 300 and a
    // spacing of 8, a width of 92 stays on the line and 93 wraps.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right) ImGui::SameLine();
}

float ButtonWidth(const char* label) {
    // The `true` leaves out what follows "##" in a label, which ImGui does not draw.
    return ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2;
}

float RadioButtonWidth(const char* label) {
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
           ImGui::CalcTextSize(label, nullptr, true).x;
}

float TextWidth(const char* text) {
    return ImGui::CalcTextSize(text).x;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 must be
    // made unsigned first.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

void Hint(const char* text) {
    ImGui::SameLine();
    ImGui::TextDisabled("(?)");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

} // namespace app
