// SPDX-License-Identifier: MIT
#include "game/GameBot.h"
#include "game/NewBehaviourScript.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <cstdio>

namespace gametest {
namespace {

class GameBotRunTest : public GameWorld {};

// Most well-aimed jumps of an imperfect player land, and the stage gives both kinds of landing.
TEST_F(GameBotRunTest, OverTwoHundredJumpsMostLandAndBothLandingsHappen) {
    eng::StoredSettings::SetInt("Coins", 1'000'000); // pays every second chance, so one run goes on
    StartGame();
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    game::GameBot bot(world(), options);
    for (int frame = 0; frame < 60 * 60 * 20 && bot.stats().jumps < 200; ++frame) {
        world().Frame();
        bot.Tick();
    }
    const auto& s = bot.stats();
    // A jump still in the air when the count is reached has not been classified yet.
    int settled = s.upright + s.tilted + s.fell;
    std::printf("bot over %d jumps: upright %d (%.1f%%), tilted %d (%.1f%%), fell %d (%.1f%%), deaths %d\n",
                settled, s.upright, 100.0 * s.upright / settled, s.tilted, 100.0 * s.tilted / settled, s.fell,
                100.0 * s.fell / settled, s.deaths);
    ASSERT_EQ(s.jumps, 200);
    EXPECT_GE(settled, 199);
    EXPECT_GE(s.upright + s.tilted, settled * 6 / 10);
    EXPECT_GT(s.upright, 0);
    EXPECT_GT(s.tilted, 0);
}

// A poor aim and a quick hand: many deaths, each paid for at once and followed by a relaunch as soon as
// the game takes one. Whatever moment of the jump the revival falls on, the run keeps its character in
// play (never lost below the death plane while alive) and its stage whole.
TEST_F(GameBotRunTest, QuickRevivalsAndRelaunchesNeverLoseTheCharacterOrThePlatforms) {
    eng::StoredSettings::SetInt("Coins", 1'000'000);
    StartGame();
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    options.aimError = 0.8f;
    options.framesToThink = 2;
    game::GameBot bot(world(), options);
    int worstPlatforms = 0, lostFrames = 0;
    for (int frame = 0; frame < 60 * 60 * 20 && bot.stats().deaths < 40; ++frame) {
        world().Frame();
        bot.Tick();
        worstPlatforms =
            std::max(worstPlatforms, static_cast<int>(world().FindComponents<NewBehaviourScript>().size()));
        // The death plane never goes below -5: a character alive under it has been lost.
        if (!Player::dead() && Character().transform().position().y < -6.5f) ++lostFrames;
    }
    const auto& s = bot.stats();
    std::printf("quick bot: %d jumps, %d deaths, %d lost frames, at most %d platforms\n", s.jumps, s.deaths,
                lostFrames, worstPlatforms);
    ASSERT_EQ(s.deaths, 40) << "the run went on";
    EXPECT_EQ(lostFrames, 0);
    EXPECT_LE(worstPlatforms, 3) << "two in play and the one falling away";
    EXPECT_EQ(s.games, 0) << "every second chance was paid";
}

} // namespace
} // namespace gametest
