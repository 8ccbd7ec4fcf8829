// SPDX-License-Identifier: MIT
// What each kind of tween does to its object: move, rotate, scale, punch, fade.
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "support/VectorAssert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using eng::EaseType;
using eng::Quaternion;
using eng::Tween;
using eng::Vector3;
using testsupport::ExpectNear;

namespace {

// Starts tweens on objects in a World, steps the world by whole frames, and checks the transform
// or color part way and at the end. Frames are 1/60 s unless a test passes its own step, so the
// number of frames fixes the time at which each check is made. Values on the way are mostly
// compared with a tolerance or a bound, while many end values are compared exactly, because a
// finished tween has to land on its target. The small Graphic here gives the fade test something
// with an alpha.
class TestImage : public eng::Graphic {
    JJ_COMPONENT(TestImage)
};

// At the default step a tween of 0.2 s ends on frame 12; a test passes dt when its duration should
// divide into a round number of frames.
void RunFrames(eng::World& world, int n, double dt = eng::Clock::kFixedStep) {
    for (int i = 0; i < n; ++i)
        world.Frame(dt);
}

} // namespace

TEST(TweenMove, ReachesItsTargetExactlyAtItsTimeWhateverTheCurve) {
    for (EaseType ease :
         {EaseType::Linear, EaseType::EaseOutExpo, EaseType::Spring, EaseType::EaseInOutBack}) {
        SCOPED_TRACE(eng::EaseName(ease));
        eng::World world;
        auto* go = world.CreateObject("mover");
        go->transform().SetPosition({1, 2, 3});
        int completions = 0;
        // Only x is given, so y and z have to keep 2 and 3. The callback counts its calls, which
        // shows a missing completion as well as a repeated one.
        Tween::MoveTo(go, {.x = 5.3f, .time = 1, .easetype = ease, .oncomplete = [&] { ++completions; }});
        RunFrames(world, 59);
        // After 59/60 s even the curves that swing past their target must not be exactly on it
        // yet.
        EXPECT_NE(go->transform().position().x, 5.3f) << "not there before its time";
        EXPECT_EQ(completions, 0);
        RunFrames(world, 1);
        EXPECT_EQ(go->transform().position(), (Vector3{5.3f, 2, 3}))
            << "exactly there after 60 frames of 1/60 s";
        EXPECT_EQ(completions, 1);
        // A finished tween takes itself off the object, so no later frame can move it.
        EXPECT_EQ(Tween::Count(go), 0);
    }
}

TEST(TweenMove, LeavesAxesItWasNotGivenToWhateverElseMovesThem) {
    eng::World world;
    auto* go = world.CreateObject("deadobj");
    go->transform().SetPosition({0.5f, 3, -2});
    Tween::MoveTo(go, {.y = -5, .time = 0.2f, .easetype = EaseType::Linear});
    RunFrames(world, 6);
    EXPECT_NEAR(go->transform().position().y, -1, 1e-4f); // halfway from 3 to -5
    // Something else slides the object sideways while it sinks.
    go->transform().SetPosition({1.5f, go->transform().position().y, 4});
    RunFrames(world, 6);
    // Writing the whole position each frame would bring back the starting x of 0.5 and z of -2;
    // the values set from outside have to stay.
    EXPECT_EQ(go->transform().position(), (Vector3{1.5f, -5, 4}));
}

