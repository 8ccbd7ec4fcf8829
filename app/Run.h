// SPDX-License-Identifier: MIT
#pragma once
#include "app/CommandLine.h"

namespace app {

// `joltjar drive`: JSON lines on stdin, answers on stdout, until end of input or "quit".
int RunDrive(const CommandLine& cl);
// `joltjar`: the window when a display is there, otherwise the headless demo run.
int RunInteractiveOrDemo(const CommandLine& cl);

} // namespace app
