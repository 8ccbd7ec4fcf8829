// SPDX-License-Identifier: MIT
// The simulator as its users run it: the real program on a scenario, its files read back.
#include "app/sim/Scenario.h"
#include "app/sim/SimStats.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as written, so two outputs can be compared exactly. A path that
// cannot be opened gives an empty string rather than an error, and a JSON parse of that text then
// throws and fails the test.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A short scenario: every format fills at once, players leave after a minute or two runs.
json SmallScenario() {
    // Parsed afresh on each call, so a test may alter its copy without affecting another's.
    return json::parse(R"({
      "name": "small", "maxSessionMinutes": 1,
      "formats": {"interstitial": {"fill": 0.9, "latency": {"min": 0.1, "max": 2}, "valueMicros": 5000},
                  "rewarded": {"fill": 0.8, "latency": 0.5, "countdown": 3, "valueMicros": 9000},
                  "banner": {"fill": 1, "valueMicros": 200}},
      "serverLatency": {"median": 0.1, "sigma": 0.8, "max": 3},
      "network": [{"from": 20, "to": 30, "reachability": "none"}],
      "population": {"sessionMinutes": {"min": 0.5, "max": 1}, "runsPerVisit": {"min": 1, "max": 3},
                     "secondChance": {"video": 1, "coins": 1, "decline": 1}, "openCoinsPanel": 0.5,
                     "share": 0.5, "watchRewardedCoins": 0.5}
    })");
}

fs::path WriteScenario(const fs::path& dir, const std::string& name, const json& scenario) {
    fs::path file = dir / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program is started on it.
    std::ofstream(file) << scenario.dump();
    return file;
}

