// SPDX-License-Identifier: MIT
#include "platform/net/ImageDecode.h"

#include <png.h>
#include <turbojpeg.h>

#include <climits>
#include <cstring>
#include <memory>

// Pictures come from the network, so they are decoded by libjpeg-turbo and libpng: both are fuzzed
// continuously upstream and fail with an error on data that does not add up. The size a header claims is
// checked against the limits before any pixel memory is allocated.

namespace eng {
namespace {

bool LooksLikePng(std::span<const uint8_t> b) {
    static constexpr uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof sig && std::memcmp(b.data(), sig, sizeof sig) == 0;
}

bool LooksLikeJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The reason a picture of w x h pixels is refused, or empty when it is within the limits.
std::string CheckSize(const char* format, long long w, long long h) {
    auto size = std::string(format) + " of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    if (w <= 0 || h <= 0) return std::string("corrupt ") + format + " header: " + size;
    if (w > MaxImageSide || h > MaxImageSide)
        return size + " is larger than the " + std::to_string(MaxImageSide) + " pixel limit";
    if (w * h > MaxImagePixels)
        return size + " holds more than the limit of " + std::to_string(MaxImagePixels) + " pixels";
    return {};
}

std::optional<ImageRGBA> DecodeJpeg(std::span<const uint8_t> bytes, std::string& error) {
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle) {
        error = "the JPEG decoder could not start";
        return std::nullopt;
    }
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), size, &w, &h, &subsampling, &colourspace) != 0) {
        error = std::string("corrupt JPEG header: ") + tjGetErrorStr2(handle.get());
        return std::nullopt;
    }
    if (auto refused = CheckSize("JPEG", w, h); !refused.empty()) {
        error = std::move(refused);
        return std::nullopt;
    }
    ImageRGBA image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    // A warning (data cut short, for example) fails the decode too; LIMITSCANS stops progressive files
    // built to take minutes.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), bytes.data(), size, image.pixels.data(), w, 0, h, TJPF_RGBA, flags) !=
        0) {
        error = std::string("corrupt JPEG data: ") + tjGetErrorStr2(handle.get());
        return std::nullopt;
    }
    return image;
}

std::optional<ImageRGBA> DecodePng(std::span<const uint8_t> bytes, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    struct Free {
        png_image* p;
        ~Free() { png_image_free(p); }
    } freeOnExit{&png};
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("corrupt PNG header: ") + png.message;
        return std::nullopt;
    }
    if (auto refused = CheckSize("PNG", png.width, png.height); !refused.empty()) {
        error = std::move(refused);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    ImageRGBA image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = std::string("corrupt PNG data: ") + png.message;
        return std::nullopt;
    }
    return image;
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
    if (LooksLikePng(bytes)) return DecodePng(bytes, error);
    if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes, error);
    error = "not a JPEG or PNG picture (unrecognised signature)";
    return std::nullopt;
}

} // namespace eng
