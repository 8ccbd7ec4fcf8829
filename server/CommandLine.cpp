// SPDX-License-Identifier: MIT
#include "server/CommandLine.h"

#include <charconv>
#include <type_traits>

namespace jjserver {

const char* UsageText() {
    return "usage: publisher-server [--host HOST] [--port PORT] [--db FILE|URI] [--db-pool N] [--images "
           "DIR]\n"
           "                        [--admin-token TOKEN] [--seed-demo] [--demo-package ID] [--quiet]\n"
           "                        [--threads N] [--max-connections N] [--sign-in-per-minute N]\n"
           "                        [--sign-in-burst N] [--purge-after SECONDS] [--trust-proxy]\n"
           "  --host HOST               address to bind (default 127.0.0.1)\n"
           "  --port PORT               port to bind, 0 for any free one (default 8787)\n"
           "  --db FILE|URI             SQLite database file (default: in memory, lost on exit), or\n"
           "                            postgresql://... for PostgreSQL\n"
           "  --db-pool N               PostgreSQL connections per process (default 8)\n"
           "  --images DIR              folder of FOLDER/PACKAGE.jpg pictures served after the database "
           "ones\n"
           "  --admin-token TOKEN       enables the /admin/ endpoints (else JJ_ADMIN_TOKEN; none: disabled)\n"
           "  --seed-demo               writes demo settings, games, remote configuration and pictures\n"
           "  --demo-package ID         package id the demo settings row is for\n"
           "  --quiet                   no request log lines\n"
           "  --threads N               serving threads (default: one per core, at most 16)\n"
           "  --max-connections N       open connections at most (default 10000)\n"
           "  --sign-in-per-minute N    anonymous sign-ins per client address and minute, 0: no limit (30)\n"
           "  --sign-in-burst N         sign-ins an address may make at once (30)\n"
           "  --purge-after SECONDS     delete players that never fetched once this old, 0: never (86400)\n"
           "  --trust-proxy             client address from X-Real-IP (only behind your own proxy)\n";
}

namespace {

bool ParseNumber(const std::string& arg, const std::string& text, long long low, long long high,
                 long long& out, std::string& error) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        error = arg + " needs a number from " + std::to_string(low) + " to " + std::to_string(high) +
                ", not \"" + text + "\"";
        return false;
    }
    out = value;
    return true;
}

} // namespace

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
        auto number = [&](long long low, long long high, auto& out) {
            std::string text;
            long long parsed = 0;
            if (!value(text) || !ParseNumber(arg, text, low, high, parsed, error)) return false;
            out = static_cast<std::remove_reference_t<decltype(out)>>(parsed);
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--host") {
            if (!value(line.options.host)) return std::nullopt;
        } else if (arg == "--port") {
            if (!number(0, 65535, line.options.port)) return std::nullopt;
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
        } else if (arg == "--db-pool") {
            if (!number(1, 1000, line.options.dbPool)) return std::nullopt;
        } else if (arg == "--threads") {
            if (!number(1, 256, line.options.threads)) return std::nullopt;
        } else if (arg == "--max-connections") {
            if (!number(1, 1000000, line.options.limits.maxConnections)) return std::nullopt;
        } else if (arg == "--sign-in-per-minute") {
            if (!number(0, 1000000, line.options.signInPerMinute)) return std::nullopt;
        } else if (arg == "--sign-in-burst") {
            if (!number(1, 1000000, line.options.signInBurst)) return std::nullopt;
        } else if (arg == "--purge-after") {
            if (!number(0, 100LL * 365 * 24 * 3600, line.options.purgeAfterSeconds)) return std::nullopt;
        } else if (arg == "--trust-proxy") {
            line.options.trustProxy = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return line;
}

} // namespace jjserver