// Runs the built program and returns its exit code; the arguments given go after "simulate
// --quiet". The printed text and the error text are handed back only where a pointer is given, and
// each call replaces what the string held before.
int Simulate(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::vector<std::string> all{"simulate", "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    // No test expects -1, so a status that was never set cannot pass for an expected exit code.
    int status = -1;
    std::string errors;
    std::string printed = testsupport::RunProgram(JJ_APP_BINARY, all, "", status, &errors);
    if (out) *out = printed;
    if (err) *err = errors;
    return status;
}

TEST(SimulateScenario, BadFieldsAreRefusedWithTheirPathAndWhatIsWrong) {
    struct Case {
        const char* patch; // merged into a valid scenario
        const char* error;
    } cases[] = {
        {R"({"formats": {"interstitial": {"fill": 1.5}}})",
         "formats.interstitial.fill: must be a number from 0 to 1"},
        {R"({"formats": {"popup": {}}})", "formats.popup: not an advert format"},
        {R"({"formats": {"banner": {"latency": {"min": 2}}}})",
         "formats.banner.latency: needs both min and max"},
        {R"({"formats": {"banner": {"latency": {"min": 2, "max": 1}}}})",
         "formats.banner.latency.max: must not be below min"},
        {R"({"formats": {"banner": {"fil": 1}}})", "formats.banner.fil: unknown field"},
        {R"({"network": [{"from": 10, "to": 5}]})", "network[0].to: must be a number from 10"},
        {R"({"network": [{"from": 1, "to": 5, "reachability": "wifi"}]})",
         "network[0].reachability: must be none, carrier or lan"},
        {R"({"remoteSwitches": {"BannerAd": "yes"}})", "remoteSwitches.BannerAd: must be true or false"},
        {R"({"population": {"secondChance": {"video": 0, "coins": 0, "decline": 0}}})",
         "population.secondChance: the weights must not all be 0"},
        {R"({"population": {"share": -0.1}})", "population.share: must be a number from 0 to 1"},
        {R"({"gamesTable": {"a": 1}})", "gamesTable: must be a list of games"},
        {R"({"networkFaults": {"perMinute": 100}})",
         "networkFaults.perMinute: must be a number from 0 to 60"},
        {R"({"formats": {"rewarded": {"fill": {"min": 0, "max": 1.5}}}})",
         "formats.rewarded.fill.max: must be a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        // Each case starts from the valid scenario again, so one bad field never carries over into
        // the next case.
        json scenario = SmallScenario();
        // A merge patch goes into objects key by key but replaces arrays and plain values whole.
        // The interstitial patch therefore changes only the fill and keeps its latency, while a
        // network patch drops the existing outage and its own entry becomes network[0]. The "needs
        // both min and max" case uses the banner because it has no latency in the base; on the
        // interstitial, the max of 2 would be merged in and complete the pair.
        scenario.merge_patch(json::parse(c.patch));
        eng::Result<app::sim::Scenario> parsed = app::sim::ParseScenario(scenario);
        // Fatal, because the next line reads the error, which is there only when parsing failed.
        ASSERT_FALSE(parsed.ok()) << c.patch;
        EXPECT_NE(parsed.error().message.find(c.error), std::string::npos)
            << c.patch << " answered: " << parsed.error().message;
    }
    // The unpatched scenario must parse, which shows that the refusals above come from the patches
    // and not from the base.
    EXPECT_TRUE(app::sim::ParseScenario(SmallScenario()).ok());
}

TEST(SimulateScenario, TheProgramRefusesABadScenarioAndAServerRefusalWithExitCode2) {
    testsupport::TempDir dir;
    json bad = SmallScenario();
    // Text where the base holds the number 3.
    bad["formats"]["rewarded"]["countdown"] = "long";
    std::string err;
    EXPECT_EQ(2, Simulate({"--scenario", WriteScenario(dir.path(), "bad.json", bad).string(), "--sessions",
                           "1", "--out", (dir.path() / "out").string()},
                          nullptr, &err));
    EXPECT_NE(err.find("formats.rewarded.countdown"), std::string::npos) << err;
    // The server checks the settings row as it checks any admin's: a refusal names the field.
    json row = SmallScenario();
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array of
    // arrays.
    row["settingsRow"] = {{"packageName", "com.vexogames.joltjardare"}, {"delayInAds", "soon"}};
    EXPECT_EQ(2, Simulate({"--scenario", WriteScenario(dir.path(), "row.json", row).string(), "--sessions",
                           "1", "--out", (dir.path() / "out2").string()},
                          nullptr, &err));
    EXPECT_NE(err.find("settingsRow"), std::string::npos) << err;
}

TEST(Simulate, TheSameSeedGivesTheSameRowsWhateverTheNumberOfWorkers) {
    testsupport::TempDir dir;
    const std::string scenario = WriteScenario(dir.path(), "s.json", SmallScenario()).string();
    const fs::path one = dir.path() / "one", three = dir.path() / "three", other = dir.path() / "other";
    // Seed 5 is run with one worker and with three, then seed 6 as a contrast. Each run has its
    // own output directory, so none overwrites the rows of another.
    ASSERT_EQ(
        0, Simulate({"--scenario", scenario, "--sessions", "6", "--jobs", "1", "--seed", "5", "--out", one}));
    ASSERT_EQ(0, Simulate({"--scenario", scenario, "--sessions", "6", "--jobs", "3", "--seed", "5", "--out",
                           three}));
    ASSERT_EQ(0, Simulate({"--scenario", scenario, "--sessions", "6", "--jobs", "2", "--seed", "6", "--out",
                           other}));
    const std::string rows = ReadAll(one / "sessions.csv");
    EXPECT_EQ(rows, ReadAll(three / "sessions.csv"));
    EXPECT_NE(rows, ReadAll(other / "sessions.csv")) << "another seed plays other sessions";
    // A header and six rows, numbered in order, and sessions that really played.
    std::stringstream lines(rows);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_TRUE(header.starts_with("session,seed,")) << header;
    int n = 0;
    double impressions = 0;
    while (std::getline(lines, line)) {
        // The comma matters: without it, row 1 would also match a line starting with 10.
        EXPECT_TRUE(line.starts_with(std::to_string(n) + ",")) << line;
        ++n;
    }
    EXPECT_EQ(6, n);
    json summary = json::parse(ReadAll(one / "summary.json"));
    EXPECT_EQ(6, summary["sessions"]);
    EXPECT_EQ(0, summary["violations"]);
    // An absent figure reads as null, and converting null to a double throws, so a renamed or
    // missing figure fails here instead of counting as 0. The sum needs only one of the two
    // formats to have been shown.
    impressions = summary["figures"]["interstitial_impressions"]["mean"].get<double>() +
                  summary["figures"]["banner_impressions"]["mean"].get<double>();
    EXPECT_GT(impressions, 0);
    EXPECT_GT(summary["figures"]["game_seconds"]["mean"].get<double>(), 20);
    json meta = json::parse(ReadAll(one / "meta.json"));
    EXPECT_EQ(5, meta["seed"]);
    EXPECT_EQ("small", meta["scenario"]["name"]);
}

TEST(Simulate, AViolationIsSavedAsAReplayThatPlaysTheSameSessionAgain) {
    testsupport::TempDir dir;
    json strict = SmallScenario();
    strict["watchdogSeconds"] = 0.5; // no run scores every half second: each session trips it
    const std::string scenario = WriteScenario(dir.path(), "strict.json", strict).string();
    std::string err;
    // A violation ends with exit code 1, distinct from the 2 of a refused scenario.
    EXPECT_EQ(1, Simulate({"--scenario", scenario, "--sessions", "2", "--out", (dir.path() / "out").string()},
                          nullptr, &err));
    // Rows are numbered from 0, so this is the second of the two sessions.
    const fs::path replay = dir.path() / "out" / "replays" / "session-1.json";
    ASSERT_TRUE(fs::exists(replay)) << err;
    EXPECT_NE(err.find("--replay " + replay.string()), std::string::npos) << err;
    json saved = json::parse(ReadAll(replay));
    EXPECT_EQ("the run made no progress for 0.5 s", saved["violation"]);

    std::string out;
    // Only the replay file is passed, with no scenario or seed, so the file itself has to carry
    // what is needed to play the session again.
    EXPECT_EQ(1, Simulate({"--replay", replay.string()}, &out, &err));
    EXPECT_NE(err.find("violation again: the run made no progress for 0.5 s"), std::string::npos) << err;
    // The replay prints the same row the batch wrote.
    std::string batchRows = ReadAll(dir.path() / "out" / "sessions.csv");
    // Skips the header line. With no line break in the output, npos + 1 wraps to 0 and the whole
    // text is kept.
    std::string replayRow = out.substr(out.find('\n') + 1);
    EXPECT_NE(batchRows.find(replayRow), std::string::npos) << replayRow;
}

TEST(Simulate, ComparingAScenarioWithItselfChangesNothing) {
    testsupport::TempDir dir;
    const std::string a = WriteScenario(dir.path(), "a.json", SmallScenario()).string();
    std::string out;
    ASSERT_EQ(0, Simulate({"--compare", a, a, "--sessions", "4", "--jobs", "2", "--out", dir.path().string()},
                          &out));
    json compare = json::parse(ReadAll(dir.path() / "compare.json"));
    // Guards the loop below, which would pass without checking anything if the figures were empty.
    ASSERT_TRUE(compare["figures"].contains("revenue_per_session_micros"));
    for (auto& [name, figure] : compare["figures"].items()) {
        // Exact zeros are expected, with no tolerance: both sides play the same sessions, so every
        // paired difference is 0 and has no spread.
        EXPECT_EQ(0, figure["change"].get<double>()) << name;
        EXPECT_EQ(0, figure["halfWidth"].get<double>()) << name;
    }
    // The printed table shows the figure's name with spaces in place of the underscores used in
    // the JSON.
    EXPECT_NE(out.find("revenue per session micros"), std::string::npos) << out;
}

TEST(SimulateStats, TheSummaryGivesMeanSpreadAndIntervalAndComparisonsArePaired) {
    // Builds one row per revenue value, all with the same playing time and a single run, so
    // revenue is the only figure that varies.
    auto rows = [](std::vector<double> revenue, double seconds) {
        std::vector<app::sim::SessionRow> out;
        for (size_t i = 0; i < revenue.size(); ++i) {
            app::sim::SessionRow r;
            r.index = i;
            r.figures = {{"game_seconds", seconds}, {"revenue_micros", revenue[i]}, {"runs", 1}};
            out.push_back(r);
        }
        return out;
    };
    auto a = rows({10, 20, 30, 40}, 1800);
    auto find = [](const std::vector<app::sim::FigureSummary>& all, const std::string& name) {
        for (const auto& s : all)
            if (s.name == name) return s;
        // Records the failure under the missing name and returns an empty summary, so the
        // remaining checks still run.
        ADD_FAILURE() << name;
        return app::sim::FigureSummary{};
    };
    auto summary = app::sim::Summarise(a);
    auto revenue = find(summary, "revenue_micros");
    EXPECT_DOUBLE_EQ(25, revenue.mean);
    // The sample deviation, dividing by n - 1: the squares 225 + 25 + 25 + 225 make 500, and the
    // root of 500 / 3 is 12.9099. Dividing by 4 would give 11.18.
    EXPECT_NEAR(12.9099, revenue.sd, 1e-4);
    // The lower end of a 95% normal interval: the deviation is divided by the root of 4 sessions,
    // so 25 - 12.65 is about 12.35.
    EXPECT_NEAR(25 - 1.96 * 12.9099 / 2, revenue.low, 1e-3);
    EXPECT_DOUBLE_EQ(50, find(summary, "revenue_per_game_hour_micros").mean); // 100 over two hours
    // Every session earns 10% more: a paired comparison sees +10% with no doubt at all.
    auto b = rows({11, 22, 33, 44}, 1800);
    for (const auto& c : app::sim::Compare(a, b))
        if (c.name == "revenue_per_session_micros") {
            // The change is relative to the first set: the means are 25 and 27.5, and 2.5 / 25 is
            // 0.1. The raw differences 1, 2, 3 and 4 do vary, so the half-width is 0 only when
            // each is judged against its own session's revenue.
            EXPECT_NEAR(0.1, c.change, 1e-12);
            EXPECT_NEAR(0, c.halfWidth, 1e-12);
        }
}

} // namespace
