// SPDX-License-Identifier: MIT
#include "platform/window/SdlBackend.h"

#include "platform/app/Application.h"
#include "platform/audio/AudioService.h"
#include "platform/backend/detail/InputRouter.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/net/ImageDecode.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UIService.h"
#include "platform/window/SdlAudioBackend.h"
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/SdlEvents.h"
#include "platform/window/detail/ToolLayer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

struct SdlBackend::Impl {
    BackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<detail::Painter> painter;
    std::unique_ptr<Renderer> renderer;
    detail::SdlEventMap events;
    detail::InputRouter router;
    WindowTool* tool = nullptr;
    bool toolOpen = false;
    std::unique_ptr<detail::ToolLayer> toolLayer; // made when the tool first opens
    double renderSeconds = 0;                     // the latest Present's drawing, for the tool
    double period = 1.0 / 60;                     // seconds per display refresh
    Uint64 lastPresent = 0;
    bool videoStarted = false;
    std::optional<ScreenOrientation> turnedTo; // the orientation last asked for and followed

    ~Impl() {
        toolLayer.reset();
        renderer.reset();
        painter.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // With nothing of SDL left running, let it release what it keeps process-wide (D-Bus and the
        // like), so leak checkers see a clean exit.
        if (videoStarted && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    void ApplySize(World& world) const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        if (w <= 0 || h <= 0) return; // minimised
        world.Get<InputService>().SetScreenSize(w, h);
    }

    // A newly asked-for orientation turns the window: the wanted size's sides swap when its shape does
    // not match, fitted to the display like the first window.
    void FollowOrientation(World& world);

    // Waits out the rest of the display's frame (a no-op when the present already waited for it).
    void Pace() {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 periodTicks = static_cast<Uint64>(period * static_cast<double>(freq));
        Uint64 now = SDL_GetPerformanceCounter();
        if (lastPresent != 0 && now < lastPresent + periodTicks) {
            const Uint64 due = lastPresent + periodTicks;
            const Uint32 ms = static_cast<Uint32>((due - now) * 1000 / freq);
            if (ms > 1) SDL_Delay(ms - 1);
            while ((now = SDL_GetPerformanceCounter()) < due) {
            }
            lastPresent = due;
        } else {
            lastPresent = now;
        }
    }
};

namespace {

// The renderer is OpenGL and the OpenGL implementation rasterises on the CPU (Mesa's llvmpipe,
// softpipe or swrast).
bool OnSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).find("opengl") != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!glGetString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(glGetString(kGlRenderer));
    if (!name) return false;
    const std::string_view n(name);
    return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos ||
           n.find("Software Rasterizer") != n.npos;
}

std::string DisplayUnreachable() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if (wayland && *wayland) where = std::string("WAYLAND_DISPLAY=") + wayland;
    if (display && *display) where += (where.empty() ? "" : " or ") + std::string("DISPLAY=") + display;
    // SDL does not always say why; the usual cause then is a display left over from an earlier session.
    const std::string sdl = SDL_GetError();
    return "no display: " + (where.empty() ? std::string("none set") : where) +
           " reaches no display server (" +
           (sdl.empty() ? std::string("SDL gave no reason; is that X server still running?") : sdl) + ")";
}

struct WindowPlacement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 540, height = 960;
};

// The largest window of the wanted shape (at most the wanted size) inside the display's usable area
// (the screen less panels and docks), centred in it. `top` is the height of the title bar the window
// manager adds above it.
WindowPlacement Fit(const SDL_Rect& usable, int wantW, int wantH, int top) {
    WindowPlacement p;
    wantW = std::max(1, wantW);
    wantH = std::max(1, wantH);
    const double aspect = static_cast<double>(wantW) / wantH;
    p.height = std::min(wantH, std::max(1, usable.h - top));
    p.width = static_cast<int>(p.height * aspect + 0.5);
    if (p.width > usable.w) {
        p.width = std::max(1, usable.w);
        p.height = static_cast<int>(p.width / aspect + 0.5);
    }
    p.x = usable.x + (usable.w - p.width) / 2;
    p.y = usable.y + top + (usable.h - top - p.height) / 2;
    return p;
}

