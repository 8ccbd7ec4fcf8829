// SPDX-License-Identifier: MIT
// A QA script as someone outside the project writes it: `joltjar drive` as a child process against the
// reference publisher server, no sleeps. `advance` gives the network the time it gives the game, so what the
// server answers within that time has been read when the script asks.
#include "publisher/PublisherFixture.h"
#include "support/ChildProcess.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"

#include <sstream>

using nlohmann::json;

namespace {

// The child gets the whole script on its standard input and answers with one JSON line per
// command, in order. The checks therefore find an answer by the position of its command: 3 is
// VexoSettings, 4 VexoGames, 5 VexoInHouseAds and 6 VexoBridge.
TEST(QaScript, AfterAdvanceTheSettingsTheGamesTableAndThePicturesOfTheReferenceServerAreRead) {
    pubtest::DemoServer server;
    ASSERT_TRUE(server.started);
    // The row is stored before the child starts, so its first fetch already finds it.
    server.PutSettings({{"packageName", "com.vexogames.joltjardare"},
                        {"adsVisibility", 1},
                        {"bigAd", "com.vexogames.skyhopper"},
                        {"smallAd", "com.vexogames.tilerush"},
                        {"moregamesAd", "com.vexogames.tilerush|com.vexogames.skyhopper"},
                        {"delayInAds", 17}});
    testsupport::TempDir dir;
    // The addresses are set before the start, since the start sets off the fetches. A command
    // added before an "inspect" shifts the indexes used below.
    const json script[] = {
        {{"cmd", "config"}, {"set", testsupport::ServiceSettingsAt(server.BaseUrl())}},
        {{"cmd", "start"}},
        {{"cmd", "advance"}, {"seconds", 3}},
        {{"cmd", "inspect"}, {"component", "VexoSettings"}},
        {{"cmd", "inspect"}, {"component", "VexoGames"}},
        {{"cmd", "inspect"}, {"component", "VexoInHouseAds"}},
        {{"cmd", "inspect"}, {"component", "VexoBridge"}},
        {{"cmd", "quit"}},
    };
    std::string input;
    for (const json& line : script)
        input += line.dump() + "\n";
    int status = 0;
    const std::string out =
        testsupport::RunProgram(JJ_APP_BINARY, {"drive", "--data-dir", dir.path().string()}, input, status);
    ASSERT_EQ(status, 0);
    std::vector<json> answers;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line));
    // The count is asserted before the answers are indexed; "quit" is answered too, so it is
    // included.
    ASSERT_EQ(answers.size(), std::size(script)) << out;
    for (const json& a : answers)
        EXPECT_TRUE(a["ok"].get<bool>()) << a;

    const json& settings = answers[3]["static"]["basicSettings"];
    EXPECT_EQ(settings["delayInAds"], 17) << "the server's row, not the installation's";
    EXPECT_EQ(settings["moregamesAd"], "com.vexogames.tilerush|com.vexogames.skyhopper");
    const json& games = answers[4]["static"]["gamesList"]["gamesdata"];
    ASSERT_TRUE(games.is_array()) << answers[4];
    EXPECT_GE(games.size(), 1u);
    const json& ads = answers[5]["fields"];
    // A sprite is named after its picture folder and the app id, so the name shows which picture
    // was loaded.
    EXPECT_EQ(ads["bigAdData"]["sprite"], "bigadlandscape/com.vexogames.skyhopper") << ads;
    EXPECT_EQ(ads["bigAdDataPortrait"]["sprite"], "bigadportrait/com.vexogames.skyhopper");
    EXPECT_EQ(ads["smallAdData"]["sprite"], "icons/com.vexogames.tilerush");
    // The row's "moregamesAd" holds two ids separated by a bar, and each becomes an entry of its
    // own.
    ASSERT_EQ(ads["moregamesAdData"].size(), 2u);
    for (const json& entry : ads["moregamesAdData"])
        EXPECT_EQ(entry["sprite"], "moregames/" + entry["appId"].get<std::string>()) << entry;
    EXPECT_EQ(answers[6]["static"]["delayInAds"], 17.0) << "the bridge took the fetched pacing";
}

} // namespace
