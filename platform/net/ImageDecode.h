// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

namespace eng {

// Decoded picture: rows from top to bottom, 4 bytes per pixel (R, G, B, A), no padding.
struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
// {"width": W, "height": H, "pixels": [R, G, B, A, ...]}: 4 x W x H bytes, within the limits below.
bool ReadJson(const nlohmann::json& j, ImageRGBA& image);

// Pictures larger than this on either side, or holding more pixels in all, are refused before any pixel
// memory is allocated (a hostile header can claim sizes that would need gigabytes).
inline constexpr int MaxImageSide = 8192;
inline constexpr long long MaxImagePixels = 4096LL * 4096LL;

// Decodes JPEG or PNG bytes; pictures without alpha come back opaque. Any other format, truncated or
// corrupt data are an Error with a readable reason.
Result<ImageRGBA> DecodeImage(std::span<const uint8_t> bytes);

} // namespace eng
