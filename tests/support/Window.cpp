// SPDX-License-Identifier: MIT
// The tests link the window library, as joltjar-window does: worlds that ask for a window get SDL's.
#include "platform/window/SdlBackend.h"

namespace {
const bool windows = (eng::UseSdlWindows(), true);
} // namespace
