// SPDX-License-Identifier: MIT
#include "platform/core/Clock.h"

#include <chrono>

namespace eng {
namespace {
// Keeps the settable wall clock as an offset added to the system clock's reading, so a time once
// set goes on advancing.
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
} // namespace

double Clock::WallNow() const {
    return SystemNow() + wallOffset_;
}

void Clock::SetWall(std::time_t secondsSinceEpoch) {
    wallOffset_ = static_cast<double>(secondsSinceEpoch) - SystemNow();
}

} // namespace eng
