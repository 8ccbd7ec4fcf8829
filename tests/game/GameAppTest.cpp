// SPDX-License-Identifier: MIT
// The game scene inside the whole app: inspection by field name through the drive interface, the best
// score surviving a relaunch, and the bot playing runs to the results scene.
#include "game/GameBot.h"
#include "support/AppFixture.h"
#include "tests/game/GameFixture.h"

namespace gametest {
namespace {

using GameAppTest = testsupport::AppFixture;

TEST_F(GameAppTest, InspectAnswersTheFieldsAndClassWideFieldsByName) {
    Start("Game");
    Frames(2);
    auto p = Send({{"cmd", "inspect"}, {"component", "Player"}});
    ASSERT_TRUE(p["ok"].get<bool>()) << p.dump();
    for (const char* key :
         {"nooftimes", "flipped", "sceneobjs", "no", "buyprices", "createdobject", "diffx", "diffy",
          "endtime", "saveobj", "storeobj", "helpobj", "objs", "test", "alreadyremoved", "newpos"})
        EXPECT_TRUE(p["fields"].contains(key)) << key;
    EXPECT_EQ(p["fields"]["nooftimes"], 1);
    EXPECT_EQ(p["fields"]["sceneobjs"], (nlohmann::json{"StartPlatform", "FirstPlatform"}));
    EXPECT_EQ(p["fields"]["player"], nullptr);
    EXPECT_EQ(p["static"]["dead"], false);
    EXPECT_EQ(p["static"]["dd"], 2);
    EXPECT_EQ(p["static"]["instance"], "GameController");

    auto g = Send({{"cmd", "inspect"}, {"component", "GameManager"}});
    ASSERT_TRUE(g["ok"].get<bool>()) << g.dump();
    EXPECT_EQ(g["fields"]["unlocked"], true);
    EXPECT_EQ(g["fields"]["players"].size(), 12u);
    EXPECT_EQ(g["fields"]["buydummy"].size(), 12u);
    EXPECT_EQ(g["static"]["score"], 0);
    EXPECT_EQ(g["static"]["player"], 1);
    EXPECT_TRUE(g["static"].contains("n1"));

    // Methods bound to buttons are callable by name.
    ASSERT_TRUE(Send({{"cmd", "call"},
                      {"component", "GameManager"},
                      {"method", "GameActions"},
                      {"args", {"pause"}}})["ok"]);
    Seconds(0.6);
    EXPECT_EQ(Send({{"cmd", "scene"}})["timeScale"], 0.0);
    EXPECT_TRUE(Logged("pause"));
}

TEST_F(GameAppTest, TheBestScoreSurvivesClosingTheAppMidRun) {
    Start("Game");
    Frames(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Send({{"cmd", "call"}, {"component", "GameManager"}, {"method", "IncreaseScore"}})["ok"]);
    Frames(1);
    MakeApp(); // the process goes; the run never ends
    auto best = Send({{"cmd", "prefs"}, {"get", "BestScore"}});
    EXPECT_EQ(best["value"], 3);
}

// Several whole runs: each one ends in the results scene being asked for, carrying its score.
TEST_F(GameAppTest, TheBotPlaysRunsThroughToTheResultsScene) {
    Start("Game");
    game::GameBot bot(world());
    std::vector<int> scores;
    std::string last = "Game";
    for (int frame = 0; frame < 60 * 60 * 10 && scores.size() < 3; ++frame) {
        app_->Frame();
        bot.Tick();
        const std::string& now = world().activeScene().name;
        if (now == "LevelComplete" && last != now) {
            scores.push_back(GameManager::score());
            world().LoadScene("Game"); // as the results screen's "retry" does
        }
        last = now;
    }
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(bot.stats().games, 3);
    int total = 0;
    for (int s : scores)
        total += s;
    EXPECT_GT(total, 0) << "some jumps landed and paid";
    EXPECT_GE(bot.stats().jumps, 3);
}

} // namespace
} // namespace gametest
