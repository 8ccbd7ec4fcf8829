// SPDX-License-Identifier: MIT
// joltjar-window: the whole app, window included (joltjar hands windowed runs over to it).
#include "app/Run.h"
#include "app/Window.h"
#include "app/devwindow/DevWindow.h"
#include "platform/window/SdlBackend.h"

int main(int argc, char** argv) {
    eng::UseSdlWindows();
    app::SetToolMaker([](eng::World& world) -> std::unique_ptr<eng::WindowTool> {
        return std::make_unique<app::DevWindow>(world);
    });
    return app::Main(argc, argv, app::Program::Window);
}
