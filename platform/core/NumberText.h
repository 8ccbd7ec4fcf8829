// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Floating-point numbers as text, written and read the same by every build (the browser's libc++ has no
// floating-point to_chars or from_chars). Finite values only: callers spell infinities and NaN their way.

// The fewest significant digits that read back as exactly the same number, laid out as std::to_chars
// lays out its shortest text ("0.1", "2.5", "100", "1e+30"). Where the value lies exactly halfway between
// two shorter texts, printf's rounding may need one digit more than to_chars.
std::string ShortestText(double value);
std::string ShortestText(float value);

// A decimal number that is the whole text: an optional '-', digits with at most one point, an optional
// exponent; no blanks, no '+', no hexadecimal, no "inf". Empty when the text is not one, or its value is
// too large for a double.
std::optional<double> ParseReal(std::string_view text);
// The text has that form, whatever its size.
bool IsRealText(std::string_view text);

} // namespace eng
