// SPDX-License-Identifier: MIT
#pragma once
#include "app/WorldControls.h"
#include "app/devwindow/Widgets.h"

#include <cstdint>
#include <string>

namespace app {

// Every control the drive interface has over the simulated world, as widgets: network reachability,
// focus, the wall clock, the time scale with pause and step; the ad network's script per format, the
// person's actions on the advert on screen, paid events; the consent platform's script; the cloud's
// remote configuration and failures. Each calls the function the drive's command calls
// (WorldControls.h) or writes the same script, so a control does here what it does in a script.
class ServicesPanel {
public:
    explicit ServicesPanel(WidgetMap& widgets) : widgets_(widgets) {}
    void Build(eng::World& world);

    // The run loop's pause and single steps (the drive steps by its own commands).
    bool paused = false;
    int stepsAsked = 0;

private:
    void Show(const eng::Result<void>& result, const char* done);
    void App(eng::World& world);
    void Ads(eng::World& world);
    void Consent(eng::World& world);
    void Remote(eng::World& world);

    WidgetMap& widgets_;
    std::string status_;
    bool statusIsError_ = false;
    std::string wallText_;
    std::string failMessage_;
    int paidFormat_ = 0;
    std::string paidCurrency_ = "USD";
    int64_t paidMicros_ = 1000;
    std::string remoteConfig_ = "{}";
};

} // namespace app
