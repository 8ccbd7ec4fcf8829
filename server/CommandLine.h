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
// `environmentToken` (JJ_ADMIN_TOKEN; null when unset). nullopt with a reason on a bad argument.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            const char* environmentToken, std::string& error);

const char* UsageText();

} // namespace jjserver
