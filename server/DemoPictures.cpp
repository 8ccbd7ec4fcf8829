// SPDX-License-Identifier: MIT
#include "server/DemoPictures.h"

#include <turbojpeg.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace jjserver {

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
