// SPDX-License-Identifier: MIT
#pragma once
// The seed inputs of every fuzz target, made by code (no binary files in the repository): typical inputs,
// their edge cases, and the inputs that once took the app down.

#include <string>
#include <string_view>
#include <vector>

namespace fuzzseeds {

// The targets, by the names their programs carry (fuzz_<name>).
const std::vector<std::string>& Targets();

std::vector<std::string> SeedsFor(std::string_view target);

} // namespace fuzzseeds
