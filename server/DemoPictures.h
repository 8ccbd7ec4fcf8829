// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace jjserver {

// A small generated JPEG (a diagonal gradient in a colour picked from `name`, with a lighter centre disc),
// so the demo data needs no binary asset. Empty on an encoder failure.
std::string MakeDemoJpeg(int width, int height, const std::string& name);

} // namespace jjserver
