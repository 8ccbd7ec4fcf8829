// SPDX-License-Identifier: MIT
#include "platform/window/OffscreenRenderer.h"

#include "platform/core/Log.h"
#include "platform/window/detail/Painter.h"

#include <SDL.h>

namespace eng {

// Draws a world into an RGBA surface in memory. The constructor builds a chain in which each link
// needs the one before: surface, SDL software renderer, painter, Renderer. The Renderer comes
// last, so its presence is what ok() tests, and after a failed start Draw does nothing while
// Pixels and SavePng give an empty image and an error. Both of those read back through the painter
// what Draw left.
struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<detail::Painter> painter;
    std::unique_ptr<Renderer> renderer;
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->sdl = SDL_CreateSoftwareRenderer(impl_->surface);
    // One test covers both failures: without a surface no renderer is tried, so this pointer is
    // still null.
    if (!impl_->sdl) {
        Log::Error(std::string("Offscreen drawing is not available: ") + SDL_GetError());
        return;
    }
    impl_->painter = std::make_unique<detail::Painter>(impl_->sdl);
    impl_->renderer = std::make_unique<Renderer>(*impl_->painter);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Reverse order of creation: the Renderer keeps a reference to the painter, which was made on
    // the SDL renderer, which draws into the surface.
    impl_->renderer.reset();
    impl_->painter.reset();
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool OffscreenRenderer::ok() const {
    return impl_->renderer != nullptr;
}

Renderer& OffscreenRenderer::renderer() {
    JJ_ASSERT(ok(), "OffscreenRenderer::renderer() needs ok(): check it after construction");
    return *impl_->renderer;
}

void OffscreenRenderer::Draw(World& world) {
    if (!ok()) return;
    impl_->renderer->Draw(world);
    SDL_RenderPresent(impl_->sdl);
}

ImageRGBA OffscreenRenderer::Pixels() const {
    if (!ok()) return {};
    Result<ImageRGBA> read = impl_->painter->ReadPixels();
    if (!read) Log::Error("Offscreen pixels: " + read.error().message);
    return std::move(read).value_or({});
}

Result<void> OffscreenRenderer::SavePng(const std::string& path) const {
    if (!ok()) return Error{"offscreen drawing is not available"};
    return detail::WritePng(path, Pixels());
}

} // namespace eng
