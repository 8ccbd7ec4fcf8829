// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
template <class T> bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

const char* UsageText() {
    return "usage: joltjar [drive] [--headless] [--window] [--dev] [--data-dir DIR] [--seed N]\n"
           "               [--config FILE] [--frames N] [--runs N] [--verbose]\n"
           "  (no mode)   a window when a display is there, else a headless demo run\n"
           "  drive       JSON commands on stdin, one answer line each on stdout\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "drive" && i == 0)
            cl.mode = RunMode::Drive;
        else if (a == "--headless")
            cl.mode = cl.mode == RunMode::Drive ? RunMode::Drive : RunMode::Headless;
        else if (a == "--window")
            cl.window = true;
        else if (a == "--dev")
            cl.app.dev = true;
        else if (a == "--verbose")
            cl.verbose = true;
        else if (a == "--data-dir") {
            auto* v = value("--data-dir");
            if (!v) return std::nullopt;
            cl.app.dataDir = *v;
        } else if (a == "--config") {
            auto* v = value("--config");
            if (!v) return std::nullopt;
            cl.app.configFile = *v;
        } else if (a == "--seed") {
            auto* v = value("--seed");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, cl.app.seed)) {
                error = "--seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames" || a == "--runs") {
            auto* v = value(a.c_str());
            if (!v) return std::nullopt;
            int n = 0;
            if (!ParseNumber(*v, n) || n < 0) {
                error = a + " needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
            (a == "--frames" ? cl.frames : cl.runs) = n;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (cl.mode == RunMode::Drive && !cl.app.dataDir) cl.app.temporaryDataDir = true;
    return cl;
}

} // namespace app