WindowPlacement PlaceWindow(int wantW, int wantH) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        WindowPlacement p;
        p.width = std::max(1, wantW);
        p.height = std::max(1, wantH);
        return p;
    }
    return Fit(usable, wantW, wantH, 0);
}

// Once the window exists its frame is known: shrink and move it so title bar and all fit.
void FitToUsableArea(SDL_Window* window, int wantW, int wantH) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = bottom = 0;
    const WindowPlacement p = Fit(usable, wantW, wantH, top + bottom);
    SDL_SetWindowSize(window, p.width, p.height);
    SDL_SetWindowPosition(window, p.x, p.y);
}

// A kernel GPU driver is there (a DRM render node). Without one, OpenGL can only rasterise on the CPU,
// so probing it would load Mesa's driver (some 70 MB mapped for the rest of the run) only to drop it.
bool HasGpuRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

} // namespace

void SdlBackend::Impl::FollowOrientation(World& world) {
    const auto& asked = world.Get<AppService>().orientationOverride;
    if (!asked || asked == turnedTo) return;
    turnedTo = asked;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const bool landscape = *asked == ScreenOrientation::Landscape;
    if ((w > h) == landscape) return;
    const int longSide = std::max(options.width, options.height);
    const int shortSide = std::min(options.width, options.height);
    FitToUsableArea(window, landscape ? longSide : shortSide, landscape ? shortSide : longSide);
    ApplySize(world);
}

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

Result<std::unique_ptr<SdlBackend>> SdlBackend::Open(const BackendOptions& options) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    Impl& m = *b->impl_;
    m.options = options;
    // Only drivers that put a window in front of a person: left to itself SDL falls back to its
    // off-screen driver when the X server named by DISPLAY cannot be reached (a stale DISPLAY over
    // SSH), and the game would run in a window nobody can see.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // A failed start still leaves SDL's process-wide parts (D-Bus) behind; nothing else uses them.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return Error{DisplayUnreachable()};
    }
    m.videoStarted = true;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((!chosen || !*chosen) && (driver == "offscreen" || driver == "dummy")) {
        return Error{DisplayUnreachable()};
    }
    const WindowPlacement place = PlaceWindow(options.width, options.height);
    m.window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!m.window) {
        return Error{std::string("no window: ") + SDL_GetError()};
    }
    FitToUsableArea(m.window, options.width, options.height);
    SDL_ShowWindow(m.window);
    // The driver is SDL's choice (SDL_RENDER_DRIVER picks one); the software one is always there. When
    // it is the software one, it shows its frames through the window system's own framebuffer rather
    // than through an OpenGL texture: that path waits for a vertical blank of its own on each frame,
    // capping the rate and stalling the loop (the pacing below keeps the display's rate either way).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Uint32 vsync = options.pace ? SDL_RENDERER_PRESENTVSYNC : 0;
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (driverChosen || HasGpuRenderNode()) m.sdl = SDL_CreateRenderer(m.window, -1, vsync);
    if (m.sdl && !driverChosen && OnSoftwareOpenGl(m.sdl)) {
        // OpenGL drawn by the CPU (a virtual display, a machine without a GPU driver): SDL's own
        // rasteriser draws these flat 2D triangles faster, on one thread, in a quarter of the memory.
        SDL_DestroyRenderer(m.sdl);
        m.sdl = nullptr;
    }
    if (!m.sdl) m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.sdl) {
        return Error{std::string("no renderer for the window: ") + SDL_GetError()};
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m.window), &mode) == 0 && mode.refresh_rate > 0)
        m.period = 1.0 / mode.refresh_rate;
    m.painter = std::make_unique<detail::Painter>(m.sdl);
    m.renderer = std::make_unique<Renderer>(*m.painter);
    return b;
}

void SdlBackend::Attach(World& world) {
    Impl& m = *impl_;
    m.ApplySize(world);
    world.Get<UIService>(); // it hit-tests the window's presses from the first frame on
    if (m.options.sound) SdlAudioBackend::PlayThrough(world.Get<AudioService>());
}

