// SPDX-License-Identifier: MIT
#include "platform/backend/HeadlessBackend.h"

#include "platform/core/World.h"
#include "platform/input/InputService.h"

namespace eng {

// Hands the world the size taken from the options, as there is no window to measure, and answers
// every screenshot request with an error.
void HeadlessBackend::Attach(World& world) {
    world.Get<InputService>().SetScreenSize(width_, height_);
}

Result<void> HeadlessBackend::Screenshot(World&, const std::string&) {
    return Error{"no window to take a screenshot of: run joltjar drive --window with a display (DISPLAY or "
                 "WAYLAND_DISPLAY)"};
}

} // namespace eng
