// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded as browsers send it: letters, digits and "*-._" stay, a space becomes
// "+", every other byte (UTF-8 included) becomes %XX with upper-case hex.
std::string FormEscape(std::string_view text);

// "name=value&name=value" in the given order; names and values escaped with FormEscape.
std::string FormEncode(const FormFields& fields);

} // namespace eng
