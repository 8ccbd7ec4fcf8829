// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"
#include "platform/backend/Backend.h"

#include <memory>
#include <string>

namespace app {

class Drive;

// `joltjar drive --window`: the drive interface with a real window. Frames still advance only by
// commands, so a session plays the same with or without it; after each command the window shows the
// world as it stands. The window's own pointer and keys do not reach the game, and sound stays off; its
// focus changes do (another window taking the focus is the app going to the background), and it turns
// when the orientation command asks for the other orientation.
class DriveWindow {
public:
    // Refused with a reason when no window can be had (no display, SDL's video does not start).
    static eng::Result<std::unique_ptr<DriveWindow>> Open(App& app);

    // Handles the window's events and shows the world; false once the window was closed.
    bool AfterCommand();
    eng::Result<void> Screenshot(const std::string& path);
    eng::Backend& backend() { return *backend_; }
    eng::World& world() { return app_.world(); }

private:
    DriveWindow(App& app, std::unique_ptr<eng::Backend> backend) : app_(app), backend_(std::move(backend)) {}
    App& app_;
    std::unique_ptr<eng::Backend> backend_;
};

// Adds {"cmd":"screenshot","path":"FILE.png"}: draws the world now and writes it as a PNG; answers
// {"ok":true,"path":...,"width":W,"height":H}. Without a window (null) it answers an error saying how
// to get one. The path must end in ".png" and its folder must exist.
void AddWindowCommands(Drive& drive, DriveWindow* window);

} // namespace app
