// SPDX-License-Identifier: MIT
#include "app/devwindow/DevWindow.h"

#include <algorithm>
#include <string>

namespace app {

// Puts the developer's panels in one ImGui window and decides whether the world may run its next
// frame. Build draws the tabs and passes the open one to its panel, while TakeFrame reads the
// pause and step count held in services_. The log listener keeps a reference to the world to stamp
// each line with its frame, so the world has to outlive this object.
DevWindow::DevWindow(eng::World& world) {
    // The console holds what was logged since the window's app started, open or not.
    log_.Listen([&world] { return world.clock().frameCount(); });
}

// Each call while paused uses up one asked step: with two asked, two calls return true and the
// third false. Call it once per frame.
bool DevWindow::TakeFrame() {
    if (!services_.paused) return true;
    if (services_.stepsAsked == 0) return false;
    --services_.stepsAsked;
    return true;
}

void DevWindow::Build(eng::World& world, const eng::FrameStats& stats, const eng::FrameTimes& times) {
    widgets_.Clear();
    // Recording and the outline come before Begin, so they go on while the window is collapsed and
    // Build returns early.
    stats_.Record(stats, times);
    inspector_.DrawOutline(world, *ImGui::GetBackgroundDrawList());

    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Over the top of a portrait screen: the stage below it stays in view. It moves and resizes.
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Once);
    // On a screen 1000 high the window gets 460; on one 600 high, 276 is too little and it gets
    // 320.
    ImGui::SetNextWindowSize({screen.x - 16, std::max(320.0f, screen.y * 0.46f)}, ImGuiCond_Once);
    ImGui::SetNextWindowBgAlpha(0.9f);
    if (!ImGui::Begin(kTitle, nullptr, ImGuiWindowFlags_NoSavedSettings)) {
        // ImGui wants End for every Begin, even one that returned false.
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("panels")) {
        const int errors = log_.Lines(eng::LogLevel::Error);
        // ImGui takes the tab's identity from the part after ###, so the tab stays the same one
        // while the error count in its title changes.
        const std::string consoleTitle = errors ? "Console (" + std::to_string(errors) + " errors)###console"
                                                : std::string("Console###console");
        struct Page {
            Tab tab;
            const char* title;
            const char* name;
        };
        const Page pages[] = {{Tab::Inspector, "Inspector", "tab:inspector"},
                              {Tab::Console, consoleTitle.c_str(), "tab:console"},
                              {Tab::Services, "Services", "tab:services"},
                              {Tab::Stats, "Stats", "tab:stats"}};
        for (const Page& page : pages) {
            ImGuiTabItemFlags flags = 0;
            if (showTab_ == page.tab) flags |= ImGuiTabItemFlags_SetSelected;
            if (page.tab == Tab::Console && errors)
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{1.0f, 0.45f, 0.4f, 1});
            const bool open = ImGui::BeginTabItem(page.title, nullptr, flags);
            // Popped before the continue and the panel's own drawing, so only the tab's label is
            // tinted and the style stack stays balanced.
            if (page.tab == Tab::Console && errors) ImGui::PopStyleColor();
            widgets_.Note(page.name);
            if (!open) continue;
            switch (page.tab) {
            case Tab::Inspector:
                inspector_.Build(world);
                break;
            case Tab::Console:
                consolePanel_.Build();
                break;
            case Tab::Services:
                services_.Build(world);
                break;
            case Tab::Stats:
                stats_.Build(world);
                break;
            }
            ImGui::EndTabItem();
        }
        // A request selects its tab once; if kept, it would pull the user back to that tab every
        // frame.
        showTab_.reset();
        ImGui::EndTabBar();
    }
    ImGui::End();
}

} // namespace app
