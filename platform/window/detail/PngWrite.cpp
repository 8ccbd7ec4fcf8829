// SPDX-License-Identifier: MIT
#include "platform/net/ImageDecode.h"
#include "platform/net/ImageEncode.h"
#include "platform/window/detail/Painter.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace eng::detail {

// Checks that the buffer holds exactly four bytes per pixel, encodes it as a PNG in memory and
// writes that to the path, returning an Error at the first failure.
Result<void> WritePng(const std::string& path, const ImageRGBA& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return Error{"no picture to write"};
    const std::vector<uint8_t> png = EncodePng(image.width, image.height, 4, image.pixels);
    if (png.empty()) return Error{"could not encode " + path + ": out of memory"};
    // Cleared so that a value left by an earlier call is not reported as this write's reason.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a late write failure still reaches the test below.
    out.close();
    if (!out)
        return Error{"could not write " + path +
                     (errno ? std::string(": ") + std::strerror(errno) : std::string())};
    return {};
}

} // namespace eng::detail
