// SPDX-License-Identifier: MIT
#include "platform/window/AppIcon.h"

#include "platform/net/ImageDecode.h"
#include "platform/net/ImageEncode.h"
#include "platform/window/detail/Painter.h"
#include "platform/window/detail/SpriteArt.h"

#include <SDL.h>

#include <memory>

namespace eng {

// Draws the icon into an SDL surface in memory, reads the pixels back through the Painter and
// encodes them as PNG bytes, returning an Error as soon as a step fails.
Result<std::vector<uint8_t>> DrawAppIconPng(int size) {
    if (size < 16 || size > 1024) return Error{"an icon is 16 to 1024 pixels wide"};
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    if (!surface) return Error{std::string("no surface for the icon: ") + SDL_GetError()};
    // Declared after the surface so that it is destroyed first, since it draws into the surface's
    // memory.
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
        SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer);
    if (!renderer) return Error{std::string("no renderer for the icon: ") + SDL_GetError()};
    // The lambda ends the painter's life while its renderer still exists.
    Result<ImageRGBA> image = [&] {
        detail::Painter painter(renderer.get());
        const float s = static_cast<float>(size);
        painter.Clear({0.106f, 0.165f, 0.29f, 1});
        // Within the middle 80 %: the part every phone's mask keeps.
        const Rect stroke{s * 0.18f, s * 0.2f, s * 0.64f, s * 0.64f};
        detail::DrawSpriteArt(painter, detail::SpriteArt::Swipe, stroke, {1, 1, 1, 0.9f}, false);
        // Drawn second, so the coin covers the stroke. At size 100 it spans 30 to 70 in x and 14
        // to 54 in y, inside the middle 80 %.
        const Rect coin{s * 0.3f, s * 0.14f, s * 0.4f, s * 0.4f};
        detail::DrawSpriteArt(painter, detail::SpriteArt::Coin, coin, {1, 1, 1, 1}, false);
        return painter.ReadPixels();
    }();
    JJ_TRY(image);
    std::vector<uint8_t> png = EncodePng(image->width, image->height, 4, image->pixels);
    if (png.empty()) return Error{"the icon could not be encoded"};
    return png;
}

} // namespace eng
