// SPDX-License-Identifier: MIT
#include "app/devwindow/ConsolePanel.h"

#include <imgui_stdlib.h>
#include <string>

namespace app {
namespace {

// Draws the console with Dear ImGui: a row of level filters, a search box and the matching log
// lines below. Everything is read from the log again on each Build, and the controls write
// straight into filter before the list is taken, so a change shows in the same frame.
const ImVec4 kWarningText{1.0f, 0.85f, 0.35f, 1};
const ImU32 kErrorBand = IM_COL32(110, 20, 20, 150);

} // namespace

void ConsolePanel::Build() {
    using eng::LogLevel;
    // These totals come from the log, not the filter: they count repeats and lines hidden from the
    // list.
    const std::string info = "info " + std::to_string(log_.Lines(LogLevel::Info));
    const std::string warnings = "warnings " + std::to_string(log_.Lines(LogLevel::Warning));
    const std::string errors = "errors " + std::to_string(log_.Lines(LogLevel::Error));
    ImGui::Checkbox(info.c_str(), &filter.info);
    widgets_.Note("console:info");
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, kWarningText);
    ImGui::Checkbox(warnings.c_str(), &filter.warning);
    ImGui::PopStyleColor();
    widgets_.Note("console:warnings");
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, kErrorText);
    ImGui::Checkbox(errors.c_str(), &filter.error);
    ImGui::PopStyleColor();
    widgets_.Note("console:errors");
    ImGui::SameLine();
    if (ImGui::Button("Clear")) log_.Clear();
    widgets_.Note("console:clear");
    // A negative width stops that many pixels short of the right edge, which leaves room for the
    // follow box.
    ImGui::SetNextItemWidth(-90);
    ImGui::InputTextWithHint("##search", "search", &filter.search);
    widgets_.Note("console:search");
    ImGui::SameLine();
    ImGui::Checkbox("follow", &follow_);

    // Taken after the Clear button has run, because clearing the log would leave these pointers
    // dangling.
    const auto shown = log_.Shown(filter);
    if (ImGui::BeginChild("lines", {0, 0}, true, ImGuiWindowFlags_HorizontalScrollbar)) {
        // Only the rows in view are submitted, so a full log costs little to draw. The clipper
        // places the rest by assuming equal row heights.
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(shown.size()));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const ConsoleLog::Entry& e = *shown[static_cast<size_t>(i)];
                if (e.level == LogLevel::Error) {
                    const ImVec2 at = ImGui::GetCursorScreenPos();
                    // Drawn before the text, so the band lies behind it.
                    ImGui::GetWindowDrawList()->AddRectFilled(
                        at, {at.x + ImGui::GetContentRegionAvail().x, at.y + ImGui::GetTextLineHeight()},
                        kErrorBand);
                }
                if (e.count > 1) {
                    ImGui::TextDisabled("%5dx", e.count);
                    ImGui::SameLine();
                } else {
                    ImGui::TextDisabled("     ");
                    ImGui::SameLine();
                }
                // TextColored takes a format string, so the line goes through "%s"; otherwise a
                // percent sign in it would be read as a conversion.
                if (e.level == LogLevel::Info)
                    ImGui::TextUnformatted(e.text.c_str());
                else
                    ImGui::TextColored(e.level == LogLevel::Error ? kErrorText : kWarningText, "%s",
                                       e.text.c_str());
                if (ImGui::IsItemHovered()) {
                    // The whole line, wrapped, with when it came.
                    ImGui::BeginTooltip();
                    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
                    ImGui::TextUnformatted(e.text.c_str());
                    ImGui::PopTextWrapPos();
                    // The temporary string behind c_str() lives until this call ends. The first
                    // frame is added only for a repeated line.
                    ImGui::TextDisabled(
                        "%s, frame %llu%s", eng::LogLevelName(e.level),
                        static_cast<unsigned long long>(e.lastFrame),
                        e.count > 1 ? (" (first " + std::to_string(e.firstFrame) + ")").c_str() : "");
                    ImGui::EndTooltip();
                }
            }
        }
        // Scrolls only when the number of shown lines changes, so the reader can scroll back in
        // between. A repeat folded into its entry does not move the view.
        if (follow_ && shown.size() != shownBefore_) ImGui::SetScrollHereY(1.0f);
        shownBefore_ = shown.size();
    }
    // EndChild is due even when BeginChild returned false, hence outside the if.
    ImGui::EndChild();
}

} // namespace app
