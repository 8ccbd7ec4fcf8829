// SPDX-License-Identifier: MIT
#include "platform/net/ImageDecode.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The one place the decoder is compiled; only the two formats the image host serves.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {
namespace {

bool LooksLikePng(std::span<const uint8_t> b) {
    static constexpr uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof sig && std::memcmp(b.data(), sig, sizeof sig) == 0;
}

bool LooksLikeJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

} // namespace

std::optional<ImageRGBA> DecodeImage(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.empty()) {
        error = "no image data (empty body)";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "image data too large";
        return std::nullopt;
    }
    const char* format = LooksLikePng(bytes) ? "PNG" : LooksLikeJpeg(bytes) ? "JPEG" : nullptr;
    if (!format) {
        error = "not a JPEG or PNG picture (unrecognised signature)";
        return std::nullopt;
    }
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        error = std::string("corrupt ") + format + " header: " + stbi_failure_reason();
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > MaxImageSide || h > MaxImageSide) {
        error = std::string(format) + " of " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels is larger than the " + std::to_string(MaxImageSide) + " pixel limit";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("corrupt ") + format + " data: " + stbi_failure_reason();
        return std::nullopt;
    }
    ImageRGBA image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    stbi_image_free(pixels);
    return image;
}

} // namespace eng
