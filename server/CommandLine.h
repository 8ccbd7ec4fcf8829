// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/PublisherServer.h"

namespace jjserver {

struct CommandLine {
    ServerOptions options;
    bool help = false;
};

// Reads the arguments after the program name. The admin token comes from --admin-token, else from
// `environmentToken` (JJ_ADMIN_TOKEN; null when unset). Refuses a bad argument with the reason.
eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args, const char* environmentToken);

const char* UsageText();

} // namespace jjserver
