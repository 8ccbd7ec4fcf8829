// SPDX-License-Identifier: MIT
// Reading drawn pictures in render tests: pixels, colour distances, counts over a region.
#pragma once
#include "platform/core/Math.h"
#include "platform/net/ImageDecode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>

namespace rendertest {

// Turns a picture's RGBA bytes into 0..255 colours, then compares or counts them. Count and
// DistinctColours clip their half-open region to the picture and read it through At, while Near
// decides whether two colours match within a tolerance per channel.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Four bytes a pixel, row after row; alpha is dropped. Bounds are not checked here, so x and y
// must lie inside the picture.
inline Rgb At(const eng::ImageRGBA& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

inline Rgb ToRgb(eng::Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b)};
}

inline bool Near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Pixels in [x0, x1) x [y0, y1) that match the test.
template <class F> int Count(const eng::ImageRGBA& img, int x0, int y0, int x1, int y1, F matches) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            if (matches(At(img, x, y))) ++n;
    return n;
}

inline size_t DistinctColours(const eng::ImageRGBA& img, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const Rgb p = At(img, x, y);
            seen.insert(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
        }
    return seen.size();
}

inline std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

} // namespace rendertest
