// SPDX-License-Identifier: MIT
#include "platform/ui/TextLayout.h"

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"
#include "platform/ui/detail/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace eng {
namespace detail {
namespace {

// Breaks text into lines, measures them and lowers the font size until the result fits a box.
// FitText answers from its cache or calls LayOut at falling sizes; LayOut takes a font from
// SharedFont, splits with Lines and measures with Width. WrapText does just the splitting, at one
// given size. Open fonts and the SDL2_ttf function pointers live in a single FontCache, built on
// the first request. Without a font, layout carries on with estimated sizes.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

const char* FontFile(FontFace face) {
    switch (face) {
    case FontFace::Sans:
        return "DejaVuSans.ttf";
    case FontFace::SansBold:
        return "DejaVuSans-Bold.ttf";
    case FontFace::Mono:
        return "DejaVuSansMono.ttf";
    }
    return "DejaVuSans.ttf";
}

// SDL2_ttf, loaded when the first text is measured: headless runs measure texts only when asked what
// is on screen, and SDL2_ttf brings SDL with it. The window links it, so there it is already loaded. The
// browser build links everything in, and binds to it directly.
struct Ttf {
#ifndef __EMSCRIPTEN__
    SharedLibrary library{"libSDL2_ttf-2.0.so.0"};
    bool ok() const {
        return library.ok();
    }
    std::string error() const {
        return library.error();
    }
#else
    bool ok() const {
        return true;
    }
    std::string error() const {
        return {};
    }
#endif
    // decltype does not evaluate its operand, so these take their signatures from the header
    // without needing SDL2_ttf at link time.
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&TTF_FontHeight) FontHeight = nullptr;
    Ttf() {
#ifndef __EMSCRIPTEN__
        library.Bind(Init, "TTF_Init");
        library.Bind(Quit, "TTF_Quit");
        library.Bind(GetError, "SDL_GetError");
        library.Bind(OpenFont, "TTF_OpenFont");
        library.Bind(CloseFont, "TTF_CloseFont");
        library.Bind(SizeUTF8, "TTF_SizeUTF8");
        library.Bind(FontLineSkip, "TTF_FontLineSkip");
        library.Bind(FontHeight, "TTF_FontHeight");
#else
        Init = &TTF_Init;
        Quit = &TTF_Quit;
        GetError = &SDL_GetError;
        OpenFont = &TTF_OpenFont;
        CloseFont = &TTF_CloseFont;
        SizeUTF8 = &TTF_SizeUTF8;
        FontLineSkip = &TTF_FontLineSkip;
        FontHeight = &TTF_FontHeight;
#endif
    }
};

struct FontCache {
    Ttf ttf;
    bool started = false, failureLogged = false;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts;
    // Kept open for the process (drawing and layout share them) and closed when it ends.
    ~FontCache() {
        // Fonts have to be closed before Quit. The ttf member is destroyed after this body, so its
        // function pointers still work here.
        for (auto& [key, font] : fonts)
            if (font) ttf.CloseFont(font);
        if (started) ttf.Quit();
    }
    // A copy would close the same fonts a second time.
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    FontCache() {
        // Returns before Init is called through a pointer that was never bound; started stays
        // false, which makes SharedFont answer null from then on.
        if (!ttf.ok()) {
            failureLogged = true;
            Log::Error("Texts are not drawn: " + ttf.error() + "; install libsdl2-ttf-2.0-0");
            return;
        }
        started = ttf.Init() == 0;
        if (!started) {
            failureLogged = true;
            Log::Error(std::string("Texts are not drawn: SDL_ttf did not start (") + ttf.GetError() + ")");
        }
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

} // namespace

// The cache owns the font, so callers must not close it. Null means that no font could be had.
TTF_Font* SharedFont(FontFace face, int size) {
    FontCache& c = Cache();
    if (!c.started) return nullptr;
    // Clamped before the key is built, so sizes 400 and 500 share one entry.
    size = std::clamp(size, 4, 400);
    auto key = std::make_pair(face, size);
    if (auto it = c.fonts.find(key); it != c.fonts.end()) return it->second;
    const std::string path = std::string(kFontDir) + FontFile(face);
    TTF_Font* font = c.ttf.OpenFont(path.c_str(), size);
    if (!font && !c.failureLogged) {
        c.failureLogged = true;
        Log::Error("Texts are not drawn: could not open the font " + path + " (" + c.ttf.GetError() +
                   "); install fonts-dejavu-core");
    }
    // A null is stored too, so a font that fails to open is tried once per face and size, not at
    // each measurement.
    c.fonts[key] = font;
    return font;
}

} // namespace detail

namespace {

float Width(TTF_Font* font, int size, const std::string& s) {
    // Estimate without a font: 0.6 of the size per byte, so 5 bytes at size 20 give 60.
    if (!font) return 0.6f * static_cast<float>(size) * static_cast<float>(s.size());
    int w = 0, h = 0;
    if (detail::Cache().ttf.SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Empty text gives one empty line, and "a\n" gives "a" and "", because the loop also runs when
// start equals the text's size.
std::vector<std::string> Lines(TTF_Font* font, int size, std::string_view text, float maxWidth, bool wrap) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view para = text.substr(start, end - start);
        if (!wrap) {
            out.emplace_back(para);
        } else {
            std::string current;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = para.find(' ', i);
                if (j == std::string_view::npos) j = para.size();
                std::string word(para.substr(i, j - i));
                std::string candidate = current.empty() ? word : current + " " + word;
                // A word wider than maxWidth still gets a line of its own, since nothing is pushed
                // while current is empty.
                if (!current.empty() && Width(font, size, candidate) > maxWidth) {
                    out.push_back(std::move(current));
                    current = std::move(word);
                } else {
                    current = std::move(candidate);
                }
                i = j + 1;
            }
            out.push_back(std::move(current));
        }
        start = end + 1;
    }
    return out;
}

TextFit LayOut(std::string_view text, int size, float boxWidth, bool wrap, FontFace face) {
    TTF_Font* font = detail::SharedFont(face, size);
    TextFit fit;
    fit.pixelSize = size;
    fit.lines = Lines(font, size, text, boxWidth, wrap);
    for (const std::string& l : fit.lines)
        fit.width = std::max(fit.width, Width(font, size, l));
    const auto& ttf = detail::Cache().ttf;
    fit.lineSkip = font ? static_cast<float>(ttf.FontLineSkip(font)) : 1.2f * static_cast<float>(size);
    const float lineHeight = font ? static_cast<float>(ttf.FontHeight(font)) : fit.lineSkip;
    // The last line counts its own height, not a full skip: 3 lines with skip 20 and height 18
    // take 2 * 20 + 18 = 58.
    fit.height = fit.lines.empty() ? 0 : fit.lineSkip * static_cast<float>(fit.lines.size() - 1) + lineHeight;
    return fit;
}

// Everything that affects a fit must be a field here, or different requests would share one
// result. size is the size asked for, not the fitted one.
struct FitKey {
    std::string text;
    int size;
    int w, h;
    bool wrap;
    FontFace face;
    bool operator==(const FitKey&) const = default;
};
struct FitKeyHash {
    size_t operator()(const FitKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        // Multiplying before each xor makes the order of the fields count, so swapped width and
        // height tend to hash apart.
        for (int v : {k.size, k.w, k.h, k.wrap ? 1 : 0, static_cast<int>(k.face)})
            h = h * 1000003u ^ static_cast<size_t>(v);
        return h;
    }
};

} // namespace

