// SPDX-License-Identifier: MIT
#include "platform/backend/Backend.h"

#include "platform/backend/HeadlessBackend.h"

#include <cstdlib>

namespace eng {

namespace {
// Picks where frames go, falling back to headless at the first condition that fails and reporting
// the reason if asked. Window code is reached only through this pointer, which stays null until
// SetWindowOpener runs, so that call must come before CreateBackend for a window to open.
WindowOpener windowOpener = nullptr;
} // namespace

void SetWindowOpener(WindowOpener opener) {
    windowOpener = opener;
}

bool DisplayConfigured() {
    // A variable set to an empty string counts as unset, so DISPLAY="" alone gives false.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options, std::string* why) {
    auto say = [&](std::string text) {
        if (why) *why = std::move(text);
    };
    if (!options.allowWindow) {
        say("headless: asked for");
        return std::make_unique<HeadlessBackend>(options);
    }
    if (!DisplayConfigured()) {
        say("headless: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return std::make_unique<HeadlessBackend>(options);
    }
    if (!windowOpener) {
        say("headless: this program has no window (joltjar-window has)");
        return std::make_unique<HeadlessBackend>(options);
    }
    auto window = windowOpener(options);
    if (!window) {
        say("headless: " + window.error().message);
        return std::make_unique<HeadlessBackend>(options);
    }
    say("window: " + window->description);
    // The move is needed because backend is a unique_ptr member, which cannot be copied.
    return std::move(window->backend);
}

} // namespace eng
