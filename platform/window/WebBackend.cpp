// SPDX-License-Identifier: MIT
#include "platform/window/WebBackend.h"

#include "platform/audio/AudioService.h"
#include "platform/backend/detail/InputRouter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputService.h"
#include "platform/net/ImageDecode.h"
#include "platform/ui/UIService.h"
#include "platform/window/Renderer.h"
#include "platform/window/SdlAudioBackend.h"
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/SdlEvents.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace eng {

struct WebBackend::Impl {
    BackendOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<detail::Painter> painter;
    std::unique_ptr<Renderer> renderer;
    detail::SdlEventMap events;
    detail::InputRouter router;
    int cssWidth = 0, cssHeight = 0; // the canvas's size on the page, as last applied
    double pixelRatio = 0;
    bool hidden = false, hiddenDelivered = false;

    ~Impl() {
        renderer.reset();
        painter.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The canvas's size on the page (CSS pixels: the page's safe area, web/index.html) and the screen's
    // pixels per CSS pixel; the window is set to the first and its drawing buffer to their product when
    // either changed (a resize, a turned phone, a zoom, insets that moved).
    bool FollowPage() {
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int cw = std::max(1, static_cast<int>(std::lround(w)));
        const int ch = std::max(1, static_cast<int>(std::lround(h)));
        if (cw == cssWidth && ch == cssHeight && ratio == pixelRatio) return false;
        cssWidth = cw;
        cssHeight = ch;
        pixelRatio = ratio;
        emscripten_set_canvas_element_size("#canvas", static_cast<int>(std::lround(cw * ratio)),
                                           static_cast<int>(std::lround(ch * ratio)));
        SDL_SetWindowSize(window, cw, ch);
        // SDL sets the canvas's CSS size with the window's; the size is the page's style sheet's, so that
        // the canvas keeps following the page.
        EM_ASM({
            const style = document.getElementById("canvas").style;
            style.removeProperty("width");
            style.removeProperty("height");
        });
        return true;
    }

    void ApplySize(World& world) const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        if (w > 0 && h > 0) world.Get<InputService>().SetScreenSize(w, h);
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        static_cast<Impl*>(self)->hidden = e->hidden != 0;
        return EM_FALSE;
    }
};

WebBackend::WebBackend() : impl_(std::make_unique<Impl>()) {}

WebBackend::~WebBackend() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

Result<std::unique_ptr<WebBackend>> WebBackend::Open(const BackendOptions& options) {
    std::unique_ptr<WebBackend> b(new WebBackend());
    Impl& m = *b->impl_;
    m.options = options;
    // Keys stay with the page (browser shortcuts, text fields) unless the canvas has the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("no canvas: ") + SDL_GetError()};
    m.window = SDL_CreateWindow(options.title.c_str(), 0, 0, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) return Error{std::string("no canvas: ") + SDL_GetError()};
    m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    if (!m.sdl) m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.sdl) return Error{std::string("no renderer for the canvas: ") + SDL_GetError()};
    m.FollowPage();
    m.painter = std::make_unique<detail::Painter>(m.sdl);
    m.renderer = std::make_unique<Renderer>(*m.painter);
    emscripten_set_visibilitychange_callback(&m, EM_FALSE, &Impl::OnVisibility);
    return b;
}

void WebBackend::Attach(World& world) {
    Impl& m = *impl_;
    m.ApplySize(world);
    world.Get<UIService>();
    // SDL's device resumes the page's audio context on the first touch, click or key.
    if (m.options.sound) SdlAudioBackend::PlayThrough(world.Get<AudioService>());
}

bool WebBackend::PumpEvents(World& world) {
    Impl& m = *impl_;
    if (m.FollowPage()) m.ApplySize(world);
    int w = 0, h = 0;
    SDL_GetWindowSize(m.window, &w, &h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const detail::MappedEvent mapped = m.events.Map(e, w, h);
        if (mapped.input && m.options.windowInput) m.router.Deliver(world, *mapped.input);
        if (mapped.action == detail::WindowAction::Resized) m.ApplySize(world);
    }
    if (m.hidden != m.hiddenDelivered) {
        m.hiddenDelivered = m.hidden;
        world.SendFocus(!m.hidden);
        world.SendPause(m.hidden);
        if (m.hidden && onHidden) onHidden();
    }
    return true; // a page is closed with its tab, never from inside
}

void WebBackend::Present(World& world, const FrameStats&) {
    impl_->renderer->Draw(world);
    SDL_RenderPresent(impl_->sdl);
}

Result<void> WebBackend::Screenshot(World& world, const std::string& path) {
    Impl& m = *impl_;
    m.renderer->Draw(world);
    Result<ImageRGBA> image = m.painter->ReadPixels();
    SDL_RenderPresent(m.sdl);
    JJ_TRY(image);
    return detail::WritePng(path, *image);
}

bool WebBackend::Geometry(WindowGeometry& out) const {
    out.width = out.usableWidth = impl_->cssWidth;
    out.height = out.usableHeight = impl_->cssHeight;
    out.focused = !impl_->hidden;
    return true;
}

void WebUrlOpener::Open(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Log::Error("Not opened: " + url + " is not an http or https address");
        return;
    }
    // noopener: the store's page gets no handle back to the game's.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    Log::Info("Opened " + url);
}

} // namespace eng
