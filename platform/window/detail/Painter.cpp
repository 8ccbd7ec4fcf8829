// SPDX-License-Identifier: MIT
#include "platform/window/detail/Painter.h"

#include "platform/core/Log.h"
#include "platform/net/ImageDecode.h"
#include "platform/render/StageView.h"
#include "platform/ui/detail/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace eng::detail {
namespace {

// Frames an unused cached text or texture is kept (a blinking label comes back within this).
constexpr uint64_t kCacheFrames = 120;

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128. Values outside 0 to 1
// are clamped first, so the cast cannot overflow.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// Opacity is judged on these rounded bytes, so an alpha of 0.999 becomes 255 and counts as opaque.
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

} // namespace

// Three caches of what is costly to make (line textures, wrapped layouts, picture textures). An
// entry is stamped with `frame` when used, and EndFrame drops those left unused too long.
struct Painter::Impl {
    // Borrowed: the renderer must outlive the Painter, whose destructor still frees textures made
    // with it.
    SDL_Renderer* r = nullptr;
    // The caches' clock, advanced by EndFrame alone.
    uint64_t frame = 0;
    struct LineTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t used = 0;
    };
    // The map keeps its elements in place when it grows, so a pointer from Line holds until
    // EndFrame erases the entry.
    std::unordered_map<std::string, LineTexture> lines;
    struct Layout {
        std::vector<std::string> lines;
        uint64_t used = 0;
    };
    std::unordered_map<std::string, Layout> layouts;
    struct Picture {
        // Weak, so the cache does not keep a picture alive, and can tell when the address it is
        // filed under now belongs to another one.
        std::weak_ptr<const ImageRGBA> owner;
        SDL_Texture* texture = nullptr;
        uint64_t used = 0;
    };
    std::unordered_map<const ImageRGBA*, Picture> pictures;
    // Scratch space shared by the shape methods and refilled for each draw, which saves allocating
    // every time.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    TTF_Font* Font(FontFace face, int size) { return SharedFont(face, size); }

    // Returns the cached texture of one line, making it on first use. Null means no font, empty
    // text or a failure in SDL; failures are not cached, so the next call tries again. The colour
    // is not part of the key, as it is applied when drawing.
    LineTexture* Line(FontFace face, int size, const std::string& text) {
        // The text comes last, after two numbers, so colons inside it cannot make two keys
        // collide.
        std::string key = std::to_string(static_cast<int>(face)) + ":" + std::to_string(size) + ":" + text;
        if (auto it = lines.find(key); it != lines.end()) {
            it->second.used = frame;
            return &it->second;
        }
        TTF_Font* font = Font(face, size);
        if (!font || text.empty()) return nullptr;
        // Rendered in white because the colour set on the texture multiplies it: one texture then
        // serves every colour of the same line.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        LineTexture line;
        line.texture = SDL_CreateTextureFromSurface(r, s);
        line.w = s->w;
        line.h = s->h;
        line.used = frame;
        // Freed before the texture is checked, so the failing path releases it too.
        SDL_FreeSurface(s);
        if (!line.texture) return nullptr;
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        return &lines.emplace(std::move(key), line).first->second;
    }

    int Width(TTF_Font* font, const std::string& s) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Breaks text into lines and remembers the result for this face, size and width. The reference
    // stays valid until EndFrame drops the layout.
    const std::vector<std::string>& Wrap(FontFace face, int size, std::string_view text, int maxWidth) {
        std::string key = std::to_string(static_cast<int>(face)) + ":" + std::to_string(size) + ":" +
                          std::to_string(maxWidth) + ":" + std::string(text);
        auto [it, fresh] = layouts.try_emplace(std::move(key));
        it->second.used = frame;
        if (!fresh) return it->second.lines;
        // A width of 0 keeps each paragraph on one line.
        it->second.lines = WrapText(text, size, static_cast<float>(maxWidth), maxWidth > 0, face);
        return it->second.lines;
    }

    // A block of `blockHeight` pixels placed in the box by the anchor's row, one line every `skip` pixels,
    // each line placed across by the anchor's column.
    void DrawLines(const std::vector<std::string>& text, FontFace face, int size, const Rect& box,
                   TextAnchor anchor, float blockHeight, float skip, Color c) {
        // Relies on anchors being numbered row by row, three to a row: value 4 gives row 1 and
        // column 1, the middle of the box.
        const int row = static_cast<int>(anchor) / 3, column = static_cast<int>(anchor) % 3;
        // A block taller than its box spills out rather than being cut: 30 pixels centred in 20
        // start 5 above the box.
        float y = row == 0   ? box.y
                  : row == 1 ? box.y + (box.height - blockHeight) / 2
                             : box.yMax() - blockHeight;
        const SDL_Color s = ToSdl(c);
        for (const std::string& l : text) {
            // An empty line has no texture, but `y` still moves on below, so blank lines keep
            // their height.
            if (auto* line = Line(face, size, l)) {
                const float w = static_cast<float>(line->w);
                const float x = column == 0   ? box.x
                                : column == 1 ? box.x + (box.width - w) / 2
                                              : box.xMax() - w;
                // The texture is shared between draws of different colours, so both tints are set
                // again before each copy.
                SDL_SetTextureColorMod(line->texture, s.r, s.g, s.b);
                SDL_SetTextureAlphaMod(line->texture, s.a);
                // Whole-pixel positions at the texture's own size keep the glyphs from being
                // resampled and blurred.
                const SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(line->h)};
                SDL_RenderCopyF(r, line->texture, nullptr, &dst);
            }
            y += skip;
        }
    }

    // Opaque drawing skips blending: the software rasteriser then copies instead of mixing pixels.
    void Blend(bool on) {
        // Compares with the remembered mode to avoid needless calls to SDL. It governs plain fills
        // and untextured geometry; textures carry their own blend mode.
        if (on == blending) return;
        SDL_SetRenderDrawBlendMode(r, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        blending = on;
    }
    // Starts true to match the mode the constructor sets on the renderer.
    bool blending = true;

    // With null indices SDL takes the vertices in threes, one triangle after another.
    void Geometry(const SDL_Vertex* v, int n, const int* idx, int ni, bool opaque) {
        if (n <= 0) return;
        Blend(!opaque);
        SDL_RenderGeometry(r, nullptr, v, n, idx, ni);
    }
};

