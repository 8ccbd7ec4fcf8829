// SPDX-License-Identifier: MIT
// The swipe rule, the launch and the jump timeline of the flip controller.
#include "game/GameBot.h"
#include "game/GameScene.h"
#include "platform/tween/Tween.h"
#include "tests/game/GameFixture.h"

#include <cmath>
#include <optional>

namespace gametest {
namespace {

using eng::Vector2;

class GameFlipControllerTest : public GameWorld {
protected:
    // One physics step under gravity and the extra pull follows the launch before anyone can look.
    static float AfterOneStep(float vy) { return vy - (9.81f + Player::kExtraPull / 60.0f) / 60.0f; }

    // A swipe the bot works out for the first target, so that the jump lands.
    game::BotSwipe GoodSwipe() {
        auto plan = game::GameBot::Plan(player(), 1.0f);
        EXPECT_TRUE(plan.has_value());
        return plan.value_or(game::BotSwipe{});
    }
};

struct SwipeCase {
    const char* name;
    Vector2 from, to;
    float seconds;
    bool launches;
    float vx, vy; // launch speed the swipe must give (when it launches)
};

class GameSwipeRule : public GameFlipControllerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GameSwipeRule, LaunchesOnlyLongUpwardSwipesWithCappedSpeed) {
    const SwipeCase& c = GetParam();
    StartGame();
    Swipe(c.from, c.to, c.seconds);
    EXPECT_EQ(player().flipped, c.launches);
    eng::Body* body = Body();
    if (!c.launches) {
        EXPECT_EQ(body, nullptr) << "no body is made without a launch";
        EXPECT_EQ(Played("swipe"), 0);
        return;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->velocity().x, c.vx, 1e-3f);
    EXPECT_NEAR(body->velocity().y, AfterOneStep(c.vy), 1e-3f);
    EXPECT_EQ(Played("swipe"), 1);
    EXPECT_EQ(player().player.Get(), &Character());
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, GameSwipeRule,
    ::testing::Values(
        SwipeCase{"TapWithoutMovement", {0.5f, 0.3f}, {0.5f, 0.3f}, 0.05f, false, 0, 0},
        SwipeCase{"ExactlyPointZeroFiveLow", {0.5f, 0.30f}, {0.5f, 0.35f}, 0.1f, false, 0, 0},
        SwipeCase{"ExactlyPointZeroFiveHigh", {0.5f, 0.50f}, {0.5f, 0.55f}, 0.1f, false, 0, 0},
        SwipeCase{"JustLongerThanPointZeroFive", {0.5f, 0.3f}, {0.5f, 0.352f}, 0.1f, true, 0, 0.052f * 180},
        SwipeCase{"LevelSwipe", {0.3f, 0.4f}, {0.6f, 0.4f}, 0.1f, false, 0, 0},
        SwipeCase{"DownwardSwipe", {0.5f, 0.6f}, {0.6f, 0.4f}, 0.1f, false, 0, 0},
        // The hold counts up to 0.05 s: a 2 s hold is as fast sideways as a 0.05 s one.
        SwipeCase{"HeldTwoSeconds", {0.4f, 0.3f}, {0.5f, 0.38f}, 2.0f, true, 0.1f * 0.05f * 350, 0.08f * 180},
        SwipeCase{
            "HeldPointZeroFive", {0.4f, 0.3f}, {0.5f, 0.38f}, 0.05f, true, 0.1f * 0.05f * 350, 0.08f * 180},
        // Only a flick shorter than that is slower sideways.
        SwipeCase{"FlickOfOneFrame",
                  {0.4f, 0.3f},
                  {0.5f, 0.38f},
                  1 / 60.0f,
                  true,
                  0.1f * (1 / 60.0f) * 350,
                  0.08f * 180},
        // diffy is capped at 0.1: a steep swipe climbs no faster than 18 units per second.
        SwipeCase{"SteepSwipe", {0.5f, 0.2f}, {0.5f, 0.5f}, 0.1f, true, 0, 18},
        SwipeCase{"DiffyOfPointOne", {0.5f, 0.2f}, {0.5f, 0.3f}, 0.1f, true, 0, 18}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameFlipControllerTest, ASteepSwipeKeepsItsCappedDiffyAndTheHoldItsCap) {
    StartGame();
    Swipe({0.4f, 0.2f}, {0.45f, 0.5f}, 1.0f);
    ASSERT_TRUE(player().flipped);
    EXPECT_FLOAT_EQ(player().diffy, 0.1f);
    EXPECT_NEAR(player().diffx, 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(player().endtime, 0.05f);
    EXPECT_EQ(player().starttime, 0.0f);
    EXPECT_EQ(player().startpos, eng::Vector3{});
    EXPECT_EQ(player().endpos, eng::Vector3{});
}

TEST_F(GameFlipControllerTest, TheFirstLaunchTakesTheSelectedCharacterAndPutsAwayTheCarousel) {
    StartGame();
    eng::SceneObject* start = player().startobj.Get();
    eng::SceneObject* first = player().firstobj.Get();
    ASSERT_TRUE(start && first);
    EXPECT_EQ(player().sceneobjs[0].Get(), start);
    EXPECT_EQ(player().sceneobjs[1].Get(), first);
    EXPECT_TRUE(player().helpobj[0]->shownFlag()) << "hints show in the first game scene of the process";

    Swipe({0.5f, 0.3f}, {0.55f, 0.39f}, 0.1f);
    ASSERT_TRUE(player().flipped);
    EXPECT_EQ(player().sceneobjs[0].Get(), first);
    EXPECT_EQ(player().sceneobjs[1].Get(), nullptr);
    EXPECT_EQ(player().dummyobj.Get(), start);
    EXPECT_NE(start->FindComponent<eng::Body>(), nullptr) << "the platform left behind falls away";
    EXPECT_TRUE(HasFlag(Body()->constraints(), eng::BodyConstraints::LockMoveZ));
    for (size_t i = 0; i < gm().players.size(); ++i)
        EXPECT_EQ(gm().players[i]->shownFlag(), static_cast<int>(i) == GameManager::player() - 1) << i;
    EXPECT_FALSE(gm().leftimg->sceneObject().shownFlag());
    EXPECT_FALSE(gm().rightimg->sceneObject().shownFlag());
    EXPECT_FALSE(player().helpobj[0]->shownFlag());
    EXPECT_FALSE(player().helpobj[1]->shownFlag());
    EXPECT_EQ(Player::dd(), 2);
}

// The whole timeline of a landed jump, frame by frame: when each delayed step runs and what it does.
TEST_F(GameFlipControllerTest, ALandedJumpRunsTheTimelineAndPaysOnce) {
    StartGame();
    eng::Ref<eng::SceneObject> start = player().startobj;
    eng::SceneObject* first = player().firstobj.Get();
    game::BotSwipe s = GoodSwipe();
    eng::StoredSettings::SetInt("Coins", 3);
    Swipe(s.from, s.to, s.seconds);
    ASSERT_TRUE(player().flipped);
    const double t0 = eng::Time::time();

    std::optional<double> planeRising, created, sunk, released, paid, startGone;
    eng::SceneObject* plane = player().deadobj.Get();
    float planeAtLaunch = plane->transform().position().y;
    for (int f = 0; f < 150; ++f) {
        world().Frame();
        double t = eng::Time::time() - t0;
        if (!planeRising && plane->transform().position().y != planeAtLaunch) planeRising = t;
        if (!startGone && !start) startGone = t;
        if (!created && player().createdobject.Get() != first) created = t;
        if (created && !sunk && std::abs(first->transform().position().y - (-1.0f)) < 1e-4f) sunk = t;
        if (!released && !player().flipped) released = t;
        if (!paid && GameManager::score() > 0) paid = t;
    }
    ASSERT_TRUE(planeRising && startGone && created && sunk && released && paid);
    // Every delay of the chain ends on the frame its time reaches, so each step comes exactly on time,
    // however many delayed calls lead to it.
    auto on = [](double t, double nominal) { return std::abs(t - nominal) < 1e-6; };
    EXPECT_PRED2(on, *planeRising, 0.3 + 1 / 60.0) << "TestMass raises the death plane";
    EXPECT_PRED2(on, *startGone, 1.0) << "DestroyDummy";
    EXPECT_PRED2(on, *created, 1.3) << "CheckFlip at 0.4 s + 0.9 s";
    EXPECT_PRED2(on, *sunk, 1.5) << "the platform reached sinks to -1 over 0.2 s";
    EXPECT_PRED2(on, *released, 1.6) << "RemoveParent";
    EXPECT_PRED2(on, *paid, 2.0) << "CheckRotation";

    // Upright: one point and one coin, shown in the score text; the best score is stored at once.
    EXPECT_EQ(GameManager::score(), 1);
    EXPECT_EQ(Coins(), 4);
    EXPECT_EQ(gm().scoretext->text, "1");
    EXPECT_EQ(eng::StoredSettings::GetInt("BestScore"), 1);
    EXPECT_EQ(gm().bestscoretext->text, "BEST: 0") << "not refreshed during the run";
    EXPECT_EQ(Played("bottle"), 1) << "the landing contact";
    EXPECT_TRUE(Logged("colloded"));

    // The stage after the shift: the new platform rests 1.5 to 3.2 high, -1.7 to 1.7 across, and is the
    // next target; the death plane went back to -5 and will rise to 1 below it.
    eng::SceneObject* next = player().createdobject.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(player().sceneobjs[0].Get(), first);
    EXPECT_EQ(player().sceneobjs[1].Get(), next);
    eng::Vector3 p = next->transform().position();
    EXPECT_GE(p.y, 1.5f);
    EXPECT_LE(p.y, 3.2f);
    EXPECT_GE(p.x, -1.7f);
    EXPECT_LE(p.x, 1.7f);
    EXPECT_NEAR(player().newpos, p.y - 1, 1e-5f);
    EXPECT_NEAR(plane->transform().position().y, -5.0f, 1e-5f);
    EXPECT_FALSE(player().pressed);
}

TEST_F(GameFlipControllerTest, TheFirstJumpOfASceneRaisesTheDeathPlaneToZero) {
    StartGame();
    game::BotSwipe s = GoodSwipe();
    Swipe(s.from, s.to, s.seconds);
    Seconds(0.6);
    EXPECT_EQ(player().newpos, 0.0f);
    EXPECT_NEAR(player().deadobj->transform().position().y, 0.0f, 1e-5f);
}

// A press during a jump is not taken as a new swipe; released after RemoveParent, the release test
// measures from the press point to (0, 0) and relaunches with the previous swipe's values.
TEST_F(GameFlipControllerTest, APressDuringAJumpReleasedAfterTheLandingRelaunchesWithTheOldSwipe) {
    StartGame();
    game::BotSwipe s = GoodSwipe();
    Swipe(s.from, s.to, s.seconds);
    ASSERT_TRUE(player().flipped);
    const float diffx = player().diffx, diffy = player().diffy, endtime = player().endtime;
    Seconds(0.5);
    auto& input = world().Get<eng::InputService>();
    input.QueuePointer(eng::PointerAction::Down, 0.8f, 0.7f);
    Frames(1);
    EXPECT_FALSE(player().pressed);
    EXPECT_NEAR(player().startpos.x, 0.8f, 1e-6f);
    input.QueuePointer(eng::PointerAction::Move, 0.2f, 0.9f);
    Seconds(1.3); // held past RemoveParent at 1.6 s
    ASSERT_FALSE(player().flipped);
    EXPECT_EQ(player().endpos, eng::Vector3{}) << "the hold did not update anything";
    int swipes = Played("swipe");
    input.QueuePointer(eng::PointerAction::Up, 0.2f, 0.9f);
    Frames(1);
    EXPECT_TRUE(player().flipped);
    EXPECT_EQ(Played("swipe"), swipes + 1);
    EXPECT_EQ(player().diffx, diffx);
    EXPECT_EQ(player().diffy, diffy);
    EXPECT_NEAR(Body()->velocity().x, diffx * endtime * 350, 0.05f);
}

TEST_F(GameFlipControllerTest, APressReleasedDuringTheJumpChangesNothing) {
    StartGame();
    game::BotSwipe s = GoodSwipe();
    Swipe(s.from, s.to, s.seconds);
    Seconds(0.3);
    int swipes = Played("swipe");
    Swipe({0.2f, 0.2f}, {0.4f, 0.5f}, 0.1f);
    EXPECT_TRUE(player().flipped);
    EXPECT_FALSE(player().pressed);
    EXPECT_EQ(Played("swipe"), swipes);
}

// The somersault: one full turn about the character's own x axis over 0.75 s, back upright after.
TEST_F(GameFlipControllerTest, TheCharacterTurnsOneSomersaultInFlight) {
    StartGame();
    game::BotSwipe s = GoodSwipe();
    Swipe(s.from, s.to, s.seconds);
    Seconds(0.375);
    EXPECT_GT(eng::Quaternion::Angle(Character().transform().rotation(), eng::Quaternion::Identity()), 150.0f)
        << "half way round it is upside down";
    Seconds(0.45);
    EXPECT_LT(eng::Quaternion::Angle(Character().transform().rotation(), eng::Quaternion::Identity()), 5.0f);
}

} // namespace
} // namespace gametest
