// SPDX-License-Identifier: MIT
#include "app/Window.h"

#include "platform/app/Application.h"

#include <algorithm>
#include <chrono>

namespace app {
namespace {
ToolMaker toolMaker = nullptr;
} // namespace

void SetToolMaker(ToolMaker maker) {
    toolMaker = maker;
}

std::unique_ptr<eng::WindowTool> MakeTool(eng::World& world) {
    return toolMaker ? toolMaker(world) : nullptr;
}

eng::Result<std::unique_ptr<eng::Backend>> OpenWindow(App& app) {
    eng::BackendOptions options;
    // The settings are loaded by now; the identity is only filled in at start.
    const std::string name = app.world().Get<eng::AppService>().config.GetString("displayName");
    if (!name.empty()) options.title = name;
    std::string why;
    auto backend = eng::CreateBackend(options, &why);
    if (!backend->HasWindow()) return eng::Error{why.starts_with("headless: ") ? why.substr(10) : why};
    backend->Attach(app.world());
    return backend;
}

int RunWindow(App& app, eng::Backend& window, std::optional<int> maxFrames, eng::WindowTool* dev) {
    using Clock = std::chrono::steady_clock;
    eng::World& world = app.world();
    eng::FrameStats stats;
    Clock::time_point last = Clock::now(), windowStart = last;
    int framesInWindow = 0;
    bool first = true;
    for (int frame = 0; !maxFrames || frame < *maxFrames; ++frame) {
        if (!window.PumpEvents(world)) break;
        const Clock::time_point now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame has no previous one to measure from: it takes one fixed step.
        const double dt = first ? eng::Clock::kFixedStep : std::min(real, kMaxFrameSeconds);
        first = false;
        // The developer's window may hold the world still, or let it run one frame.
        if (!dev || dev->TakeFrame()) {
            app.Frame(dt);
            stats.worldSeconds = std::chrono::duration<double>(Clock::now() - now).count();
        } else {
            stats.worldSeconds = 0;
        }
        if (world.quitRequested) break;

        stats.frameSeconds = real;
        ++framesInWindow;
        const double span = std::chrono::duration<double>(now - windowStart).count();
        if (span >= 1.0) {
            stats.framesPerSecond = framesInWindow / span;
            framesInWindow = 0;
            windowStart = now;
        }
        window.Present(world, stats);
    }
    return 0;
}

} // namespace app