Painter::Painter(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>()) {
    impl_->r = renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// The caches hold raw textures, so they are released here, while the renderer still exists.
Painter::~Painter() {
    for (auto& [k, l] : impl_->lines)
        SDL_DestroyTexture(l.texture);
    for (auto& [k, p] : impl_->pictures)
        SDL_DestroyTexture(p.texture);
}

// A caller that changes the draw blend mode through this pointer must put it back, or Blend's
// remembered mode no longer matches.
SDL_Renderer* Painter::sdl() const {
    return impl_->r;
}

// Asked of SDL on each call instead of stored, so a resized window is seen at once.
int Painter::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    return w;
}

int Painter::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    return h;
}

// The colour's alpha is ignored: the background is written as opaque.
void Painter::Clear(Color c) {
    const SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(impl_->r, s.r, s.g, s.b, 255);
    SDL_RenderClear(impl_->r);
}

void Painter::FillRect(const Rect& r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const SDL_Color s = ToSdl(c);
    impl_->Blend(s.a < 255);
    SDL_SetRenderDrawColor(impl_->r, s.r, s.g, s.b, s.a);
    const SDL_FRect f{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(impl_->r, &f);
}

// The side strips stop short of the top and bottom ones, so a see-through colour is not blended
// twice in the corners. For a 100 by 40 box with a thickness of 2, the sides are 36 high.
void Painter::OutlineRect(const Rect& r, float t, Color c) {
    FillRect({r.x, r.y, r.width, t}, c);
    FillRect({r.x, r.y + r.height - t, r.width, t}, c);
    FillRect({r.x, r.y + t, t, r.height - 2 * t}, c);
    FillRect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

// Cuts the shape into a fan around the first point, which suits convex outlines. Five points give
// the triangles 0-1-2, 0-2-3 and 0-3-4.
void Painter::FillPolygon(std::span<const Vector2> points, Color c) {
    if (points.size() < 3 || c.a <= 0) return;
    const SDL_Color s = ToSdl(c);
    auto& v = impl_->vertices;
    auto& idx = impl_->indices;
    v.clear();
    idx.clear();
    for (const Vector2& p : points)
        v.push_back({{p.x, p.y}, s, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    impl_->Geometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()),
                    s.a == 255);
}

void Painter::FillRoundedRect(const Rect& r, float radius, Color c) {
    // Corners may not overlap, so the radius is held to half the shorter side: 24 on a 100 by 20
    // box becomes 10.
    radius = std::min({radius, r.width / 2, r.height / 2});
    if (radius < 1) return FillRect(r, c);
    constexpr int kSteps = 5;
    Vector2 pts[4 * (kSteps + 1)];
    int n = 0;
    // Clockwise from the top right, in step with the angles below. Another order would make the
    // outline cross itself.
    const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius},
                                {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kSteps; ++i) {
            // With y growing downwards, -90 degrees points up. Corner 0 sweeps from -90 to 0,
            // corner 1 from 0 to 90, and so on, six points each.
            const float a =
                (-90.0f + 90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / kSteps) *
                kDeg2Rad;
            pts[n++] = {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)};
        }
    FillPolygon(std::span<const Vector2>(pts, static_cast<size_t>(n)), c);
}

