// SPDX-License-Identifier: MIT
#include "server/DemoPictures.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace jjserver {

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A colour from the name's hash: hue anywhere, bright and saturated, as game art is.
Colour Hue(uint32_t bits, float value) {
    const float h = static_cast<float>(bits % 360) / 60.0f;
    const float c = value * 0.75f, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = value - c;
    const int sector = static_cast<int>(h);
    Colour k = sector == 0   ? Colour{c, x, 0}
               : sector == 1 ? Colour{x, c, 0}
               : sector == 2 ? Colour{0, c, x}
               : sector == 3 ? Colour{0, x, c}
               : sector == 4 ? Colour{x, 0, c}
                             : Colour{c, 0, x};
    return {k.r + m, k.g + m, k.b + m};
}

float Smooth(float edge, float d) { // 1 inside, 0 outside, a pixel of soft edge
    return std::clamp(edge - d + 0.5f, 0.0f, 1.0f);
}

// A little poster for a game: a sky, rolling hills, a few bubbles in the air and the game's hero (a
// rounded block with eyes) hopping over the hills along a dotted arc. Colours come from the name, so each
// game and each folder has its own look; any size works, down to a few pixels.
void Paint(std::vector<uint8_t>& pixels, int width, int height, uint32_t hash) {
    const float w = static_cast<float>(width), h = static_cast<float>(height), unit = std::min(w, h);
    const Colour skyTop = Hue(hash, 0.95f), skyLow = Mix(Hue(hash + 40, 1.0f), {1, 1, 1}, 0.45f);
    const Colour hill = Hue(hash + 150, 0.7f), hillFar = Mix(hill, skyLow, 0.45f);
    const Colour hero = Hue(hash + 200, 1.0f);
    const float heroX = w * 0.62f, heroY = h * 0.5f, heroR = unit * 0.17f;
    for (int yi = 0; yi < height; ++yi) {
        for (int xi = 0; xi < width; ++xi) {
            const float x = static_cast<float>(xi) + 0.5f, y = static_cast<float>(yi) + 0.5f;
            Colour c = Mix(skyTop, skyLow, y / h);
            // Bubbles drifting in the sky.
            for (int i = 0; i < 5; ++i) {
                const uint32_t k = hash >> (i * 5);
                const float bx =
                    w * (0.1f +
                         0.8f * static_cast<float>((k * 37u + static_cast<uint32_t>(i) * 53u) % 100) / 100);
                const float by =
                    h * (0.08f +
                         0.3f * static_cast<float>((k * 11u + static_cast<uint32_t>(i) * 29u) % 100) / 100);
                const float br = unit * (0.03f + 0.02f * static_cast<float>(i % 3));
                const float d = std::hypot(x - bx, y - by);
                c = Mix(c, {1, 1, 1},
                        0.35f * Smooth(br, d) +
                            0.4f * Smooth(br * 0.3f, std::hypot(x - bx + br * 0.35f, y - by + br * 0.35f)));
            }
            // Two rows of hills.
            const float far = h * (0.7f + 0.05f * std::sin(x / w * 9.0f + static_cast<float>(hash % 7)));
            const float near = h * (0.8f + 0.06f * std::sin(x / w * 5.0f + 1.3f));
            if (y > far) c = Mix(c, hillFar, std::clamp(y - far, 0.0f, 1.0f));
            if (y > near)
                c = Mix(c, Mix(hill, {0, 0, 0}, (y - near) / h * 1.5f), std::clamp(y - near, 0.0f, 1.0f));
            // The dotted arc the hero flew along.
            for (int i = 1; i < 6; ++i) {
                const float t = static_cast<float>(i) / 6;
                const float ax = w * 0.12f + (heroX - w * 0.12f) * t;
                const float ay = h * 0.75f - (h * 0.75f - heroY) * (1 - (1 - t) * (1 - t));
                c = Mix(c, {1, 1, 1}, 0.85f * Smooth(unit * 0.012f, std::hypot(x - ax, y - ay)));
            }
            // The hero: a rounded block, with a highlight, eyes and a shadow below it.
            const float qx = std::max(std::fabs(x - heroX) - heroR * 0.55f, 0.0f);
            const float qy = std::max(std::fabs(y - heroY) - heroR * 0.75f, 0.0f);
            const float block = std::hypot(qx, qy);
            c = Mix(c, {0, 0, 0},
                    0.25f * Smooth(heroR * 0.45f, block - heroR * 0.08f) * (y > heroY ? 1.0f : 0.0f));
            c = Mix(c, hero, Smooth(heroR * 0.45f, block));
            c = Mix(c, {1, 1, 1},
                    0.35f * Smooth(heroR * 0.18f,
                                   std::hypot(x - heroX + heroR * 0.3f, y - heroY + heroR * 0.55f)));
            for (float side : {-1.0f, 1.0f}) {
                const float ex = heroX + side * heroR * 0.32f, ey = heroY - heroR * 0.2f;
                c = Mix(c, {1, 1, 1}, Smooth(heroR * 0.17f, std::hypot(x - ex, y - ey)));
                c = Mix(c, {0.1f, 0.1f, 0.15f},
                        Smooth(heroR * 0.08f, std::hypot(x - ex - heroR * 0.04f, y - ey)));
            }
            uint8_t* p =
                &pixels[(static_cast<size_t>(yi) * static_cast<size_t>(width) + static_cast<size_t>(xi)) *
                        3u];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        }
    }
}

} // namespace

std::string MakeDemoJpeg(int width, int height, const std::string& name) {
    // The game's name sets the colours, so its pictures in every folder match.
    const std::string game = name.substr(name.find('/') + 1);
    const uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(game));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3u);
    Paint(pixels, width, height, hash);
    // Encoded with the same library that decodes the app's downloads.
    tjhandle encoder = tjInitCompress();
    if (!encoder) return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string out;
    if (tjCompress2(encoder, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 85, 0) == 0)
        out.assign(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return out;
}

} // namespace jjserver
