// SPDX-License-Identifier: MIT
#include "platform/net/ImageDecode.h"

#include <png.h>
#include <turbojpeg.h>

#include <nlohmann/json.hpp>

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

// Refuses a picture of w x h pixels beyond the limits, saying which.
Result<void> CheckSize(const char* format, long long w, long long h) {
    auto size = std::string(format) + " of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    if (w <= 0 || h <= 0) return Error{std::string("corrupt ") + format + " header: " + size};
    if (w > MaxImageSide || h > MaxImageSide)
        return Error{size + " is larger than the " + std::to_string(MaxImageSide) + " pixel limit"};
    if (w * h > MaxImagePixels)
        return Error{size + " holds more than the limit of " + std::to_string(MaxImagePixels) + " pixels"};
    return {};
}

Result<ImageRGBA> DecodeJpeg(std::span<const uint8_t> bytes) {
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle) return Error{"the JPEG decoder could not start"};
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), size, &w, &h, &subsampling, &colourspace) != 0)
        return Error{std::string("corrupt JPEG header: ") + tjGetErrorStr2(handle.get())};
    JJ_TRY(CheckSize("JPEG", w, h));
    ImageRGBA image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    // A warning (data cut short, for example) fails the decode too; LIMITSCANS stops progressive files
    // built to take minutes.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(handle.get(), bytes.data(), size, image.pixels.data(), w, 0, h, TJPF_RGBA, flags) != 0)
        return Error{std::string("corrupt JPEG data: ") + tjGetErrorStr2(handle.get())};
    return image;
}

Result<ImageRGBA> DecodePng(std::span<const uint8_t> bytes) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    struct Free {
        png_image* p;
        ~Free() { png_image_free(p); }
    } freeOnExit{&png};
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return Error{std::string("corrupt PNG header: ") + png.message};
    JJ_TRY(CheckSize("PNG", png.width, png.height));
    png.format = PNG_FORMAT_RGBA;
    ImageRGBA image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
        return Error{std::string("corrupt PNG data: ") + png.message};
    return image;
}

} // namespace

Result<ImageRGBA> DecodeImage(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return Error{"no image data (empty body)"};
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Error{"image data too large"};
    if (LooksLikePng(bytes)) return DecodePng(bytes);
    if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes);
    return Error{"not a JPEG or PNG picture (unrecognised signature)"};
}

bool ReadJson(const nlohmann::json& j, ImageRGBA& image) {
    if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j.contains("pixels"))
        return false;
    const nlohmann::json& w = j["width"];
    const nlohmann::json& h = j["height"];
    const nlohmann::json& bytes = j["pixels"];
    // A whole number from 0 to `max`, stored signed or unsigned.
    auto within = [](const nlohmann::json& v, int64_t max) {
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(max);
        return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= max;
    };
    auto side = [&](const nlohmann::json& v) { return within(v, MaxImageSide); };
    if (!side(w) || !side(h) || !bytes.is_array()) return false;
    ImageRGBA read;
    read.width = w.get<int>();
    read.height = h.get<int>();
    if (static_cast<long long>(read.width) * read.height > MaxImagePixels) return false;
    if (bytes.size() != static_cast<size_t>(read.width) * static_cast<size_t>(read.height) * 4) return false;
    read.pixels.reserve(bytes.size());
    for (const nlohmann::json& b : bytes) {
        if (!within(b, 255)) return false;
        read.pixels.push_back(static_cast<uint8_t>(b.get<int64_t>()));
    }
    image = std::move(read);
    return true;
}

} // namespace eng