void Painter::FillEllipse(const Rect& r, Color c) {
    constexpr int kSteps = 32;
    Vector2 pts[kSteps];
    const Vector2 centre = r.center();
    // The last point stops one step short of the full turn, as the polygon closes by itself.
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSteps;
        pts[i] = {centre.x + r.width / 2 * std::cos(a), centre.y + r.height / 2 * std::sin(a)};
    }
    FillPolygon(pts, c);
}

void Painter::FillTriangles(std::span<const StageTriangle> triangles) {
    // In runs of the same opacity: the software rasteriser copies opaque pixels instead of mixing
    // them, so a few see-through shapes (sparks, a shadow) do not make the whole stage blend.
    auto& v = impl_->vertices;
    size_t i = 0;
    while (i < triangles.size()) {
        // Runs keep the triangles in their given order, so later ones still cover earlier ones.
        // Opaque, opaque, see-through, opaque makes three draws.
        const bool opaque = ToSdl(triangles[i].color).a == 255;
        v.clear();
        for (; i < triangles.size() && (ToSdl(triangles[i].color).a == 255) == opaque; ++i) {
            const SDL_Color s = ToSdl(triangles[i].color);
            for (const Vector2& p : triangles[i].p)
                v.push_back({{p.x, p.y}, s, {0, 0}});
        }
        impl_->Geometry(v.data(), static_cast<int>(v.size()), nullptr, 0, opaque);
    }
}

// Replaces the previous clip instead of nesting in it, and stays in force until the next call;
// null lifts it.
void Painter::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(impl_->r, nullptr);
        return;
    }
    const SDL_Rect c{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                     static_cast<int>(std::ceil(r->width)), static_cast<int>(std::ceil(r->height))};
    SDL_RenderSetClipRect(impl_->r, &c);
}

bool Painter::HasFont() const {
    return impl_->Font(FontFace::Sans, 16) != nullptr;
}

