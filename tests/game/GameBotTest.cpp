// SPDX-License-Identifier: MIT
#include "game/GameBot.h"
#include "tests/game/GameFixture.h"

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

} // namespace
} // namespace gametest
