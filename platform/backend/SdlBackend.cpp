// SPDX-License-Identifier: MIT
#include "platform/backend/SdlBackend.h"

#include "platform/audio/AudioService.h"
#include "platform/backend/SdlAudioBackend.h"
#include "platform/backend/detail/InputRouter.h"
#include "platform/backend/detail/SdlEvents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/net/ImageDecode.h"
#include "platform/render/detail/Painter.h"
#include "platform/ui/UIService.h"

#include <SDL.h>

#include <algorithm>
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
    FrameStats lastStats;
    double period = 1.0 / 60; // seconds per display refresh
    Uint64 lastPresent = 0;
    bool videoStarted = false;

    ~Impl() {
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

} // namespace

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::Open(const BackendOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    Impl& m = *b->impl_;
    m.options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video did not start: ") + SDL_GetError();
        return nullptr;
    }
    m.videoStarted = true;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    // The driver is SDL's choice (SDL_RENDER_DRIVER picks one); the software one is always there. When
    // it is the software one, it shows its frames through the window system's own framebuffer rather
    // than through an OpenGL texture: that path waits for a vertical blank of its own on each frame,
    // capping the rate and stalling the loop (the pacing below keeps the display's rate either way).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const Uint32 vsync = options.pace ? SDL_RENDERER_PRESENTVSYNC : 0;
    m.sdl = SDL_CreateRenderer(m.window, -1, vsync);
    if (m.sdl && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && OnSoftwareOpenGl(m.sdl)) {
        // OpenGL drawn by the CPU (a virtual display, a machine without a GPU driver): SDL's own
        // rasteriser draws these flat 2D triangles faster, on one thread, in a quarter of the memory.
        SDL_DestroyRenderer(m.sdl);
        m.sdl = nullptr;
    }
    if (!m.sdl) m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.sdl) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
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
    if (!m.options.sound) return;
    std::string error;
    auto& audio = world.Get<AudioService>();
    if (auto device = SdlAudioBackend::Open(audio.mixer(), error))
        audio.SetBackend(std::move(device));
    else
        Log::Warning("Playing without sound: " + error);
}

bool SdlBackend::PumpEvents(World& world) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const detail::MappedEvent mapped = m.events.Map(e, w, h);
        if (mapped.input && m.options.windowInput) m.router.Deliver(world, *mapped.input);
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
            if (m.options.windowInput) {
                world.SendFocus(true);
                world.SendPause(false);
            }
            break;
        case detail::WindowAction::FocusLost:
            if (m.options.windowInput) {
                world.SendFocus(false);
                world.SendPause(true);
            }
            break;
        case detail::WindowAction::ToggleDebug:
            m.renderer->showDebugOverlay = !m.renderer->showDebugOverlay;
            break;
        case detail::WindowAction::ScrollDebugUp:
            m.renderer->ScrollDebugOverlay(-10);
            break;
        case detail::WindowAction::ScrollDebugDown:
            m.renderer->ScrollDebugOverlay(10);
            break;
        }
    }
    return open;
}

void SdlBackend::Present(World& world, const FrameStats& stats) {
    Impl& m = *impl_;
    m.lastStats = stats;
    m.renderer->Draw(world, stats);
    SDL_RenderPresent(m.sdl);
    if (m.options.pace) m.Pace();
}

bool SdlBackend::Screenshot(World& world, const std::string& path, std::string& error) {
    Impl& m = *impl_;
    m.renderer->Draw(world, m.lastStats);
    ImageRGBA image;
    const bool read = m.painter->ReadPixels(image, error);
    SDL_RenderPresent(m.sdl);
    return read && detail::WritePng(path, image, error);
}

Renderer& SdlBackend::renderer() {
    return *impl_->renderer;
}

std::string SdlBackend::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->sdl, &info) != 0 || !info.name) return "?";
    return info.name;
}

int SdlBackend::drawableWidth() const {
    return impl_->painter->width();
}
int SdlBackend::drawableHeight() const {
    return impl_->painter->height();
}

} // namespace eng