// Measures without wrapping: the widest paragraph by the line spacing times the number of lines.
Vector2 Painter::MeasureText(std::string_view text, int pixelSize, FontFace face) {
    TTF_Font* font = impl_->Font(face, pixelSize);
    if (!font) return {};
    const auto& lines = impl_->Wrap(face, pixelSize, text, 0);
    int w = 0;
    for (const auto& l : lines)
        w = std::max(w, impl_->Width(font, l));
    return {static_cast<float>(w),
            static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
}

void Painter::DrawText(std::string_view text, int pixelSize, const Rect& box, TextAnchor anchor, Color c,
                       bool wrap, FontFace face) {
    if (text.empty() || c.a <= 0) return;
    TTF_Font* font = impl_->Font(face, pixelSize);
    if (!font) return;
    // The width is rounded to whole pixels, which also keeps the cache key steady. A box under
    // half a pixel wide gives 0, which turns wrapping off.
    const auto& lines = impl_->Wrap(face, pixelSize, text, wrap ? static_cast<int>(box.width + 0.5f) : 0);
    const float skip = static_cast<float>(TTF_FontLineSkip(font));
    impl_->DrawLines(lines, face, pixelSize, box, anchor, skip * static_cast<float>(lines.size()), skip, c);
}

// Takes lines, size and spacing as already worked out in `fit`, so nothing is wrapped again here.
void Painter::DrawFitted(const TextFit& fit, const Rect& box, TextAnchor anchor, Color c, FontFace face) {
    if (fit.lines.empty() || c.a <= 0) return;
    impl_->DrawLines(fit.lines, face, fit.pixelSize, box, anchor, fit.height, fit.lineSkip, c);
}

// A picture one pixel wide (a gradient) as flat bands, one per run of equal rows, clipped to the screen:
// exact, and far cheaper for the software renderer than stretching a texture, above all one that
// reaches past the screen (which it stretches through a scratch surface the size of the whole picture).
void Painter::DrawColumn(const ImageRGBA& picture, const Rect& dst, const Rect& src, Color tint) {
    const int rows = picture.height;
    // `src` is in fractions of the picture: for 100 rows, a y of 0.25 and a height of 0.5 select
    // rows 25 up to 75. At least one row is kept, so the division below is never by zero.
    const int first = std::clamp(static_cast<int>(src.y * static_cast<float>(rows)), 0, rows - 1);
    const int last = std::clamp(static_cast<int>(std::ceil((src.y + src.height) * static_cast<float>(rows))),
                                first + 1, rows);
    const float rowHeight = dst.height / static_cast<float>(last - first);
    const float bottom = static_cast<float>(height());
    auto colourOf = [&](int row) {
        const uint8_t* px = &picture.pixels[static_cast<size_t>(row) * 4];
        return Color{px[0] / 255.0f * tint.r, px[1] / 255.0f * tint.g, px[2] / 255.0f * tint.b,
                     px[3] / 255.0f * tint.a};
    };
    for (int row = first; row < last;) {
        int end = row + 1;
        // Compares all four bytes, so a change in alpha alone also ends the band.
        while (end < last && std::memcmp(&picture.pixels[static_cast<size_t>(end) * 4],
                                         &picture.pixels[static_cast<size_t>(row) * 4], 4) == 0)
            ++end;
        // Whole pixel edges, so that neighbouring bands neither gap nor overlap.
        const float y0 = std::max(std::round(dst.y + rowHeight * static_cast<float>(row - first)), 0.0f);
        // Computed as the next band's start will be, so the two meet: three differing rows over 10
        // pixels from 0 have edges at 0, 3, 7 and 10.
        const float y1 = std::min(std::round(dst.y + rowHeight * static_cast<float>(end - first)), bottom);
        // Bands that lie off the screen or round to no height are left out.
        if (y1 > y0) FillRect({dst.x, y0, dst.width, y1 - y0}, colourOf(row));
        row = end;
    }
}

void Painter::DrawImage(const std::shared_ptr<const ImageRGBA>& picture, const Rect& dst, const Rect& src,
                        Color tint) {
    if (!picture || picture->width <= 0 || picture->height <= 0 || tint.a <= 0) return;
    if (picture->width == 1) return DrawColumn(*picture, dst, src, tint);
    auto& entry = impl_->pictures[picture.get()];
    // A new picture can be allocated at a freed one's address, so the owner is checked as well.
    // Pixels changed in place are not noticed: the upload happens once per picture.
    if (!entry.texture || entry.owner.lock() != picture) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.owner = picture;
        entry.texture = SDL_CreateTexture(impl_->r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          picture->width, picture->height);
        // The entry stays with a null texture, so the next draw tries again.
        if (!entry.texture) return;
        SDL_UpdateTexture(entry.texture, nullptr, picture->pixels.data(), picture->width * 4);
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    entry.used = impl_->frame;
    const SDL_Color s = ToSdl(tint);
    SDL_SetTextureColorMod(entry.texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(entry.texture, s.a);
    const float pw = static_cast<float>(picture->width), ph = static_cast<float>(picture->height);
    // Fractions become pixels, with at least one each way: for a width of 64, an x of 0.5 and a
    // width of 0.25 select 16 pixels from 32.
    const SDL_Rect from{static_cast<int>(src.x * pw), static_cast<int>(src.y * ph),
                        std::max(1, static_cast<int>(src.width * pw + 0.5f)),
                        std::max(1, static_cast<int>(src.height * ph + 0.5f))};
    const SDL_FRect to{dst.x, dst.y, dst.width, dst.height};
    SDL_RenderCopyF(impl_->r, entry.texture, &from, &to);
}

// Meant to run once per frame, after its drawing, since it invalidates what Line and Wrap
// returned.
void Painter::EndFrame() {
    Impl& m = *impl_;
    // The test avoids wrapping below zero in the first frames. An entry last used in frame 100
    // survives the call in frame 220 and goes in 221.
    const uint64_t keepFrom = m.frame > kCacheFrames ? m.frame - kCacheFrames : 0;
    for (auto it = m.lines.begin(); it != m.lines.end();)
        if (it->second.used < keepFrom) {
            SDL_DestroyTexture(it->second.texture);
            it = m.lines.erase(it);
        } else {
            ++it;
        }
    std::erase_if(m.layouts, [&](const auto& kv) { return kv.second.used < keepFrom; });
    // Pictures whose owner is gone are dropped at once, without waiting out the cache time.
    for (auto it = m.pictures.begin(); it != m.pictures.end();)
        if (it->second.used < keepFrom || it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m.pictures.erase(it);
        } else {
            ++it;
        }
    ++m.frame;
}

// Call it after drawing and before SDL_RenderPresent, as the drawing buffer's contents are not
// dependable after that.
Result<ImageRGBA> Painter::ReadPixels() {
    ImageRGBA out;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->r, &w, &h) != 0 || w <= 0 || h <= 0)
        return Error{std::string("no drawing surface: ") + SDL_GetError()};
    out.width = w;
    out.height = h;
    // Widened before multiplying, so a large surface does not overflow int.
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0)
        return Error{std::string("reading the pixels failed: ") + SDL_GetError()};
    return out;
}

} // namespace eng::detail