bool SdlBackend::PumpEvents(World& world) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool claimed = m.toolOpen && m.toolLayer->Feed(e);
        const detail::MappedEvent mapped = m.events.Map(e, w, h);
        if (mapped.input && m.options.windowInput && !claimed) m.router.Deliver(world, *mapped.input);
        switch (mapped.action) {
        case detail::WindowAction::None:
            break;
        case detail::WindowAction::Close:
            open = false;
            break;
        case detail::WindowAction::Resized:
            SDL_GetWindowSize(m.window, &w, &h);
            m.ApplySize(world);
            break;
        case detail::WindowAction::FocusGained:
            if (m.options.windowFocus) {
                world.SendFocus(true);
                world.SendPause(false);
            }
            break;
        case detail::WindowAction::FocusLost:
            if (m.options.windowFocus) {
                world.SendFocus(false);
                world.SendPause(true);
            }
            break;
        case detail::WindowAction::ToggleTool:
            SetToolOpen(!m.toolOpen);
            break;
        }
    }
    m.FollowOrientation(world);
    return open;
}

void SdlBackend::Present(World& world, const FrameStats& stats) {
    Impl& m = *impl_;
    // The physics stage is timed only while the tool that plots it is open.
    if (auto* physicsWorld = world.Find<PhysicsWorld>()) physicsWorld->SetTimed(m.toolOpen);
    if (!m.toolOpen) {
        m.renderer->Draw(world);
        SDL_RenderPresent(m.sdl);
    } else {
        // The tool's own widgets are left out of the rendering time it plots.
        using Stopwatch = std::chrono::steady_clock;
        const Stopwatch::time_point start = Stopwatch::now();
        m.renderer->Draw(world);
        const Stopwatch::time_point drawn = Stopwatch::now();
        const auto* physicsWorld = world.Find<PhysicsWorld>();
        const double physics = physicsWorld ? physicsWorld->lastStageSeconds() : 0;
        const FrameTimes times{std::max(0.0, stats.worldSeconds - physics), physics, m.renderSeconds};
        m.toolLayer->Begin();
        m.tool->Build(world, stats, times);
        m.toolLayer->End();
        const Stopwatch::time_point built = Stopwatch::now();
        SDL_RenderPresent(m.sdl);
        m.renderSeconds = std::chrono::duration<double>(drawn - start + (Stopwatch::now() - built)).count();
    }
    if (m.options.pace) m.Pace();
}

void SdlBackend::SetTool(WindowTool* tool) {
    impl_->tool = tool;
    if (!tool) impl_->toolOpen = false;
}

void SdlBackend::SetToolOpen(bool open) {
    Impl& m = *impl_;
    if (!m.tool) return;
    if (open && !m.toolLayer) m.toolLayer = std::make_unique<detail::ToolLayer>(m.window, m.sdl);
    if (!open && m.toolLayer) m.toolLayer->Closed();
    m.toolOpen = open;
}

bool SdlBackend::toolOpen() const {
    return impl_->toolOpen;
}

Result<void> SdlBackend::Screenshot(World& world, const std::string& path) {
    Impl& m = *impl_;
    m.renderer->Draw(world);
    if (m.toolOpen) m.toolLayer->Draw();
    Result<ImageRGBA> image = m.painter->ReadPixels();
    SDL_RenderPresent(m.sdl);
    JJ_TRY(image);
    return detail::WritePng(path, *image);
}

Renderer& SdlBackend::renderer() {
    return *impl_->renderer;
}

std::string SdlBackend::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->sdl, &info) != 0 || !info.name) return "?";
    return info.name;
}

bool SdlBackend::Geometry(WindowGeometry& out) const {
    SDL_Window* w = impl_->window;
    SDL_GetWindowPosition(w, &out.x, &out.y);
    SDL_GetWindowSize(w, &out.width, &out.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(w), &usable) == 0) {
        out.usableX = usable.x;
        out.usableY = usable.y;
        out.usableWidth = usable.w;
        out.usableHeight = usable.h;
    }
    out.focused = (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return true;
}

int SdlBackend::drawableWidth() const {
    return impl_->painter->width();
}
int SdlBackend::drawableHeight() const {
    return impl_->painter->height();
}

void UseSdlWindows() {
    SetWindowOpener([](const BackendOptions& options) -> Result<OpenedWindow> {
        JJ_TRY_SET(std::unique_ptr<SdlBackend> window, SdlBackend::Open(options));
        std::string description = window->driverName() + " renderer";
        return OpenedWindow{std::move(window), std::move(description)};
    });
}

} // namespace eng
