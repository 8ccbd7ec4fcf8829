// SPDX-License-Identifier: MIT
#pragma once
// Picture encoding (screenshots; test and fuzz inputs). The one encoder of the program sits behind these
// two calls, so no other file sets it up.
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// `pixels` holds width x height pixels, rows from top to bottom with no padding, `channels` bytes each:
// 1 grey, 2 grey and alpha, 3 R G B, 4 R G B A. Arguments that do not describe such a picture are a
// programming error. The result is the file's bytes; it is empty only when memory ran out.
std::vector<uint8_t> EncodePng(int width, int height, int channels, std::span<const uint8_t> pixels);
// `quality` from 1 (smallest) to 100 (best); an alpha channel is dropped.
std::vector<uint8_t> EncodeJpeg(int width, int height, int channels, std::span<const uint8_t> pixels,
                                int quality);

} // namespace eng
