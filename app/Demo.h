// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"

namespace app {

// The headless demo: the bot plays `runs` runs through the menu, the game and the results screen and
// prints what happened. Returns the process exit code.
int RunHeadlessDemo(App& application, int runs);

} // namespace app
