/*
 * Lets the bot play the real game and prints a trace of it for reading, checking nothing itself.
 * Each pass advances the world one frame, lets the bot act on the result, then compares flipped,
 * dead and the jump count with their last printed values, so a line appears only when one of them
 * changes. The run stops at 60 jumps or after 10800 frames, three minutes at 60 frames per second.
 */
#include "game/GameBot.h"
#include "tests/game/GameFixture.h"
#include <cstdio>
namespace gametest {
class Scratch : public GameWorld {};
TEST_F(Scratch, Trace) {
    eng::PlayerPrefs::SetInt("Coins", 1'000'000);
    StartGame();
    game::GameBot::Options options;
    options.reviveWithCoins = true;
    options.aimError = 0;
    game::GameBot bot(world(), options);
    // No jump count equals -1, so the first frame prints the starting state.
    int lastJumps = -1; bool lastFlipped=false, lastDead=false;
    for (int frame = 0; frame < 60 * 60 *3 && bot.stats().jumps < 60; ++frame) {
        world().Frame();
        bot.Tick();
        Player& p = player();
        eng::GameObject* c = p.player ? p.player.Get() : &Character();
        if (p.flipped != lastFlipped || Player::dead != lastDead || bot.stats().jumps != lastJumps) {
            auto pos = c->transform().position(); auto e = c->transform().eulerAngles();
            auto t = p.createdobject ? p.createdobject->transform().position() : eng::Vector3{};
            std::printf("t=%.2f jumps=%d flipped=%d dead=%d char=(%.2f,%.2f) e=(%.0f,%.0f,%.0f) target=%s(%.2f,%.2f) score=%d up=%d tilt=%d fell=%d parent=%s\n",
                eng::Time::time(), bot.stats().jumps, p.flipped, Player::dead, pos.x, pos.y, e.x,e.y,e.z,
                p.createdobject? p.createdobject->name.c_str():"-", t.x, t.y, GameManager::score,
                bot.stats().upright, bot.stats().tilted, bot.stats().fell, c->parent()? c->parent()->name.c_str():"-");
            lastFlipped = p.flipped; lastDead = Player::dead; lastJumps = bot.stats().jumps;
        }
    }
}
}