TEST(TweenMove, WorldAndLocalTargetsUnderAMovingParent) {
    eng::World world;
    auto* parent = world.CreateObject("holder");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* inWorld = world.CreateObject("world");
    auto* inLocal = world.CreateObject("local");
    for (auto* child : {inWorld, inLocal}) {
        child->SetParent(parent, false);
        child->transform().SetLocalPosition({1, 1, 0});
    }
    // The parent's scale applies before its position: x is 10 + 2 * 1 = 12 and y is 0 + 2 * 1 = 2.
    ExpectNear(inWorld->transform().position(), {12, 2, 0});

    Tween::MoveTo(inWorld, {.x = 20, .time = 1, .easetype = EaseType::Linear});
    Tween::MoveTo(inLocal, {.x = 3, .time = 1, .easetype = EaseType::Linear, .islocal = true});
    RunFrames(world, 30);
    parent->transform().SetPosition({0, 0, 0}); // the parent jumps halfway through
    RunFrames(world, 30);

    ExpectNear(inWorld->transform().position(), {20, 2, 0}); // a world target holds in the world
    // With the parent at the origin and a scale of 2, world x 20 is local x 10. The target
    // therefore has to be converted with the parent's current transform, not the one from the
    // start of the tween.
    ExpectNear(inWorld->transform().localPosition(), {10, 1, 0});
    ExpectNear(inLocal->transform().localPosition(), {3, 1, 0}); // a local one rides with the parent
    ExpectNear(inLocal->transform().position(), {6, 2, 0});
}

TEST(TweenMove, MoveFromPutsTheObjectAtTheStartAtOnceAndSlidesItBack) {
    eng::World world;
    auto* page = world.CreateObject("page");
    page->transform().SetPosition({0, 5, 0});
    auto* popUp = world.CreateObject("PopUp");
    popUp->SetParent(page, false);
    popUp->transform().SetLocalPosition({0, 0, 0});

    // The given value is the start, and the place the object holds now, local y 0, becomes the
    // target.
    Tween::MoveFrom(popUp, {.y = 1000, .time = 0.4f, .easetype = EaseType::Spring, .islocal = true});
    EXPECT_EQ(popUp->transform().localPosition(), (Vector3{0, 1000, 0})) << "moved before any frame";
    RunFrames(world, 12);
    EXPECT_LT(popUp->transform().localPosition().y, 1000);
    RunFrames(world, 12);
    // 24 frames are 0.4 s, and the object is back exactly where it was before the call.
    EXPECT_EQ(popUp->transform().localPosition(), (Vector3{0, 0, 0}));
}

TEST(TweenMove, MoveByGoesAlongTheObjectsOwnAxesOrTheWorlds) {
    eng::World world;
    auto* own = world.CreateObject("own");
    auto* global = world.CreateObject("global");
    for (auto* go : {own, global}) {
        go->transform().SetPosition({1, 1, 1});
        go->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // own x axis points along world -z
    }
    Tween::MoveBy(own, {.x = 2, .time = 0.5f});
    Tween::MoveBy(global, {.x = 2, .time = 0.5f, .space = eng::Space::World});
    RunFrames(world, 30);
    // No space was given, so the 2 units go along the object's own x axis, which is world -z here:
    // z goes from 1 to 1 - 2 = -1.
    ExpectNear(own->transform().position(), {1, 1, -1});
    ExpectNear(global->transform().position(), {3, 1, 1});
}

