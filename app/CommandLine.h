// SPDX-License-Identifier: MIT
#pragma once
#include "app/App.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

enum class RunMode { Auto, Headless, Drive };

struct CommandLine {
    RunMode mode = RunMode::Auto;
    AppOptions app;
    bool window = false;  // a window is required (drive: a window beside the commands)
    bool verbose = false; // drive: echo log lines to stderr too
    std::optional<int> frames;
    std::optional<int> runs;
    std::optional<std::string> scene; // start in this scene instead of the loading screen
    bool help = false;                // --help: show the usage and do nothing else
};

// Parses the arguments; refuses a bad one, saying which and why.
eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

} // namespace app
