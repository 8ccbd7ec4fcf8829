// SPDX-License-Identifier: MIT
#pragma once
#include "platform/backend/WindowTool.h"
#include "platform/core/Result.h"
#include "platform/window/Renderer.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class World;

// How the latest frames went, as the run loop measured them.
struct FrameStats {
    double frameSeconds = 0;    // real time the latest frame took, start to start
    double framesPerSecond = 0; // averaged over the latest second
    double worldSeconds = 0;    // of which World::Frame
};

struct BackendOptions {
    bool allowWindow = true;       // false: headless whatever the display
    int width = 540, height = 960; // the window's first size (logical pixels)
    std::string title = "Jolt Jar Dare";
    bool sound = true;       // open the sound device (window only)
    bool windowInput = true; // the window's pointer and keys reach the game (the drive interface: off)
    // The window's focus changes reach the world's components (OnFocusChanged, OnPauseChanged): another
    // window taking the focus is the app going to the background, as on a phone.
    bool windowFocus = true;
    bool pace = true; // Present waits for the display's next frame
};

// Where a window sits, in the display's coordinates, and the display's usable area (the screen less
// panels and docks) it was fitted into.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    int usableX = 0, usableY = 0, usableWidth = 0, usableHeight = 0;
    bool focused = false; // the window has the keyboard focus, as the world was last told
};

// Where the app's frames go: a window with sound, or nowhere. Both have the same calls, so the run
// loops never ask which one they have. Main thread only. A backend is attached to one World at a time,
// made after it and destroyed before it.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view Name() const = 0;
    virtual bool HasWindow() const = 0;

    // Gives the world its screen size (InputService) and, with a window and sound, its
    // sound device (AudioService).
    virtual void Attach(World& world) = 0;
    // Delivers what happened since the last call: pointer and back key to InputService (taking effect
    // at the next frame's input stage), focus changes to the world's components, size changes. A window
    // also turns to an orientation newly asked for (AppService::orientationOverride): its width and
    // height swap, and the world gets the new size. False once the window was asked to close.
    virtual bool PumpEvents(World& world) = 0;
    // Shows the world as its latest frame left it; with pacing on, waits for the display's next frame.
    virtual void Present(World& world, const FrameStats& stats) = 0;
    // Draws the world now and writes the picture as a PNG file. Refused without a window.
    virtual Result<void> Screenshot(World& world, const std::string& path) = 0;
    // The window's place on the display; false without a window.
    virtual bool Geometry(WindowGeometry&) const { return false; }

    // The developer's tool F1 opens and closes (see WindowTool); null: F1 does nothing. The backend
    // does not own it; it must outlive the backend or be unset first. Without a window: ignored.
    virtual void SetTool(WindowTool* tool) {}
    virtual void SetToolOpen(bool open) {}
    virtual bool toolOpen() const { return false; }
};

// DISPLAY or WAYLAND_DISPLAY is set (a window can only open then).
bool DisplayConfigured();

// A window backend just opened, with what was opened ("software renderer").
struct OpenedWindow {
    std::unique_ptr<Backend> backend;
    std::string description;
};
// Opens a window backend, or says why none opened.
using WindowOpener = Result<OpenedWindow> (*)(const BackendOptions& options);
// The window backend CreateBackend opens. Only programs that link the window library (platform/window)
// have one: they install SdlBackend's opener before the first CreateBackend. Main thread only.
void SetWindowOpener(WindowOpener opener);

// The window when the options allow one, a display is configured, a window opener is installed and the
// window opens; else the headless backend. `why`, when given, says which was chosen and for what reason.
std::unique_ptr<Backend> CreateBackend(const BackendOptions& options, std::string* why = nullptr);

} // namespace eng
