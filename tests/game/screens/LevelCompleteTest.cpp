// SPDX-License-Identifier: MIT
#include "game/screens/LevelComplete.h"
#include "game/GameManager.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/UIFactory.h"
#include "support/AppFixture.h"

using eng::StoredSettings;
using nlohmann::json;

namespace {
// The screen takes the finished run's score from GameManager, so the fixture sets it after the app
// is made and before the scene starts. The single frame afterwards lets the screen fill its labels
// and store its values before a test reads them.
class LevelCompleteTest : public testsupport::AppFixture {
protected:
    // Opens the results screen after a run that scored `score`.
    void FinishRun(int score, uint64_t seed = 1) {
        MakeApp(seed);
        GameManager::score() = score;
        Start("LevelComplete");
        Frames(1);
    }
};
} // namespace

// The multiplier is drawn at random, so the test checks bounds over several seeds: score 5 must
// give 5 * 20 = 100 to 5 * 49 = 245, and score 0 must add nothing.
TEST_F(LevelCompleteTest, TheTallyGrowsByTheScoreTimesTwentyToFortyNine) {
    struct Case {
        int score;
        int low, high;
    } cases[] = {{0, 0, 0}, {5, 100, 245}, {1, 20, 49}};
    for (const auto& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u, 99u}) {
            FinishRun(c.score, seed);
            int tally = StoredSettings::GetInt("TotalCoins");
            EXPECT_GE(tally, c.low) << "score " << c.score << " seed " << seed;
            EXPECT_LE(tally, c.high) << "score " << c.score << " seed " << seed;
            // The exact draw is unknown here, so the label is compared with the stored tally.
            EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "CoinsTxt"}})["ui"]["text"],
                      std::to_string(tally));
            // The tally accumulates across launches. Left in place, a second run with score 5
            // would add at least 100 more and could pass the upper bound of 245.
            StoredSettings::DeleteKey("TotalCoins");
            Frames(1); // the deletion is stored before the next launch
        }
    }
}

TEST_F(LevelCompleteTest, ItCountsTheLevelAndShowsScoreAndBest) {
    PrepareStorage();
    StoredSettings::SetInt("Level", 4);
    StoredSettings::SetInt("BestScore", 17);
    // A score below the stored best keeps the two labels distinguishable: 9 must show as the score
    // while 17 stays as the best.
    GameManager::score() = 9;
    Start("LevelComplete");
    Frames(1);
    EXPECT_EQ(StoredSettings::GetInt("Level"), 5);
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "score"}})["ui"]["text"], "9");
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "bestscore"}})["ui"]["text"], "17");
}

TEST_F(LevelCompleteTest, TheBackKeyGoesToTheMenuHalfASecondLater) {
    Start("LevelComplete");
    Frames(2);
    ASSERT_TRUE(Send({{"cmd", "key"}, {"key", "back"}})["ok"].get<bool>());
    // The two waits bracket the half second: the old scene still stands at 0.45 s and the menu is
    // up by 0.55 s.
    Seconds(0.45);
    EXPECT_EQ(world().activeScene().name, "LevelComplete");
    Seconds(0.1);
    EXPECT_EQ(world().activeScene().name, "Menu");
}

TEST_F(LevelCompleteTest, RetryLoadsTheGameAndHomeTheMenu) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"retry", "Game"}, {"home", "Menu"}};
    for (const auto& c : cases) {
        // Each case needs a fresh app, because the previous click has already left the results
        // screen.
        MakeApp();
        Start("LevelComplete");
        Frames(2);
        ASSERT_TRUE(Send({{"cmd", "click"}, {"button", c.button}})["ok"].get<bool>());
        Seconds(0.4);
        EXPECT_EQ(world().activeScene().name, "LevelComplete") << c.button;
        Seconds(0.2);
        EXPECT_EQ(world().activeScene().name, c.scene) << c.button;
    }
}

TEST_F(LevelCompleteTest, TheVideoRewardAddsTenCoinsEachTimeItIsGranted) {
    Start("LevelComplete");
    Frames(1);
    // Coins are set after the screen has opened, so only the two grants below count: 3 + 10 + 10 =
    // 23.
    StoredSettings::SetInt("Coins", 3);
    auto* lc = world().FindComponent<LevelComplete>();
    ASSERT_NE(lc, nullptr);
    lc->CallBackRewardedV();
    lc->CallBackRewardedV();
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 23);
}

// The results column spreads into the strip's band while nothing else shows in the safe area (here the
// services are closed, so the strip has no pictures and hides), and keeps clear of it while something
// does; a button's punch, which tweens its scale, is left to run.
TEST_F(LevelCompleteTest, TheColumnTakesTheBandOnlyWhileNothingElseShowsThere) {
    Start("LevelComplete");
    Frames(2);
    auto retry = [&] { return Send({{"cmd", "inspect"}, {"object", "retry"}}); };
    auto bandTaken = [&] {
        return Send({{"cmd", "inspect"}, {"component", "ColumnLayout"}})["fields"]["bandTaken"];
    };
    ASSERT_EQ(bandTaken(), false);
    // This is the baseline for the spread layout, taken while the band is free; the later
    // positions and scales are compared with it.
    const json spread = retry();
    eng::SceneObject* safe = world().FindAny("ResultsSafeArea");
    ASSERT_NE(safe, nullptr);
    eng::SceneObject* strip = eng::CreateUIObject(world(), "strip", safe, {0, -352}, {460, 102});
    Frames(1);
    EXPECT_EQ(bandTaken(), true);
    const json beside = retry();
    EXPECT_GT(beside["localPosition"][1].get<float>(), spread["localPosition"][1].get<float>())
        << "the column moves up, out of the band";
    EXPECT_LT(beside["scale"][0].get<float>(), spread["scale"][0].get<float>());

    // Hiding the object is enough to free the band, and the column must return to exactly its
    // earlier position.
    strip->SetShown(false);
    Frames(1);
    EXPECT_EQ(retry()["localPosition"], spread["localPosition"]);
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "retry"}})["ok"].get<bool>());
    // At 0.2 s the scene has not yet changed, so the button still exists. A scale that differs
    // from the spread one shows that the layout does not write it back over the running tween.
    Seconds(0.2);
    EXPECT_NE(retry()["scale"], spread["scale"]) << "the punch runs";
}
