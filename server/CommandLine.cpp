// SPDX-License-Identifier: MIT
#include "server/CommandLine.h"

#include <charconv>

#include "server/ConsoleRoutes.h"
#include <type_traits>

namespace jjserver {

const char* UsageText() {
    return "usage: publisher-server [--host HOST] [--port PORT] [--db FILE|URI] [--db-pool N] [--images "
           "DIR]\n"
           "                        [--admin-token TOKEN] [--seed-demo] [--demo-package ID] [--quiet]\n"
           "                        [--threads N] [--max-connections N] [--max-connections-per-client N]\n"
           "                        [--sign-in-per-minute N] [--sign-in-burst N] [--new-players-per-minute "
           "N]\n"
           "                        [--purge-after SECONDS] [--trust-proxy]\n"
           "                        [--console DIR | --no-console] [--behind-tls] [--session-minutes N]\n"
           "                        [--console-sign-in-per-minute N] [--simulator PATH]\n"
           "                        [--whatif-scenario FILE] [--whatif-sessions N]\n"
           "                        [--play-dir DIR] [--cors-origin ORIGIN]...\n"
           "  --host HOST               address to bind (default 127.0.0.1)\n"
           "  --port PORT               port to bind, 0 for any free one (default 8787)\n"
           "  --db FILE|URI             SQLite database file (default: in memory, lost on exit), or\n"
           "                            postgresql://... for PostgreSQL\n"
           "  --db-pool N               database connections and threads for requests that need the\n"
           "                            database (default: as many as serving threads)\n"
           "  --images DIR              folder of FOLDER/PACKAGE.jpg pictures served after the database "
           "ones\n"
           "  --play-dir DIR            the browser build (scripts/web.sh's build-web) served at /play/\n"
           "  --cors-origin ORIGIN      another origin whose pages may call the services, as browsers send\n"
           "                            it (https://portal.example.com); repeat for more\n"
           "  --admin-token TOKEN       enables the /admin/ endpoints (else JJ_ADMIN_TOKEN; none: disabled)\n"
           "  --seed-demo               writes demo settings, games, remote configuration and pictures\n"
           "  --demo-package ID         package id the demo settings row is for\n"
           "  --quiet                   no request log lines\n"
           "  --threads N               serving threads (default: one per core, at most 16)\n"
           "  --max-connections N       open connections at most (default 10000)\n"
           "  --max-connections-per-client N  open connections per client address or IPv6 /64, 0: no cap\n"
           "                            (256; no cap with --trust-proxy)\n"
           "  --sign-in-per-minute N    anonymous sign-ins per client address and minute, 0: no limit (30)\n"
           "  --sign-in-burst N         sign-ins an address may make at once (30)\n"
           "  --new-players-per-minute N  sign-ins per minute from all addresses together, 0: no limit "
           "(600)\n"
           "  --purge-after SECONDS     delete players that never fetched once this old, 0: never (86400)\n"
           "  --trust-proxy             client address from X-Real-IP (only behind your own proxy)\n"
           "  --console DIR             the console's pages (default: server/console of the source tree)\n"
           "  --no-console              no console pages at /console/\n"
           "  --behind-tls              a TLS proxy is in front: session cookies only over HTTPS\n"
           "  --session-minutes N       console sessions end this long after sign-in (480)\n"
           "  --console-sign-in-per-minute N  console sign-in attempts per address and per account, 0: no\n"
           "                            limit (10)\n"
           "  --simulator PATH          joltjar, for the console's what-if jobs (default: joltjar beside\n"
           "                            this program; \"\" turns them off)\n"
           "  --whatif-scenario FILE    the scenario they play (default docs/scenarios/baseline.json)\n"
           "  --whatif-sessions N       sessions per side of a what-if job (200)\n";
}

namespace {

// Accepts whole decimal numbers from `low` to `high`, both included.
eng::Result<long long> ParseNumber(const std::string& arg, const std::string& text, long long low,
                                   long long high) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end has to be compared as
    // well: "80x" yields 80 but is refused. An empty text, a leading space or "+", and a number
    // too big for long long are refused too.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return eng::Error{arg + " needs a number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not \"" + text + "\""};
    return value;
}

} // namespace

eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                          const char* environmentToken) {
    CommandLine line;
    if (environmentToken) line.options.adminToken = environmentToken;
    line.options.consoleDir = DefaultConsoleDir();
    line.options.simulator = DefaultSimulator();
    line.options.whatIfScenario = DefaultWhatIfScenario();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) -> eng::Result<void> {
            if (i + 1 >= args.size() || args[i + 1].empty()) return eng::Error{arg + " needs a value"};
            out = args[++i];
            return {};
        };
        auto number = [&](long long low, long long high, auto& out) -> eng::Result<void> {
            std::string text;
            JJ_TRY(value(text));
            JJ_TRY_SET(const long long parsed, ParseNumber(arg, text, low, high));
            out = static_cast<std::remove_reference_t<decltype(out)>>(parsed);
            return {};
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--host") {
            JJ_TRY(value(line.options.host));
        } else if (arg == "--port") {
            JJ_TRY(number(0, 65535, line.options.port));
        } else if (arg == "--db") {
            JJ_TRY(value(line.options.dbPath));
        } else if (arg == "--images") {
            JJ_TRY(value(line.options.imagesDir));
        } else if (arg == "--play-dir") {
            JJ_TRY(value(line.options.playDir));
        } else if (arg == "--cors-origin") {
            std::string origin;
            JJ_TRY(value(origin));
            line.options.corsOrigins.push_back(std::move(origin));
        } else if (arg == "--admin-token") {
            JJ_TRY(value(line.options.adminToken));
        } else if (arg == "--seed-demo") {
            line.options.seedDemo = true;
        } else if (arg == "--demo-package") {
            JJ_TRY(value(line.options.demoPackage));
        } else if (arg == "--quiet") {
            line.options.logRequests = false;
        } else if (arg == "--db-pool") {
            JJ_TRY(number(1, 1000, line.options.dbPool));
        } else if (arg == "--threads") {
            JJ_TRY(number(1, 256, line.options.threads));
        } else if (arg == "--max-connections") {
            JJ_TRY(number(1, 1000000, line.options.limits.maxConnections));
        } else if (arg == "--max-connections-per-client") {
            JJ_TRY(number(0, 1000000, line.options.limits.maxConnectionsPerClient));
        } else if (arg == "--new-players-per-minute") {
            JJ_TRY(number(0, 1000000, line.options.newPlayersPerMinute));
        } else if (arg == "--sign-in-per-minute") {
            JJ_TRY(number(0, 1000000, line.options.signInPerMinute));
        } else if (arg == "--sign-in-burst") {
            JJ_TRY(number(1, 1000000, line.options.signInBurst));
        } else if (arg == "--purge-after") {
            JJ_TRY(number(0, 100LL * 365 * 24 * 3600, line.options.purgeAfterSeconds));
        } else if (arg == "--trust-proxy") {
            line.options.trustProxy = true;
        } else if (arg == "--console") {
            JJ_TRY(value(line.options.consoleDir));
        } else if (arg == "--no-console") {
            line.options.consoleDir.clear();
        } else if (arg == "--behind-tls") {
            line.options.behindTls = true;
        } else if (arg == "--session-minutes") {
            long long minutes = 0;
            JJ_TRY(number(1, 366LL * 24 * 60, minutes));
            line.options.sessionSeconds = minutes * 60;
        } else if (arg == "--simulator") {
            if (i + 1 >= args.size()) return eng::Error{arg + " needs a value"};
            line.options.simulator = args[++i];
        } else if (arg == "--whatif-scenario") {
            JJ_TRY(value(line.options.whatIfScenario));
        } else if (arg == "--whatif-sessions") {
            JJ_TRY(number(2, 100000, line.options.whatIfSessions));
        } else if (arg == "--console-sign-in-per-minute") {
            JJ_TRY(number(0, 1000000, line.options.consoleSignInPerMinute));
        } else {
            return eng::Error{"unknown argument \"" + arg + "\""};
        }
    }
    return line;
}

} // namespace jjserver
