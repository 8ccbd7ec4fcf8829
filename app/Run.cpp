// SPDX-License-Identifier: MIT
#include "app/Run.h"

#include "app/Demo.h"
#include "app/Drive.h"
#include "app/DriveWindow.h"
#include "app/Window.h"
#include "app/sim/Simulate.h"
#include "platform/app/Application.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace app {

int RunDrive(const CommandLine& cl) {
    eng::Log::SetCapture(true);
    eng::Log::SetEcho(cl.verbose);
    App application(cl.app);
    if (eng::Result<void> loaded = application.LoadConfigFile(); !loaded) {
        std::fprintf(stderr, "joltjar: %s\n", loaded.error().message.c_str());
        return 2;
    }
    Drive drive(application);
    std::unique_ptr<DriveWindow> window;
    if (cl.window) {
        auto opened = DriveWindow::Open(application);
        if (!opened) {
            std::fprintf(stderr, "joltjar: %s\n", opened.error().message.c_str());
            return 2;
        }
        window = std::move(opened).value();
        AddWindowCommands(drive, window.get());
    }
    std::string line;
    for (LineRead read; !drive.quit() && (read = ReadDriveLine(std::cin, line)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            std::cout << R"({"ok":false,"error":"line longer than )" << Drive::MaxLineBytes
                      << R"( bytes; it was skipped"})" << '\n'
                      << std::flush;
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << drive.HandleLine(line) << '\n' << std::flush;
        if (application.world().quitRequested) break;
        if (window && !window->AfterCommand()) break; // the window was closed
    }
    return 0;
}

int RunInteractiveOrDemo(const CommandLine& cl) {
    App application(cl.app);
    if (eng::Result<void> loaded = application.LoadConfigFile(); !loaded) {
        std::fprintf(stderr, "joltjar: %s\n", loaded.error().message.c_str());
        return 2;
    }
    // The window when a display is there (attached before start, so the first scene sees its size).
    std::unique_ptr<eng::WindowTool> dev; // F1's developer's window, in the window only; outlives it
    std::unique_ptr<eng::Backend> window;
    std::string why;
    if (cl.mode != RunMode::Headless) {
        if (auto opened = OpenWindow(application))
            window = std::move(opened).value();
        else
            why = opened.error().message;
    }
    if (!window && cl.window) {
        std::fprintf(stderr, "joltjar: --window: %s\n", why.c_str());
        return 2;
    }
    const bool demo = !window && !cl.frames && !cl.scene;
    if (!window && cl.mode == RunMode::Auto)
        std::fprintf(stderr, "joltjar: %s; running the headless %s\n", why.c_str(), demo ? "demo" : "frames");
    if (demo) {
        // The bot's scores and coins stay out of the player's save: the demo plays in a folder of its
        // own, kept so that what it stored can be looked at.
        const std::filesystem::path folder = MakeDemoDataDir();
        if (folder.empty()) {
            std::fprintf(stderr, "joltjar: cannot make a data folder for the demo in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 1;
        }
        application.UseDataDir(folder);
    }
    if (window) {
        dev = MakeTool(application.world());
        window->SetTool(dev.get());
        // A person at the window: store, channel and share pages open in the desktop's browser.
        application.world().Get<eng::AppService>().opener = std::make_unique<eng::DesktopUrlOpener>();
    }
    if (eng::Result<void> started = application.Start(cl.scene); !started) {
        std::fprintf(stderr, "joltjar: %s\n", started.error().message.c_str());
        return 1;
    }
    if (window) return RunWindow(application, *window, cl.frames, dev.get());
    if (demo) {
        // The demo prints its own account; the log goes to stderr only when asked for.
        eng::Log::SetCapture(!cl.verbose);
        return RunHeadlessDemo(application, cl.runs.value_or(3));
    }
    int frames = cl.frames.value_or(600); // a headless start in a named scene: ten seconds of it
    application.world().Get<eng::HttpService>().KeepInStepWithNetwork(true);
    for (int i = 0; i < frames && !application.world().quitRequested; ++i)
        application.Frame();
    std::printf("headless run: %d frames, scene \"%s\", game time %.2f s\n", frames,
                application.world().activeScene().name.c_str(), application.world().clock().time());
    return 0;
}

namespace {

bool WantsWindow(const CommandLine& cl) {
    if (cl.mode == RunMode::Drive) return cl.window;
    return cl.mode == RunMode::Auto || cl.window;
}

// Replaces this process by joltjar-window beside it; returns only when that failed, with the exit status.
int HandOverToWindow(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path window =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "joltjar-window";
    execv(window.c_str(), argv);
    const int err = errno;
    std::fprintf(stderr,
                 "joltjar: a window needs %s (%s); build it (cmake --build build --target joltjar-window) or "
                 "run with --headless\n",
                 window.c_str(), std::strerror(err));
    return 2;
}

} // namespace

int Main(int argc, char** argv, Program program) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "simulate") {
        // Watching a replay needs the window half, which only joltjar-window links.
        const bool watch = std::find(args.begin(), args.end(), "--window") != args.end();
        if (watch && program == Program::Headless) {
            if (!eng::DisplayConfigured()) {
                std::fprintf(stderr, "joltjar simulate: --window needs a display (DISPLAY is not set)\n");
                return 2;
            }
            return HandOverToWindow(argv);
        }
        return sim::SimulateMain(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    auto cl = ParseCommandLine(args);
    if (!cl) {
        std::fprintf(stderr, "joltjar: %s\n", cl.error().message.c_str());
        std::fputs(UsageText(), stderr);
        return 2;
    }
    if (cl->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (program == Program::Headless && WantsWindow(*cl) && eng::DisplayConfigured())
        return HandOverToWindow(argv);
    if (cl->mode == RunMode::Drive) return RunDrive(*cl);
    return RunInteractiveOrDemo(*cl);
}

} // namespace app
