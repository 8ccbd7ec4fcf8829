// SPDX-License-Identifier: MIT
#include "platform/core/Methods.h"

#include <cmath>

namespace eng::detail {

bool WholeWithin(double d, double lo, double end) {
    if (!(d == std::trunc(d))) return false; // fractions, and not-a-number
    return d >= lo && d < end;
}

bool FiniteWithin(double d, double max) {
    return std::isfinite(d) && std::fabs(d) <= max;
}

} // namespace eng::detail
