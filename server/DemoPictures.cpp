// SPDX-License-Identifier: MIT
#include "server/DemoPictures.h"

#include <cstdint>
#include <functional>
#include <vector>

// Static so this private copy of the encoder cannot clash with another one linked into the same program.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace jjserver {
namespace {
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

std::string MakeDemoJpeg(int width, int height, const std::string& name) {
    uint32_t hash = static_cast<uint32_t>(std::hash<std::string>{}(name));
    int baseR = 60 + static_cast<int>(hash & 0x7F), baseG = 60 + static_cast<int>((hash >> 8) & 0x7F),
        baseB = 60 + static_cast<int>((hash >> 16) & 0x7F);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3u);
    int cx = width / 2, cy = height / 2, radius = (width < height ? width : height) / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int shade = (x + y) * 64 / (width + height);
            bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            int lift = disc ? 70 : 0;
            uint8_t* p =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3u];
            auto clamp = [](int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); };
            p[0] = clamp(baseR + shade + lift);
            p[1] = clamp(baseG + shade + lift);
            p[2] = clamp(baseB + shade + lift);
        }
    }
    std::string out;
    if (!stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 85)) return {};
    return out;
}

} // namespace jjserver
