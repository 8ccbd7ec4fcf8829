// SPDX-License-Identifier: MIT
#include "platform/app/Application.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>

// Opens links, requests the app's end and answers questions about the screen. OpenURL checks the
// scheme of an address and passes it to the installed opener; the desktop one starts xdg-open as a
// child process and returns without waiting. Its outcome is picked up later by Poll, which
// AppService calls from its frame stage. The static facades look up the current World's services
// on each call, so they need a current World.
extern char** environ;

namespace eng {
namespace {
bool AllowedScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "market://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
} // namespace

void DesktopUrlOpener::Open(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page has no desktop to hand the address to; it opens tabs (WebUrlOpener).
    Log::Error("Could not open " + url + ": no desktop browser here");
#else
    // The address is one argument of the opener: no shell ever sees it.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's own output is discarded; success or failure is read from its exit status in
    // Poll.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /*O_WRONLY*/, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself. On failure no child exists, so nothing is
    // added to running_.
    if (rc != 0) {
        Log::Error("Could not open " + url + ": xdg-open is not available (install xdg-utils).");
        return;
    }
    running_.push_back({pid, url});
#endif
}

void DesktopUrlOpener::Poll() {
    // Only the openers' own children are waited for: the app may have others.
    std::erase_if(running_, [](const Child& child) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so a slow opener never holds
        // up the frame.
        pid_t ended = waitpid(child.pid, &status, WNOHANG);
        if (ended == 0) return false;
        // The exit status means something only after a normal exit, hence WIFEXITED first. A child
        // ended by a signal, or a waitpid error of -1, reaches the last branch.
        if (ended == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            Log::Info("Opened " + child.url);
        else if (ended == child.pid && WIFEXITED(status))
            Log::Error("Could not open " + child.url + ": no browser took it (xdg-open exit status " +
                       std::to_string(WEXITSTATUS(status)) + ")");
        else
            Log::Error("Could not open " + child.url + ": xdg-open did not finish normally");
        // Dropped after any outcome, errors included, so each open is reported once and its pid is
        // not waited for again.
        return true;
    });
}

void AppService::OpenURL(const std::string& url) {
    if (!AllowedScheme(url)) {
        Log::Error("Refused to open '" + url + "': only http, https and market addresses are opened.");
        return;
    }
    opener->Open(url);
}

void AppService::Quit() {
    Log::Info("Application quit requested");
    // Set before the callback, so onQuit already sees the request.
    world_.quitRequested = true;
    if (world_.onQuit) world_.onQuit();
}

AppService& Application::Service() {
    return World::Current().Get<AppService>();
}

int Screen::width() {
    return World::Current().Get<InputService>().screenWidth();
}
int Screen::height() {
    return World::Current().Get<InputService>().screenHeight();
}
ScreenOrientation Screen::orientation() {
    // A forced orientation wins over the size. Without one the comparison is strict, so a square
    // 800 by 800 screen counts as portrait.
    if (auto forced = Application::Service().orientationOverride) return *forced;
    return width() > height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

} // namespace eng
