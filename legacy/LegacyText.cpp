// SPDX-License-Identifier: MIT
#include "legacy/LegacyText.h"

#include <cmath>
#include <cstdio>

namespace legacy {

// Turns a double into text: finite whole numbers below 1e15 in size print in full, and everything
// else, infinities and NaN included, goes through %.7g, so 1e15 itself gives "1e+15".
std::string NumberText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

} // namespace legacy
