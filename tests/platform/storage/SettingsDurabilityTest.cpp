// SPDX-License-Identifier: MIT
// Durability across a killed process: a child commits frames as fast as it can and reports each one
// through a pipe; the parent kills it with SIGKILL at an arbitrary point and reopens the file.
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using eng::LogLevel;
using eng::SettingsStore;

namespace {

// Runs in the forked child; never returns.
[[noreturn]] void CommitFramesUntilKilled(const std::filesystem::path& dataDir, int out,
                                          SettingsStore::Durability durability) {
    auto store = SettingsStore::Open(dataDir, durability);
    if (!store->IsPersistent()) ::_exit(3);
    store->SetInt("Coins", 1234);
    store->SetString("Name", "Jolt");
    store->EndFrame();
    for (int frame = 1;; ++frame) {
        // Three keys that must always agree: they change in the same frame.
        store->SetInt("Frame", frame);
        store->SetInt("Twice", frame * 2);
        store->SetString("Text", "frame-" + std::to_string(frame));
        store->EndFrame();
        if (::write(out, &frame, sizeof frame) != sizeof frame) ::_exit(4);
        store->SetInt("SetAfterReport", frame); // committed with the next frame
    }
}

// Reads frame reports until `atLeast` have arrived or the child ended; returns the last one seen.
int ReadReports(int in, int atLeast, int timeoutMs) {
    int last = 0;
    while (last < atLeast) {
        pollfd p{in, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) break;
        int frame = 0;
        if (::read(in, &frame, sizeof frame) != sizeof frame) break;
        last = frame;
    }
    return last;
}

class SettingsDurabilityTest : public ::testing::TestWithParam<SettingsStore::Durability> {};

TEST_P(SettingsDurabilityTest, KilledProcessKeepsEveryCompletedFrameWhole) {
    // Kill points spread from the first frames to later ones, where checkpoints happen too.
    for (int killAfter : {1, 40, 400}) {
        SCOPED_TRACE("killed after frame report " + std::to_string(killAfter));
        testsupport::TempDir dir{"prefs-kill"};
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            CommitFramesUntilKilled(dir.path(), fds[1], GetParam());
        }
        ::close(fds[1]);
        int reported = ReadReports(fds[0], killAfter, 30000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports written before the kill but not read yet still count.
        for (int more; ::read(fds[0], &more, sizeof more) == sizeof more;)
            reported = more;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        ASSERT_GE(reported, killAfter) << "the child stopped reporting";

        eng::Log::SetCapture(true);
        eng::Log::TakeCaptured();
        auto store = SettingsStore::Open(dir.path());
        EXPECT_FALSE(eng::Log::Contains("SettingsStore", LogLevel::Error)) << "the file must be sound";
        eng::Log::SetCapture(false);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Coins"), 1234);
        EXPECT_EQ(store->GetString("Name"), "Jolt");
        const int frame = store->GetInt("Frame");
        // Every reported frame was committed; at most one more finished between its report and the kill.
        EXPECT_GE(frame, reported);
        EXPECT_LE(frame, reported + 1);
        EXPECT_EQ(store->GetInt("Twice"), frame * 2) << "a frame's changes land together";
        EXPECT_EQ(store->GetString("Text"), "frame-" + std::to_string(frame));
        if (frame >= 2) {
            EXPECT_EQ(store->GetInt("SetAfterReport"), frame - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsDurabilityTest,
                         ::testing::Values(SettingsStore::Durability::ProcessCrash,
                                           SettingsStore::Durability::PowerLoss),
                         [](const auto& testInfo) {
                             return testInfo.param == SettingsStore::Durability::PowerLoss ? "PowerLoss"
                                                                                           : "ProcessCrash";
                         });

} // namespace
