// SPDX-License-Identifier: MIT
#include "server/CommandLine.h"

#include <charconv>

namespace jjserver {

const char* UsageText() {
    return "usage: publisher-server [--host HOST] [--port PORT] [--db FILE] [--images DIR]\n"
           "                        [--admin-token TOKEN] [--seed-demo] [--demo-package ID] [--quiet]\n"
           "  --host HOST          address to bind (default 127.0.0.1)\n"
           "  --port PORT          port to bind, 0 for any free one (default 8080)\n"
           "  --db FILE            SQLite database file (default: in memory, lost on exit)\n"
           "  --images DIR         folder of FOLDER/PACKAGE.jpg pictures served after the database ones\n"
           "  --admin-token TOKEN  enables the /admin/ endpoints (else JJ_ADMIN_TOKEN; none: disabled)\n"
           "  --seed-demo          writes demo settings, games, remote configuration and pictures\n"
           "  --demo-package ID    package id the demo settings row is for\n"
           "  --quiet              no request log lines\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            const char* environmentToken, std::string& error) {
    CommandLine line;
    if (environmentToken) line.options.adminToken = environmentToken;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--host") {
            if (!value(line.options.host)) return std::nullopt;
        } else if (arg == "--port") {
            std::string text;
            if (!value(text)) return std::nullopt;
            int port = -1;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
                error = "--port needs a number from 0 to 65535, not \"" + text + "\"";
                return std::nullopt;
            }
            line.options.port = port;
        } else if (arg == "--db") {
            if (!value(line.options.dbPath)) return std::nullopt;
        } else if (arg == "--images") {
            if (!value(line.options.imagesDir)) return std::nullopt;
        } else if (arg == "--admin-token") {
            if (!value(line.options.adminToken)) return std::nullopt;
        } else if (arg == "--seed-demo") {
            line.options.seedDemo = true;
        } else if (arg == "--demo-package") {
            if (!value(line.options.demoPackage)) return std::nullopt;
        } else if (arg == "--quiet") {
            line.options.logRequests = false;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return line;
}

} // namespace jjserver
