// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"

#include <filesystem>

namespace app {

// The game time the demo allows each run before it gives up on a bot that no longer plays.
inline constexpr int kDemoSecondsPerRun = 3 * 60;

// The headless demo: the bot plays `runs` runs through the menu, the game and the results screen and
// prints what happened. Returns the process exit code.
int RunHeadlessDemo(App& application, int runs);

// A new folder "joltjar-demo-XXXXXX" in the system's temporary folder for one demo run; empty when none
// could be made.
std::filesystem::path MakeDemoDataDir();

} // namespace app
