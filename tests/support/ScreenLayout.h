// SPDX-License-Identifier: MIT
#pragma once
// The layout rules the window tests hold every screen to, read from the drive's UI tree of the screen.
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// Adds a failure, traced to `where`, for each broken rule of the screen in `ui` (a "ui" answer): a text
// larger than its element; two drawn elements half over each other; a pop-up's panel that lets the
// screen behind it show through; a button covered by what is drawn over it or by a banner; and, with
// `hasButtons`, a screen without a button to press.
void CheckLayout(const nlohmann::json& ui, const std::string& where, bool hasButtons = true);

} // namespace testsupport