std::vector<std::string> WrapText(std::string_view text, int pixelSize, float maxWidth, bool wrap,
                                  FontFace face) {
    return Lines(detail::SharedFont(face, pixelSize), pixelSize, text, maxWidth, wrap);
}

// The reference points into the cache, and a later call may clear it, so use or copy the result
// before calling again.
const TextFit& FitText(std::string_view text, int pixelSize, float boxWidth, float boxHeight, bool wrap,
                       FontFace face) {
    static std::unordered_map<FitKey, TextFit, FitKeyHash> cache;
    // Boxes that tween through many sizes would grow the cache without end.
    if (cache.size() > 2048) cache.clear();
    FitKey key{std::string(text),
               pixelSize,
               static_cast<int>(std::lround(boxWidth)),
               static_cast<int>(std::lround(boxHeight)),
               wrap,
               face};
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // Half a pixel of slack: the box's edges are rounded to pixels when drawn.
    const float maxW = boxWidth + 0.5f, maxH = boxHeight + 0.5f;
    int size = std::max(kMinTextPixels, pixelSize);
    TextFit fit = LayOut(text, size, boxWidth, wrap, face);
    // Stops at kMinTextPixels even if the text still overflows, so the result can be larger than
    // the box.
    while (size > kMinTextPixels && (fit.width > maxW || fit.height > maxH)) {
        // Jump close to the size that fits by the overshoot, then step down one pixel at a time
        // (glyph widths do not scale exactly with the size).
        const float ratio =
            std::min(fit.width > 0 ? maxW / fit.width : 1.0f, fit.height > 0 ? maxH / fit.height : 1.0f);
        // Size 40 with width 200 against maxW 150 gives ratio 0.75 and next 30. One pass at most
        // halves the size, and size - 1 makes sure it falls.
        int next = std::min(size - 1,
                            static_cast<int>(std::floor(static_cast<float>(size) * std::max(ratio, 0.5f))));
        // In the same example wrapping limits the drop to 36, so that a larger size that fits
        // after rewrapping is not jumped over.
        if (wrap) next = std::max(next, size - 4); // a narrower font can put more words on a line
        size = std::max(kMinTextPixels, next);
        fit = LayOut(text, size, boxWidth, wrap, face);
    }
    return cache.emplace(std::move(key), std::move(fit)).first->second;
}

} // namespace eng
