// SPDX-License-Identifier: MIT
#pragma once
#include "app/CommandLine.h"

namespace app {

// `joltjar drive`: JSON lines on stdin, answers on stdout, until end of input or "quit".
int RunDrive(const CommandLine& cl);
// `joltjar`: the window when a display is there, otherwise the headless demo run.
int RunInteractiveOrDemo(const CommandLine& cl);

// Which program is running: the app comes as two. `joltjar-window` links the window library (SDL, the
// renderer, the developer's window); `joltjar` links none of it, so a headless run does not load SDL
// and what SDL loads (X11, Wayland, PulseAudio) at start.
enum class Program { Headless, Window };

// Both programs' main: parses the arguments and runs. A run that wants a window (`joltjar`, `--window`,
// `drive --window`) with a display configured is handed by the headless program to `joltjar-window`
// in the same folder, with the same arguments (exec: same process, same standard streams); when that
// program is missing or cannot start, it says so and exits with 2.
int Main(int argc, char** argv, Program program);

} // namespace app
