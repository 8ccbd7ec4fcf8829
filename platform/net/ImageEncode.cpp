// SPDX-License-Identifier: MIT
#include "platform/net/ImageEncode.h"

#include "platform/core/Log.h"

// The only translation unit that holds the encoder's implementation; it stays private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstddef>

namespace eng {
namespace {

// Turns raw pixel rows into PNG or JPEG bytes held in memory. Both encoders first assert that the
// arguments describe a whole picture, then give stb_image_write the Append callback with the
// address of a local vector as its context. The library hands over the file in chunks, and Append
// adds each one to the end of that vector, which is then returned.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void CheckPicture(int width, int height, int channels, std::span<const uint8_t> pixels) {
    JJ_ASSERT(width > 0 && height > 0 && channels >= 1 && channels <= 4,
              "a picture to encode needs both sides above 0 and 1 to 4 channels");
    // Each factor is widened before multiplying, so the product is not formed in int. A 2 x 3
    // picture with 4 channels needs exactly 24 bytes.
    JJ_ASSERT(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                   static_cast<std::size_t>(channels),
              "the pixels to encode must be exactly width x height x channels bytes");
}

} // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels, std::span<const uint8_t> pixels) {
    CheckPicture(width, height, channels, pixels);
    std::vector<uint8_t> out;
    // The stride is in bytes: 100 RGB pixels make 300 per row. A failed write may leave some
    // chunks behind, so they are cleared and the caller sees an empty result.
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels))
        out.clear();
    return out;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, int channels, std::span<const uint8_t> pixels,
                                int quality) {
    CheckPicture(width, height, channels, pixels);
    JJ_ASSERT(quality >= 1 && quality <= 100, "JPEG quality runs from 1 to 100");
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(Append, &out, width, height, channels, pixels.data(), quality)) out.clear();
    return out;
}

} // namespace eng
