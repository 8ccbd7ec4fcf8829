// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
// Succeeds only when the whole string is one number in the range of T. from_chars stops at the
// first character it can't use, so "12x" leaves p at the x and is refused; an empty string, a
// leading space or plus sign, and a value too large for T fail as well.
template <class T> bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// The figures here are plain text and must be changed together with the code: the seed default of
// 1 is AppOptions::seed, and the 3 game minutes per run are kDemoSecondsPerRun.
const char* UsageText() {
    return "usage: joltjar [drive | simulate ...] [--headless] [--window] [--dev] [--data-dir DIR] [--seed "
           "N]\n"
           "               [--config FILE] [--frames N] [--runs N] [--scene NAME]\n"
           "               [--verbose]\n"
           "\n"
           "  (no mode)        the game in a window when a display is there, else a headless demo: the bot\n"
           "                   plays --runs runs on a data folder of its own (printed), never the player's\n"
           "  drive            the headless app steered by JSON lines on stdin, one answer line each on\n"
           "                   stdout; send {\"cmd\":\"help\"} for the commands and their fields\n"
           "  simulate         many seeded headless sessions against a scenario: revenue, impressions,\n"
           "                   runs and coins with intervals; `joltjar simulate --help` explains it\n"
           "  --headless       no window even when a display is there\n"
           "  --window         a window or nothing: fail when none can be opened (with drive: a window that\n"
           "                   shows each step and takes screenshots; its own pointer and keys are ignored)\n"
           "  --dev            authoring-environment mode: extra diagnostics in the log\n"
           "  --data-dir DIR   the player's data folder (stored settings); default\n"
           "                   $XDG_DATA_HOME/joltjar, for drive a fresh temporary folder\n"
           "  --seed N         the random seed (whole number, default 1): the same seed plays the same\n"
           "  --config FILE    installation settings as a JSON object of names and values; the names and\n"
           "                   defaults are what {\"cmd\":\"config\"} lists\n"
           "  --frames N       run N frames and stop: in the window, or headless on the fixed 1/60 s step\n"
           "                   (then no demo: one summary line)\n"
           "  --runs N         how many runs the headless demo's bot plays (default 3); it gives up after\n"
           "                   3 game minutes per run (a bot that no longer plays)\n"
           "  --scene NAME     start in that scene (MenuSample: the legacy manager's sample flow)\n"
           "  --verbose        the log on stderr too (drive, the demo)\n"
           "  --help, -h       this text\n";
}

// Reads the arguments from left to right and stops at the first bad one. A repeated flag
// overwrites its earlier value, and --headless after drive leaves the mode at Drive.
eng::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference, so that taking a value also moves the loop past it.
        auto value = [&](const std::string& flag) -> eng::Result<std::string> {
            if (i + 1 >= args.size()) return eng::Error{flag + " needs a value"};
            // "--data-dir --seed 3": the value was left out, the next flag is not a folder name.
            if (args[i + 1].starts_with("--"))
                return eng::Error{flag + " needs a value (got the flag '" + args[i + 1] + "')"};
            // With "--seed 7" at index 0 this moves i to 1, and the loop's own increment goes on
            // to index 2, so "7" is never read as an argument.
            return args[++i];
        };
        // The mode word counts only in first place; "--dev drive" ends as an unknown argument.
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
            JJ_TRY_SET(cl.app.dataDir, value(a));
        } else if (a == "--scene") {
            JJ_TRY_SET(cl.scene, value(a));
        } else if (a == "--config") {
            JJ_TRY_SET(cl.app.configFile, value(a));
        } else if (a == "--seed") {
            JJ_TRY_SET(const std::string v, value(a));
            // The seed is unsigned, so "-1" fails to parse here.
            if (!ParseNumber(v, cl.app.seed))
                return eng::Error{"--seed needs a whole number, got '" + v + "'"};
        } else if (a == "--frames" || a == "--runs") {
            // A value such as "-5" gets past the check for a leading "--", so the sign is tested
            // after parsing. Zero is accepted.
            JJ_TRY_SET(const std::string v, value(a));
            int n = 0;
            if (!ParseNumber(v, n) || n < 0) return eng::Error{a + " needs a whole number, got '" + v + "'"};
            (a == "--frames" ? cl.frames : cl.runs) = n;
        } else if (a == "--help" || a == "-h") {
            // Returns at once: arguments after it are not looked at, but a bad one before it has
            // already been refused.
            cl.help = true;
            return cl;
        } else {
            return eng::Error{"unknown argument '" + a + "'"};
        }
    }
    // Decided after the loop because --data-dir may follow drive.
    if (cl.mode == RunMode::Drive && !cl.app.dataDir) cl.app.temporaryDataDir = true;
    return cl;
}

} // namespace app
