// SPDX-License-Identifier: MIT
// Frames per second of the windowed app in the game scene (software rendering under Xvfb) and the peak
// resident memory of the process. One mode per process, so each peak is that mode's own:
//   window_fps --mode window    the app's window, frames as fast as they go (no pacing)
//   window_fps --mode paced     the same, paced to the display as the app runs it
//   window_fps --mode empty     baseline: the same window only cleared and shown each frame
//   window_fps --mode headless  the same game frames without a window
// Each runs --frames frames (default 1200) after 120 frames of warm-up, on the fixed 1/60 s step so
// every mode plays the same game: the bot plays it as a person would (aimed swipes, coins paid for
// every second chance), so the stage keeps scrolling and platforms keep coming. With --idle nobody swipes, so
// the scene stays as it opens, with the roster of characters on show (the most solids it ever draws).
// The window carries the developer's window as the app's does, closed (F1 opens it); with --devwindow it
// is open on its stats tab for the whole run, with --no-devwindow the window has none (what closed costs).
// bench/window_fps.sh runs them and prints them side by side.
#include "app/App.h"
#include "app/devwindow/DevWindow.h"
#include "game/GameBot.h"
#include "kit/GameData.h"
#include "platform/app/Services.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"
#include "platform/window/SdlBackend.h"
#include "tests/support/ClosedPort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Args {
    std::string mode = "window";
    std::string scene = "Game";
    int frames = 1200;
    bool idle = false;
    bool devOpen = false;
    bool devNone = false;
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--idle") {
            a.idle = true;
            continue;
        }
        if (s == "--devwindow" || s == "--no-devwindow") {
            (s == "--devwindow" ? a.devOpen : a.devNone) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        if (s == "--mode")
            a.mode = argv[++i];
        else if (s == "--scene")
            a.scene = argv[++i];
        else if (s == "--frames")
            a.frames = std::max(1, std::atoi(argv[++i]));
        else
            return false;
    }
    return a.mode == "window" || a.mode == "paced" || a.mode == "empty" || a.mode == "headless";
}

} // namespace

int main(int argc, char** argv) {
    eng::UseSdlWindows();
    Args args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(
            stderr,
            "usage: window_fps [--mode window|paced|empty|headless] [--frames N] [--scene NAME] [--idle] "
            "[--devwindow | --no-devwindow]\n");
        return 2;
    }
    eng::Log::SetCapture(true);
    app::AppOptions options;
    options.temporaryDataDir = true;
    app::App application(options);
    // The services refuse at once, whatever answers on their default port: the figures are the app's own.
    if (eng::Result<void> aimed = application.SetConfig(testsupport::ProcessClosedPort().ServiceSettings());
        !aimed) {
        std::fprintf(stderr, "window_fps: %s\n", aimed.error().message.c_str());
        return 1;
    }

    std::unique_ptr<app::DevWindow> dev; // outlives the window that draws it
    std::unique_ptr<eng::Backend> backend;
    eng::SdlBackend* window = nullptr;
    if (args.mode != "headless") {
        eng::BackendOptions bo;
        bo.sound = false;
        bo.pace = args.mode == "paced";
        std::string why;
        backend = eng::CreateBackend(bo, &why);
        window = dynamic_cast<eng::SdlBackend*>(backend.get());
        if (!window) {
            std::fprintf(stderr, "window_fps: no window (%s); run it under xvfb-run\n", why.c_str());
            return 1;
        }
        backend->Attach(application.world());
        if (!args.devNone) {
            dev = std::make_unique<app::DevWindow>(application.world());
            backend->SetTool(dev.get());
        }
        if (dev && args.devOpen) {
            dev->Show(app::DevWindow::Tab::Stats);
            backend->SetToolOpen(true);
        }
    }
    // The baseline draws the world before anything is in it: the clear colour only.
    if (args.mode != "empty")
        if (eng::Result<void> started = application.Start(args.scene); !started) {
            std::fprintf(stderr, "window_fps: %s\n", started.error().message.c_str());
            return 1;
        }

    eng::World& world = application.world();
    // As the headless app runs: a frame with requests under way gives them its step of wall time.
    if (args.mode == "headless") world.Get<eng::HttpService>().KeepInStepWithNetwork(true);
    // Enough coins that every death is revived: the frames measured are play, not the results screen.
    if (args.mode != "empty") eng::StoredSettings::SetInt(GameData::kCoinsKey, 1'000'000'000);
    game::GameBot::Options botOptions;
    botOptions.reviveWithCoins = true;
    game::GameBot bot(world, botOptions);
    std::vector<double> frameMs;
    size_t triangles = 0;
    const int warmup = 120;
    Clock::time_point start{};
    for (int i = 0; i < warmup + args.frames; ++i) {
        if (i == warmup) start = Clock::now();
        const Clock::time_point t0 = Clock::now();
        if (backend && !backend->PumpEvents(world)) break;
        if (args.mode != "empty") application.Frame();
        if (args.mode != "empty" && !args.idle) bot.Tick();
        if (backend) backend->Present(world, {});
        if (window) triangles += window->renderer().stageTriangles();
        if (i % 60 == 0) eng::Log::TakeCaptured();
        if (i >= warmup)
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    const double p95 = frameMs.empty() ? 0 : frameMs[frameMs.size() * 95 / 100];
    std::printf(
        "mode=%s%s scene=%s driver=%s size=%dx%d frames=%zu fps=%.1f median_ms=%.2f p95_ms=%.2f "
        "stage_triangles=%.0f jumps=%d peak_rss_kb=%ld\n",
        args.mode.c_str(),
        args.idle      ? "-idle"
        : args.devOpen ? "-dev"
        : args.devNone ? "-nodev"
                       : "",
        world.activeScene().name.c_str(), window ? window->driverName().c_str() : "none",
        window ? window->drawableWidth() : 0, window ? window->drawableHeight() : 0, frameMs.size(),
        static_cast<double>(frameMs.size()) / seconds, median, p95,
        frameMs.empty() ? 0.0 : static_cast<double>(triangles) / static_cast<double>(warmup + frameMs.size()),
        bot.stats().jumps, PeakRssKb());
    return 0;
}
