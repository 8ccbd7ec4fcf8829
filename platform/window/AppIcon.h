// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <cstdint>
#include <vector>

namespace eng {

// The app's icon as a PNG of size x size pixels (the web page's manifest and home-screen icons), drawn by
// the game's own sprite art on SDL's software renderer: a coin over the swipe stroke on the game's night
// blue, full-bleed so a phone may crop it to its own shape.
Result<std::vector<uint8_t>> DrawAppIconPng(int size);

} // namespace eng
