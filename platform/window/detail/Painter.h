// SPDX-License-Identifier: MIT
// Internal to the window module: 2D drawing over an SDL renderer (filled shapes through
// SDL_RenderGeometry, texts through SDL2_ttf, pictures as textures). No guarantees outside it.
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace eng {
struct ImageRGBA;
struct StageTriangle;
} // namespace eng

namespace eng::detail {

using FontFace = eng::FontFace;

// Everything is in output pixels with y down from the top-left corner; colours are straight (not
// premultiplied) and blend by their alpha. The SDL renderer is borrowed and must outlive the painter.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const;
    int width() const;
    int height() const;

    void Clear(Color c);
    void FillRect(const Rect& r, Color c);
    void FillRoundedRect(const Rect& r, float radius, Color c);
    void OutlineRect(const Rect& r, float thickness, Color c);
    void FillEllipse(const Rect& r, Color c);
    // A convex polygon, as a fan from its first point.
    void FillPolygon(std::span<const Vector2> points, Color c);
    void FillTriangles(std::span<const StageTriangle> triangles);
    // Restricts drawing to a rectangle until cleared with null.
    void SetClip(const Rect* r);

    // Texts: UTF-8, lines split at '\n' and, with `wrap`, between words to fit the box's width; placed
    // in the box by the anchor. Nothing is drawn when the font could not be opened (logged once).
    void DrawText(std::string_view text, int pixelSize, const Rect& box, TextAnchor anchor, Color c,
                  bool wrap = true, FontFace face = FontFace::Sans);
    Vector2 MeasureText(std::string_view text, int pixelSize, FontFace face = FontFace::Sans);
    // A laid-out text (FitText) placed in the box by the anchor.
    void DrawFitted(const TextFit& fit, const Rect& box, TextAnchor anchor, Color c,
                    FontFace face = FontFace::Sans);
    bool HasFont() const;

    // A picture stretched over `dst`, tinted by `tint`; `srcFraction` (0..1 of the picture, y down)
    // picks a part of it. Textures are kept while the picture is alive. A picture one pixel wide (a
    // vertical gradient) is drawn as bands of its rows instead, with no texture.
    void DrawImage(const std::shared_ptr<const ImageRGBA>& picture, const Rect& dst, const Rect& srcFraction,
                   Color tint);

    // Drops cached texts and textures not used since the last call; once per drawn frame.
    void EndFrame();
    // The pixels drawn so far (rows top to bottom, RGBA), or why SDL refused them.
    Result<ImageRGBA> ReadPixels();

private:
    void DrawColumn(const ImageRGBA& picture, const Rect& dst, const Rect& srcFraction, Color tint);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA pixels as a PNG file, or says why it could not.
Result<void> WritePng(const std::string& path, const ImageRGBA& image);

} // namespace eng::detail
