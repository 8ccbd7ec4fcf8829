// SPDX-License-Identifier: MIT
// The desktop opener with stand-ins of xdg-open first on the PATH: each open is reaped once it ends and
// its outcome is what gets logged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// PATH with `dir` in front for the scope.
class PathFirst {
public:
    explicit PathFirst(const fs::path& dir) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (dir.string() + ":" + saved_).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", saved_.c_str(), 1); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string saved_;
};

// Polls until every opener has ended (real processes: wall time, ten seconds at most).
bool PollUntilEnded(eng::DesktopUrlOpener& opener) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opener.Running() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        opener.Poll();
    }
    return true;
}

TEST(DesktopUrlOpener, LogsWhatTheOpenerDidOnceItEndsAndLeavesNoChildBehind) {
    struct Case {
        const char* script;
        const char* expected;
        eng::LogLevel level;
    } cases[] = {
        {"exit 0", "Opened https://example.org/a", eng::LogLevel::Info},
        // xdg-open's "no tool found to open it" (no browser installed or configured)
        {"exit 3", "Could not open https://example.org/a: no browser took it (xdg-open exit status 3)",
         eng::LogLevel::Error},
        {"kill -9 $$", "Could not open https://example.org/a: xdg-open did not finish normally",
         eng::LogLevel::Error},
    };
    for (const Case& c : cases) {
        testsupport::CapturedLog log;
        testsupport::TempDir dir("opener");
        std::ofstream(dir.path() / "xdg-open") << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(dir.path() / "xdg-open", fs::perms::owner_all);
        PathFirst path(dir.path());

        eng::DesktopUrlOpener opener;
        opener.Open("https://example.org/a");
        EXPECT_EQ(opener.Running(), 1u) << c.script;
        ASSERT_TRUE(PollUntilEnded(opener)) << c.script;
        EXPECT_TRUE(eng::Log::Contains(c.expected, c.level)) << c.script;
        if (c.level != eng::LogLevel::Info) {
            EXPECT_FALSE(eng::Log::Contains("Opened https://example.org/a", eng::LogLevel::Info)) << c.script;
        }
    }
}

TEST(DesktopUrlOpener, AnOpenerThatIsStillRunningStaysUntilItEnds) {
    testsupport::CapturedLog log;
    testsupport::TempDir dir("opener");
    // A browser that xdg-open runs in the foreground: it ends when told to.
    const fs::path go = dir.path() / "go";
    std::ofstream(dir.path() / "xdg-open")
        << "#!/bin/sh\nwhile [ ! -e '" << go.string() << "' ]; do sleep 0.01; done\n";
    fs::permissions(dir.path() / "xdg-open", fs::perms::owner_all);
    PathFirst path(dir.path());

    eng::DesktopUrlOpener opener;
    opener.Open("https://example.org/b");
    opener.Poll();
    EXPECT_EQ(opener.Running(), 1u);
    EXPECT_FALSE(eng::Log::Contains("Opened https://example.org/b", eng::LogLevel::Info));
    std::ofstream{go};
    ASSERT_TRUE(PollUntilEnded(opener));
    EXPECT_TRUE(eng::Log::Contains("Opened https://example.org/b", eng::LogLevel::Info));
}

} // namespace
