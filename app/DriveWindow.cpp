// SPDX-License-Identifier: MIT
#include "app/DriveWindow.h"

#include "app/Drive.h"
#include "platform/input/InputService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace app {

using nlohmann::json;

// Ties a window backend to the app's world and offers it to scripts. Open creates the backend and
// attaches it only once a window is certain, so a refused attempt leaves the world alone.
// AfterCommand then pumps events and presents the world, while the window and screenshot commands
// reach the same backend through a plain pointer. The DriveWindow owns the backend but only refers
// to the App, which must outlive it.
eng::Result<std::unique_ptr<DriveWindow>> DriveWindow::Open(App& app) {
    eng::BackendOptions options;
    options.sound = false;       // the mixer then moves on with the frames, as in a headless session
    options.windowInput = false; // input comes from commands only; focus changes still reach the game
    options.pace = false;        // commands are answered as fast as they come
    std::string why;
    auto backend = eng::CreateBackend(options, &why);
    if (!backend->HasWindow())
        return eng::Error{"no window for --window: " +
                          (why.starts_with("headless: ") ? why.substr(10) : why)};
    backend->Attach(app.world());
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DriveWindow>(new DriveWindow(app, std::move(backend)));
}

bool DriveWindow::AfterCommand() {
    // Events come first: once the window is closed nothing more is presented, and the caller
    // learns of it from the false.
    if (!backend_->PumpEvents(app_.world())) return false;
    backend_->Present(app_.world(), {});
    return true;
}

eng::Result<void> DriveWindow::Screenshot(const std::string& path) {
    return backend_->Screenshot(app_.world(), path);
}

// Registers both commands even when window is null, so that a script gets an error with advice
// instead of an unknown command. The pointer is not owned and must stay valid while the handlers
// can run.
void AddWindowCommands(Drive& drive, DriveWindow* window) {
    drive.Add(
        {"window",
         "(needs drive --window): where the window sits, the display's usable area, whether it has the focus",
         R"({"ok":true,"x":270,"y":60,"width":540,"height":960,"usable":[0,0,1080,1920],"focused":false})",
         [window](const json&) -> eng::Result<json> {
             eng::WindowGeometry g;
             // The null test must stay first, as the call after it goes through the pointer.
             if (!window || !window->backend().Geometry(g))
                 return eng::Error{"window needs a window: run joltjar drive --window with a display"};
             return Ok({{"x", g.x},
                        {"y", g.y},
                        {"width", g.width},
                        {"height", g.height},
                        {"usable", {g.usableX, g.usableY, g.usableWidth, g.usableHeight}},
                        {"focused", g.focused}});
         },
         Drive::When::Anytime});
    drive.Add(
        {"screenshot", "path: FILE.png (needs drive --window)",
         R"({"ok":true,"path":"menu.png","width":540,"height":960})",
         [window](const json& cmd) -> eng::Result<json> {
             if (!cmd.contains("path") || !cmd["path"].is_string())
                 return eng::Error{"screenshot needs a \"path\" text"};
             const std::string path = cmd["path"].get<std::string>();
             // Only the last extension counts, in any case: "menu.PNG" passes, "menu.png.txt" does
             // not.
             std::string ext = std::filesystem::path(path).extension().string();
             std::transform(ext.begin(), ext.end(), ext.begin(),
                            [](unsigned char c) { return std::tolower(c); });
             if (ext != ".png") return eng::Error{"screenshot \"path\" must end in .png"};
             if (!window)
                 return eng::Error{
                     "screenshot needs a window: run joltjar drive --window with a display (DISPLAY or "
                     "WAYLAND_DISPLAY)"};
             const std::filesystem::path folder = std::filesystem::path(path).parent_path();
             std::error_code ec;
             // A bare file name has an empty parent and means the current directory, so it skips
             // the test. The error_code form does not throw; a folder that cannot be examined is
             // answered like one that does not exist.
             if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
                 return eng::Error{"screenshot folder does not exist: " + folder.string()};
             JJ_TRY(window->Screenshot(path));
             // The size answered is the InputService's screen size, not one read back from the
             // written file.
             const auto& input = window->world().Get<eng::InputService>();
             return Ok({{"path", path}, {"width", input.screenWidth()}, {"height", input.screenHeight()}});
         }});
}

} // namespace app
