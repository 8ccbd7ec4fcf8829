// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <string_view>

namespace jjserver {

inline constexpr int MaxPictureSide = 4096;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Decodes an uploaded picture whole, so that what the host stores is a JPEG the app can show: refused
// with the reason when it is not a JPEG, is damaged or cut short, or has a side outside 1..MaxPictureSide.
eng::Result<PictureSize> CheckJpeg(std::string_view bytes);

} // namespace jjserver
