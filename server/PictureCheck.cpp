// SPDX-License-Identifier: MIT
#include "server/PictureCheck.h"

#include <turbojpeg.h>

#include <memory>
#include <string>
#include <vector>

namespace jjserver {

// Accepts a picture only after decoding it whole, going from the cheapest test to the dearest: the
// first bytes, the header, the side lengths, then the pixels. The decoded pixels are thrown away
// and just the size is returned.
eng::Result<PictureSize> CheckJpeg(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return eng::Error{"the picture is not a JPEG"};
    // The deleter closes the decoder on each return below.
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) return eng::Error{"the JPEG decoder could not start"};
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colours = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colours) != 0)
        return eng::Error{std::string("the picture is not a readable JPEG: ") +
                          tjGetErrorStr2(decoder.get())};
    if (width == 0 || height == 0) return eng::Error{"the picture is not a readable JPEG: it has no frame"};
    if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
        return eng::Error{"the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                          "; each side must be 1 to " + std::to_string(MaxPictureSide) + " pixels"};
    // The side check must come first, as it bounds this buffer: 4096 * 4096 * 3 = 50331648 bytes
    // at most. The casts make the product a size_t rather than an int.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // A warning (data cut short, a damaged segment) counts as a failure: the app would show a broken picture.
    if (tjDecompress2(decoder.get(), data, size, pixels.data(), width, 0, height, TJPF_RGB,
                      TJFLAG_STOPONWARNING) != 0)
        return eng::Error{std::string("the picture does not decode: ") + tjGetErrorStr2(decoder.get())};
    return PictureSize{width, height};
}

} // namespace jjserver
