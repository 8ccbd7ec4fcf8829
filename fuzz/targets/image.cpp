// SPDX-License-Identifier: MIT
// Picture decoding as the in-house adverts use it on downloaded bytes.
#include "fuzz/FuzzTarget.h"
#include "platform/net/ImageDecode.h"

#include <string>

// Holds the decoder to two outcomes for any bytes: an error with a message, or a picture whose
// dimensions and buffer agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = eng::DecodeImage({data, size});
    if (!image) {
        FUZZ_CHECK(!image.error().message.empty(), "a refused picture says why");
        return 0;
    }
    // Widening before the multiplication keeps two large sides from overflowing int.
    FUZZ_CHECK(image->width > 0 && image->height > 0 && image->width <= eng::MaxImageSide &&
                   image->height <= eng::MaxImageSide &&
                   static_cast<long long>(image->width) * image->height <= eng::MaxImagePixels,
               "decoded pictures are within the limits");
    // A 3 by 2 picture must hold 24 bytes.
    FUZZ_CHECK(image->pixels.size() ==
                   static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4u,
               "four bytes per pixel");
    return 0;
}
