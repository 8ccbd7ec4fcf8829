// SPDX-License-Identifier: MIT
// The console's lines: repeats folded with a count, filters by level and text, clear, the cap.
#include "app/devwindow/ConsoleLog.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>
#include <string>

using app::ConsoleLog;
using eng::LogLevel;

namespace {

// Copies the texts out in the order given, so that a whole view of the log can be compared with
// one expected list.
std::vector<std::string> Texts(const std::vector<const ConsoleLog::Entry*>& entries) {
    std::vector<std::string> out;
    for (const auto* e : entries)
        out.push_back(e->text);
    return out;
}

} // namespace

// Level and text together decide what a repeat is, and other lines may come between: the Info line
// is folded although "slow" was added after its first appearance. Five adds thus give three
// entries.
TEST(ConsoleLog, ARepeatedLineIsOneEntryWithItsCountWhereItFirstCame) {
    ConsoleLog log;
    log.Add(LogLevel::Info, "Request Interstitial", 1);
    log.Add(LogLevel::Warning, "slow", 2);
    log.Add(LogLevel::Info, "Request Interstitial", 5);
    log.Add(LogLevel::Info, "Request Interstitial", 9);
    log.Add(LogLevel::Error, "Request Interstitial", 9); // another level: another line
    // A default filter lets all three levels through and searches for nothing.
    const auto shown = log.Shown({});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Texts(shown),
              (std::vector<std::string>{"Request Interstitial", "slow", "Request Interstitial"}));
    // Added at frames 1, 5 and 9: the count is 3, the first frame stays 1 and the last moves to 9.
    EXPECT_EQ(shown[0]->count, 3);
    EXPECT_EQ(shown[0]->firstFrame, 1u);
    EXPECT_EQ(shown[0]->lastFrame, 9u);
    EXPECT_EQ(shown[2]->level, LogLevel::Error);
    EXPECT_EQ(shown[2]->count, 1);
    EXPECT_EQ(log.Lines(LogLevel::Info), 3) << "repeats count as lines";
    EXPECT_EQ(log.Lines(LogLevel::Error), 1);
}

TEST(ConsoleLog, LevelFiltersAndTheSearchPickLinesAndClearEmptiesItAll) {
    ConsoleLog log;
    log.Add(LogLevel::Info, "Interstitial ad loaded.");
    log.Add(LogLevel::Warning, "Playing without sound");
    log.Add(LogLevel::Error, "interstitial ad failed to load");
    // The filter's switches are info, warning and error in that order, then the search text. A
    // line must pass both its level's switch and the search, which ignores case: in the fourth
    // case "interstitial" matches two lines, but the error is switched off.
    struct Case {
        ConsoleLog::Filter filter;
        std::vector<std::string> shown;
    } cases[] = {
        {{true, false, false, ""}, {"Interstitial ad loaded."}},
        {{false, true, true, ""}, {"Playing without sound", "interstitial ad failed to load"}},
        {{true, true, true, "INTERSTITIAL"}, {"Interstitial ad loaded.", "interstitial ad failed to load"}},
        {{true, true, false, "interstitial"}, {"Interstitial ad loaded."}},
        {{true, true, true, "nothing like it"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(log.Shown(c.filter)), c.shown) << c.filter.search;
    log.Clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.Lines(LogLevel::Error), 0);
    // The same text as before the clear, so a remembered old entry would show up here as a count
    // of 2 or a missing line.
    log.Add(LogLevel::Info, "Interstitial ad loaded.");
    ASSERT_EQ(log.Shown({}).size(), 1u);
    EXPECT_EQ(log.Shown({})[0]->count, 1) << "a line after a clear starts a new count";
}

TEST(ConsoleLog, PastTheCapTheOldestLinesGoAndARepeatOfOneThatWentIsNewAgain) {
    ConsoleLog log;
    for (size_t i = 0; i < ConsoleLog::kMaxEntries + 5; ++i)
        log.Add(LogLevel::Info, "line " + std::to_string(i));
    EXPECT_EQ(log.size(), ConsoleLog::kMaxEntries);
    auto shown = log.Shown({});
    EXPECT_EQ(shown.front()->text, "line 5");
    log.Add(LogLevel::Info, "line 0");
    log.Add(LogLevel::Info, "line 9"); // still held: counted, not added
    // Fetched again because the earlier list holds pointers, and one of its entries has since been
    // dropped.
    shown = log.Shown({});
    EXPECT_EQ(shown.back()->text, "line 0");
    EXPECT_EQ(shown.back()->count, 1);
    EXPECT_EQ(shown.front()->text, "line 6");
    // The entries now start 6, 7, 8, 9: a repeat raises the count but does not move the line to
    // the end.
    EXPECT_EQ(shown[3]->text, "line 9");
    EXPECT_EQ(shown[3]->count, 2);
}

TEST(ConsoleLog, ItHearsTheLogWhileItListensAndNotOnceItIsGone) {
    testsupport::CapturedLog captured; // starts empty whatever ran before in this process
    // Declared outside the block so that it outlives the log whose callback refers to it.
    uint64_t frame = 7;
    {
        ConsoleLog log;
        log.Listen([&frame] { return frame; });
        eng::Log::Warning("Consent form failed to load");
        EXPECT_EQ(Texts(log.Shown({})), std::vector<std::string>{"Consent form failed to load"});
        EXPECT_EQ(log.Shown({})[0]->firstFrame, 7u);
    }
    eng::Log::Warning("after the console went"); // no listener left to reach a dead console
    // Both warnings are there, so the console's listening did not take the first one away.
    EXPECT_EQ(eng::Log::TakeCaptured().size(), 2u) << "the capture the drive reads is left as it was";
}