TEST(TweenRotate, RotateByAFullTurnSpinsAboutTheOwnXAxisAndEndsWhereItStarted) {
    eng::World world;
    auto* player = world.CreateObject("player");
    const Quaternion start = Quaternion::Euler(0, 30, 40);
    player->transform().SetRotation(start);
    // The object's x axis in world terms, kept from before the spin, so the check at half time can
    // show that it did not tilt.
    const Vector3 ownX = start * Vector3{1, 0, 0};

    // A full turn ends at the orientation it began with, so blending between the start and end
    // rotations would not move at all. The angle itself has to run from 0 to 360, which the checks
    // on the way confirm.
    Tween::RotateBy(player, {.x = 360, .time = 0.75f, .easetype = EaseType::Linear});
    const double dt = 0.75 / 40; // 40 frames for the whole turn
    RunFrames(world, 10, dt);
    Quaternion quarter = player->transform().rotation();
    // Multiplying on the right turns about the object's own axis; on the left it would turn about
    // the world's x axis.
    EXPECT_NEAR(Quaternion::Angle(quarter, start * Quaternion::AngleAxis(90, {1, 0, 0})), 0, 0.05f)
        << "a quarter turn about its own x axis after a quarter of the time";
    RunFrames(world, 10, dt);
    EXPECT_NEAR(Quaternion::Angle(player->transform().rotation(), start), 180, 0.05f)
        << "half a turn at half time";
    ExpectNear(player->transform().rotation() * Vector3{1, 0, 0}, ownX); // the spin axis itself stays put
    // This makes 39 of 40 frames. One frame is 360 / 40 = 9 degrees, so the remaining angle is
    // above the 5 checked next.
    RunFrames(world, 19, dt);
    EXPECT_GT(Quaternion::Angle(player->transform().rotation(), start), 5)
        << "still turning a frame before the end";
    RunFrames(world, 1, dt);
    EXPECT_NEAR(Quaternion::Angle(player->transform().rotation(), start), 0, 0.05f);
    ExpectNear(player->transform().eulerAngles(), {0, 30, 40}, 0.05f);
    EXPECT_EQ(Tween::Count(player), 0);
}

TEST(TweenRotate, RotateToTakesTheShortWayAndLandsOnTheGivenAngles) {
    eng::World world;
    auto* go = world.CreateObject("dial");
    go->transform().SetRotation(Quaternion::Euler(20, 0, 0));
    Tween::RotateTo(go, {.y = 270, .time = 1, .easetype = EaseType::Linear});
    RunFrames(world, 30);
    // The way from 0 to 270 is taken as -90, so half the time gives 45 degrees. The long way would
    // give 135.
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(20, 0, 0)), 45, 0.05f)
        << "270 is a quarter turn back, not three quarters forward";
    RunFrames(world, 30);
    // Only y was given, so the tilt of 20 about x has to be there at the end too.
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(20, 270, 0)), 0, 0.01f);
}

