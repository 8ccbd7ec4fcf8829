// SPDX-License-Identifier: MIT
#pragma once
#include "app/devwindow/ConsoleLog.h"
#include "app/devwindow/ConsolePanel.h"
#include "app/devwindow/Inspector.h"
#include "app/devwindow/ServicesPanel.h"
#include "app/devwindow/StatsPanel.h"
#include "app/devwindow/Widgets.h"
#include "platform/backend/Backend.h"

#include <optional>

namespace app {

// The developer's window that F1 opens over the game in the app's window: an inspector, a console,
// the services panel and stats, as tabs of one Dear ImGui window drawn after the game and the adverts.
// Only the windowed app makes one (headless runs, the drive interface and the tests of the game never
// do), and the window backend draws it only while it is open.
class DevWindow : public eng::WindowTool {
public:
    enum class Tab { Inspector, Console, Services, Stats };
    static constexpr const char* kTitle = "Developer  (F1 hides)";

    explicit DevWindow(eng::World& world);
    void Build(eng::World& world, const eng::FrameStats& stats, const eng::FrameTimes& times) override;

    // The run loop asks before each frame whether the world runs it: not while paused, except once for
    // each step asked for.
    bool TakeFrame() override;

    // Shows a tab from the next frame on (as a click on its title does).
    void Show(Tab tab) { showTab_ = tab; }
    Inspector& inspector() { return inspector_; }
    ConsolePanel& console() { return consolePanel_; }
    ServicesPanel& services() { return services_; }
    // Where the named widgets were drawn in the latest frame (see the panels for the names).
    const WidgetMap& widgets() const { return widgets_; }

private:
    WidgetMap widgets_;
    ConsoleLog log_;
    Inspector inspector_{widgets_};
    ConsolePanel consolePanel_{log_, widgets_};
    ServicesPanel services_{widgets_};
    StatsPanel stats_;
    std::optional<Tab> showTab_;
};

} // namespace app
