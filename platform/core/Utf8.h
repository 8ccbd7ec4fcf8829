// SPDX-License-Identifier: MIT
#pragma once
// Text from outside (server answers, files, folder names, status lines) is made valid UTF-8 where it enters
// the app, so everything that serialises text later (the drive's answers, JSON writers) can rely on it.

#include <string>
#include <string_view>

namespace eng {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed sequence replaced by U+FFFD. Valid text comes
// back unchanged.
std::string MakeValidUtf8(std::string_view text);

// In place; does not allocate when the text is already valid.
void MakeValidUtf8InPlace(std::string& text);

} // namespace eng