TEST(TweenScale, ScaleToAndScaleFromTouchOnlyTheGivenAxes) {
    eng::World world;
    auto* card = world.CreateObject("card");
    card->transform().SetLocalScale({0.8f, 0.8f, 0.5f});
    Tween::ScaleTo(card, {.x = 1, .y = 1, .time = 0.5f, .easetype = EaseType::Linear});
    auto* button = world.CreateObject("CloseBtn");
    button->transform().SetLocalScale({1, 1, 1});
    // The scale the button has now is the target, so it must be read before x and y are set to 0.
    // The z axis is not given and stays 1.
    Tween::ScaleFrom(button, {.x = 0, .y = 0, .time = 0.4f, .delay = 2.5f, .easetype = EaseType::Spring});
    EXPECT_EQ(button->transform().localScale(), (Vector3{0, 0, 1})) << "shrunk at once, before its delay";

    RunFrames(world, 15);
    // 15 frames are 0.25 s, half of 0.5 s, so x and y are halfway from 0.8 to 1.
    ExpectNear(card->transform().localScale(), {0.9f, 0.9f, 0.5f});
    RunFrames(world, 15);
    EXPECT_EQ(card->transform().localScale(), (Vector3{1, 1, 0.5f}));
    // 15 + 15 + 120 frames make 150, which is the 2.5 s of the delay.
    RunFrames(world, 120); // 2.5 s: the delay is over
    EXPECT_EQ(button->transform().localScale(), (Vector3{0, 0, 1})) << "held at the start during the delay";
    // The tween's 0.4 s start counting after the delay, so these 12 frames are its first half.
    RunFrames(world, 12);
    EXPECT_GT(button->transform().localScale().x, 0.5f);
    RunFrames(world, 12);
    EXPECT_EQ(button->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST(TweenScale, PunchShakesTheScaleAndReturnsExactlyToIt) {
    eng::World world;
    auto* button = world.CreateObject("retry");
    // The three parts differ, so returning to a scale of 1 or mixing up the axes would show.
    const Vector3 rest{2, 3, 4};
    button->transform().SetLocalScale(rest);
    Tween::PunchScale(button, {.x = 0.1, .y = 0.1}); // the default time is 1 s
    // Follows the largest swing above rest on x and the largest below it on y; together they show
    // that the scale goes both ways and does not just swell and settle.
    float high = 0, low = 0;
    for (int i = 0; i < 59; ++i) {
        world.Frame();
        Vector3 s = button->transform().localScale();
        high = std::max(high, s.x - rest.x);
        low = std::min(low, s.y - rest.y);
        ASSERT_EQ(s.z, rest.z) << "z was not punched";
    }
    EXPECT_GT(high, 0.07f);
    EXPECT_LT(low, -0.02f);
    EXPECT_EQ(Tween::Count(button), 1);
    // Frame 60 ends the default second, and the scale must be exactly the resting one, without a
    // remainder of the shaking.
    world.Frame();
    EXPECT_EQ(button->transform().localScale(), rest);
    EXPECT_EQ(Tween::Count(button), 0);
}

TEST(TweenScale, RepeatedPunchesLeaveTheObjectAtItsRestScale) {
    eng::World world;
    auto* button = world.CreateObject("video");
    button->transform().SetLocalScale({1, 1, 1});
    Tween::PunchScale(button, {.x = 0.1, .y = 0.1});
    RunFrames(world, 5); // pressed again while swollen
    ASSERT_GT(button->transform().localScale().x, 1.05f);
    // The object is above its resting scale at this moment. Taking the current scale as the rest
    // would make it settle larger after each press.
    Tween::PunchScale(button, {.x = 0.1, .y = 0.1});
    RunFrames(world, 20);
    Tween::PunchScale(button, {.x = 0.1, .y = 0.1});
    // One frame more than the 60 that the last punch needs, so the end does not hang on a rounding
    // of the time.
    RunFrames(world, 61);
    EXPECT_EQ(Tween::Count(button), 0);
    EXPECT_EQ(button->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST(TweenFade, FadesEveryGraphicOnTheObjectAndBelowIt) {
    eng::World world;
    auto* panel = world.CreateObject("MenuAdImg");
    auto* image = panel->AddComponent<TestImage>();
    image->color = {0.2f, 0.4f, 0.6f, 0};
    auto* holder = world.CreateObject("holder"); // no graphic of its own
    holder->SetParent(panel);
    auto* label = world.CreateObject("label");
    label->SetParent(holder);
    auto* text = label->AddComponent<TestImage>();
    text->SetAlpha(0.5f);
    auto* hidden = world.CreateObject("hidden");
    hidden->SetParent(panel);
    auto* hiddenImage = hidden->AddComponent<TestImage>();
    hiddenImage->SetAlpha(0.2f);
    // An object that is not shown still has to fade, or it would appear with its old alpha when
    // shown later.
    hidden->SetShown(false);
    // This graphic is not below the panel and has to keep its alpha of 0 throughout.
    auto* outside = world.CreateObject("outside")->AddComponent<TestImage>();
    outside->SetAlpha(0);

    Tween::FadeTo(panel, 1, {.time = 1, .easetype = EaseType::Linear});
    RunFrames(world, 30);
    EXPECT_NEAR(image->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(text->alpha(), 0.75f, 1e-4f) << "each graphic fades from its own alpha";
    // Halfway from its own 0.2 to 1 is 0.6; one alpha shared by the whole panel would give 0.5
    // here.
    EXPECT_NEAR(hiddenImage->alpha(), 0.6f, 1e-4f);
    RunFrames(world, 30);
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_EQ(text->alpha(), 1.0f);
    EXPECT_EQ(hiddenImage->alpha(), 1.0f);
    EXPECT_EQ(outside->alpha(), 0.0f);
    EXPECT_EQ(image->color.r, 0.2f) << "only the alpha changes";
    EXPECT_EQ(image->color.b, 0.6f);
}
