// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class FontFace { Sans, SansBold, Mono };

// A text laid out in a box: the size it is drawn at and its lines. Sizes are in pixels.
struct TextFit {
    int pixelSize = 0;
    std::vector<std::string> lines;
    float width = 0, height = 0; // of the laid-out block
    float lineSkip = 0;          // from one line's top to the next one's
};

// The smallest size a text is shrunk to; below it a text may spill rather than vanish.
inline constexpr int kMinTextPixels = 6;

// Lays `text` out in a box of boxWidth x boxHeight pixels: lines split at '\n' and, with `wrap`,
// between words to fit the width. The text is drawn at `pixelSize` or, when it does not fit, at the
// largest smaller size at which every line fits the width and the lines fit the height (never below
// kMinTextPixels). Texts shrink to fit their box; they never spill out of it. The fonts are the DejaVu
// faces of Debian's fonts-dejavu-core; without them widths are estimated. Main thread only; results
// are cached.
// The lines `text` is drawn in at `pixelSize`: split at '\n' and, with `wrap`, between words so that each
// line stays within `maxWidth` pixels (a word wider than that keeps a line of its own). Measured with the
// fonts FitText uses; not cached (FitText and the renderer keep what they lay out).
std::vector<std::string> WrapText(std::string_view text, int pixelSize, float maxWidth, bool wrap,
                                  FontFace face = FontFace::Sans);

const TextFit& FitText(std::string_view text, int pixelSize, float boxWidth, float boxHeight, bool wrap,
                       FontFace face = FontFace::Sans);

} // namespace eng
