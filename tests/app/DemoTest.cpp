// SPDX-License-Identifier: MIT
#include "publisher/PublisherFixture.h"
#include "server/PublisherServer.h"
#include "support/AppFixture.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"
#include "support/ResultAssert.h"

#include <filesystem>
#include <regex>

namespace {

// Runs the headless demo with its services aimed at `base` and checks that the bot finished three runs
// through the menu, the game and the results screen; its output.
std::string PlayThreeRuns(const std::string& base) {
    testsupport::TempDir dir, settings{"settings"};
    const std::filesystem::path config =
        testsupport::WriteConfigFile(settings.path(), testsupport::ServiceSettingsAt(base));
    int status = 0;
    std::string out = testsupport::RunProgram(JJ_APP_BINARY,
                                              {"--headless", "--runs", "3", "--seed", "5", "--data-dir",
                                               dir.path().string(), "--config", config.string()},
                                              "", status);
    EXPECT_EQ(status, 0) << out;
    std::regex ended(R"(run (\d) ended: score (\d+), best (\d+), coins (\d+))");
    int runs = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), ended), end; it != end; ++it) {
        ++runs;
        int score = std::stoi((*it)[2]), best = std::stoi((*it)[3]);
        EXPECT_LE(score, best);
        EXPECT_LT(score, 1000); // a plausible run, not a runaway counter
    }
    EXPECT_EQ(runs, 3) << out;
    EXPECT_NE(out.find("scene \"Menu\""), std::string::npos);
    EXPECT_NE(out.find("scene \"Game\""), std::string::npos);
    EXPECT_NE(out.find("jumps "), std::string::npos);

    // The bot played in a folder of its own, printed and kept; the player's save was not touched.
    std::smatch folder;
    EXPECT_TRUE(std::regex_search(out, folder, std::regex(R"(demo data folder: (\S+))"))) << out;
    if (folder.empty()) return out;
    const std::filesystem::path demoDir = folder[1].str();
    EXPECT_NE(demoDir, dir.path());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the player's data folder was written";
    EXPECT_FALSE(std::filesystem::is_empty(demoDir)) << demoDir;
    std::error_code ec;
    std::filesystem::remove_all(demoDir, ec);
    return out;
}

} // namespace

TEST(HeadlessDemo, TheBotPlaysSeveralRunsThroughMenuGameAndResults) {
    const std::string out = PlayThreeRuns(testsupport::ProcessClosedPort().BaseUrl());
    EXPECT_EQ(out.find("closed the big advert"), std::string::npos) << "no pictures, no big advert";
    // The start's app-open advert is closed once watched, so each results screen's interstitial shows.
    EXPECT_NE(out.find("watched and closed the app_open advert"), std::string::npos) << out;
    size_t interstitials = 0;
    for (size_t at = out.find("watched and closed the interstitial advert"); at != std::string::npos;
         at = out.find("watched and closed the interstitial advert", at + 1))
        ++interstitials;
    EXPECT_EQ(interstitials, 3u) << out;
}

// With the services up the menu greets the bot back with the publisher's big advert, over the Play button,
// when the settings' delay has passed since the results screen's interstitial opened (about 7 s before the
// menu: 5 s watched, then the way back); the bot closes it as a player must, and plays on.
TEST(HeadlessDemo, WithTheReferenceServerAnsweringTheBotClosesTheBigAdvertAndPlaysOn) {
    for (int delay : {5, 30}) {
        pubtest::DemoServer server;
        ASSERT_TRUE(server.started);
        server.PutSettings({{"packageName", "com.vexogames.joltjardare"},
                            {"adsVisibility", 1},
                            {"bigAd", "com.vexogames.skyhopper"},
                            {"smallAd", "com.vexogames.tilerush"},
                            {"moregamesAd", "com.vexogames.tilerush|com.vexogames.skyhopper"},
                            {"delayInAds", delay}});
        const std::string out = PlayThreeRuns(server.BaseUrl());
        EXPECT_EQ(out.find("closed the big advert") != std::string::npos, delay == 5) << delay << "\n" << out;
    }
}
