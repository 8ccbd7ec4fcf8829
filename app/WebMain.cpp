// SPDX-License-Identifier: MIT
// joltjar in the browser build (scripts/web.sh). On a page: the game on the canvas, its data folder on the
// page's IndexedDB (web/pre.js loads it before main), the publisher's services at the page's own origin,
// frames driven by the browser; the test page (JJ_WEB_DEV) also answers the drive interface. Under node
// (no page): the same program as the desktop's headless joltjar, so a seeded demo there plays the
// desktop's game.
#include "app/AppConfig.h"
#include "app/Drive.h"
#include "app/Run.h"
#include "app/Window.h"
#include "game/GameBot.h"
#include "game/Player.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"
#include "platform/window/AppIcon.h"
#include "platform/window/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Page {
    std::unique_ptr<app::App> app;
    std::unique_ptr<eng::WebBackend> backend;
#if JJ_WEB_DEV
    std::unique_ptr<app::Drive> drive;
#endif
    eng::FrameStats stats;
    double last = 0, windowStart = 0;
    int framesInWindow = 0;
    uint64_t commitsSynced = 0;
};
Page* page = nullptr;

std::string PageOrigin() {
    const char* origin = emscripten_run_script_string("location.origin");
    return origin ? origin : "";
}

// Copies the data folder to IndexedDB (web/pre.js; one copy at a time, a later request waits for it).
void SaveDataFolder() {
    EM_ASM({ Module.jjSaveData(); });
}

void Frame(void*) {
    Page& p = *page;
    eng::World& world = p.app->world();
    p.backend->PumpEvents(world);
    const double now = emscripten_get_now() / 1000.0;
    const double real = p.last == 0 ? eng::Clock::kFixedStep : now - p.last;
    p.last = now;
    p.app->Frame(std::min(real, app::kMaxFrameSeconds));
    p.stats.worldSeconds = emscripten_get_now() / 1000.0 - now;
    p.stats.frameSeconds = real;
    ++p.framesInWindow;
    if (now - p.windowStart >= 1.0) {
        p.stats.framesPerSecond = p.framesInWindow / (now - p.windowStart);
        p.framesInWindow = 0;
        p.windowStart = now;
    }
    p.backend->Present(world, p.stats);
    if (eng::SettingsStore* store = eng::StoredSettings::Current();
        store && store->Commits() != p.commitsSynced) {
        p.commitsSynced = store->Commits();
        SaveDataFolder();
    }
}

int RunPage(const app::CommandLine& cl) {
    page = new Page(); // lives as long as the page
    app::AppOptions options = cl.app;
    options.dataDir = "/data";
    page->app = std::make_unique<app::App>(options);
    app::App& application = *page->app;
    // The page's own origin serves the publisher's services unless the page named others.
    const char* services = std::getenv("JJ_SERVICES");
    if (auto set =
            application.SetConfig(app::ServiceAddressesAt(services && *services ? services : PageOrigin()));
        !set) {
        std::fprintf(stderr, "joltjar: %s\n", set.error().message.c_str());
        return 1;
    }
    eng::BackendOptions backendOptions;
    auto backend = eng::WebBackend::Open(backendOptions);
    if (!backend) {
        std::fprintf(stderr, "joltjar: %s\n", backend.error().message.c_str());
        return 1;
    }
    page->backend = std::move(backend).value();
    page->backend->onHidden = [] { SaveDataFolder(); };
    page->backend->Attach(application.world());
    application.world().Get<eng::AppService>().opener = std::make_unique<eng::WebUrlOpener>();
    if (auto started = application.Start(cl.scene); !started) {
        std::fprintf(stderr, "joltjar: %s\n", started.error().message.c_str());
        return 1;
    }
#if JJ_WEB_DEV
    page->drive = std::make_unique<app::Drive>(application);
#endif
    EM_ASM({ Module.jjStarted&& Module.jjStarted(); });
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 1);
    return 0;
}

} // namespace

extern "C" {
#if JJ_WEB_DEV
// The test page's drive interface, for its tests and tools: one JSON command in, one answer out (valid
// until the next call).
EMSCRIPTEN_KEEPALIVE const char* jj_drive(const char* line) {
    static std::string answer;
    if (!page || !page->drive) return R"({"ok":false,"error":"the game has not started"})";
    answer = page->drive->HandleLine(line);
    return answer.c_str();
}
// The swipe the demo's bot would make now, as {"from":[x,y],"to":[x,y],"seconds":s} (0..1 of the canvas
// from its bottom left), or null when the jar is not ready: the page's tests make it with real pointer
// events.
EMSCRIPTEN_KEEPALIVE const char* jj_planned_swipe() {
    static std::string answer;
    answer = "null";
    if (!page) return answer.c_str();
    if (Player* player = Player::instance().Get()) {
        if (auto plan = game::GameBot::Plan(*player, 1.0f)) {
            answer = nlohmann::json{{"from", {plan->from.x, plan->from.y}},
                                    {"to", {plan->to.x, plan->to.y}},
                                    {"seconds", plan->seconds}}
                         .dump();
        }
    }
    return answer.c_str();
}
#endif
// How the latest frames went: the frame time and the rate over the latest second.
EMSCRIPTEN_KEEPALIVE double jj_frame_seconds() {
    return page ? page->stats.frameSeconds : 0;
}
EMSCRIPTEN_KEEPALIVE double jj_frames_per_second() {
    return page ? page->stats.framesPerSecond : 0;
}
}

// Under node, at build time: the manifest's icons, written to the real disk through node's fs.
int WriteIcons(const std::string& folder) {
    for (int size : {192, 512}) {
        auto png = eng::DrawAppIconPng(size);
        if (!png) {
            std::fprintf(stderr, "joltjar: %s\n", png.error().message.c_str());
            return 1;
        }
        const std::string path = folder + "/icon-" + std::to_string(size) + ".png";
        EM_ASM({ require("fs").writeFileSync(UTF8ToString($0), HEAPU8.subarray($1, $1 + $2)); }, path.c_str(),
               png->data(), png->size());
    }
    return 0;
}

int main(int argc, char** argv) {
    const bool onPage = EM_ASM_INT({ return typeof window == "object" && typeof document == "object"; }) != 0;
    if (!onPage && argc == 3 && std::string(argv[1]) == "--write-icons") return WriteIcons(argv[2]);
    if (!onPage) return app::Main(argc, argv, app::Program::Headless);
    std::vector<std::string> args(argv + 1, argv + argc);
    auto cl = app::ParseCommandLine(args);
    if (!cl) {
        std::fprintf(stderr, "joltjar: %s\n", cl.error().message.c_str());
        return 2;
    }
    return RunPage(*cl);
}
