// SPDX-License-Identifier: MIT
// When tweens run and end: delays, the time scale, callbacks, stopping and destroyed targets.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

using eng::EaseType;
using eng::Tween;
using eng::Vector3;

namespace {

// Steps a world frame by frame and checks where tweened objects stand and which callbacks have
// run. A frame advances time by a sixtieth of a second at normal scale, so a duration turns
// directly into a number of frames, and many tests stop one frame short of the end and then take
// the last step. The tests start tweens, run frames, then pause, stop, destroy or chain before
// running more. Each test builds its own world, so no tween carries over from one to the next.
void Frames(eng::World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.Frame();
}

float X(eng::SceneObject* go) {
    return go->transform().position().x;
}

// Starts a one-second linear move to x = 10 from its first Update, so the test knows the start frame.
class StartsTweenInUpdate : public eng::Component {
    JJ_COMPONENT(StartsTweenInUpdate)
public:
    uint64_t startedInFrame = 0;
    // Runs every frame but starts the tween once: a recorded frame number other than 0 marks it as
    // done. This relies on the first update not falling in frame 0, which the test asserts.
    void OnFrame() override {
        if (startedInFrame) return;
        startedInFrame = eng::Time::frameCount();
        Tween::MoveTo(&sceneObject(), {.x = 10, .time = 1, .easetype = EaseType::Linear});
    }
};

} // namespace

TEST(TweenTiming, ATweenStartedDuringAFrameFirstAdvancesOnTheNextOne) {
    eng::World world;
    auto* go = world.CreateObject("starter");
    auto* starter = go->AddComponent<StartsTweenInUpdate>();
    Frames(world, 2); // Start runs at frame 1, the first Update too
    ASSERT_NE(starter->startedInFrame, 0u);
    // The tween starts in the first of the two frames and moves in the second, so x is 10/60. Had
    // it also advanced in the frame it started, x would be 20/60.
    EXPECT_NEAR(X(go), 10.0f / 60, 1e-4f) << "one frame of progress, not two";
    // Runs until 59 steps have been taken, where x is about 9.83. The 60th step must then land on
    // exactly 10.
    while (eng::Time::frameCount() < starter->startedInFrame + 59)
        world.Frame();
    EXPECT_LT(X(go), 10);
    world.Frame();
    EXPECT_EQ(X(go), 10);
}

TEST(TweenTiming, DelayCountsOnTheTweensClockAndTheStartIsReadWhenItEnds) {
    eng::World world;
    auto* go = world.CreateObject("createdobject");
    // Half a second of delay and half a second of movement, so 30 frames of each at normal speed.
    Tween::MoveTo(go, {.x = 10, .time = 0.5f, .delay = 0.5, .easetype = EaseType::Linear});
    EXPECT_EQ(Tween::Count(go), 1) << "a waiting tween counts as running";
    Frames(world, 15);
    EXPECT_EQ(X(go), 0);
    go->transform().SetPosition({2, 0, 0}); // moved while the tween waits
    eng::Time::SetTimeScale(0);
    // These 60 frames would use up the delay twice over if it ran on real time. With the scale at
    // 0 they count for nothing, and 15 frames of delay are still to come.
    Frames(world, 60); // a paused game holds the delay too
    eng::Time::SetTimeScale(1);
    Frames(world, 15);
    EXPECT_EQ(X(go), 2) << "nothing moves until the delay is over";
    Frames(world, 15);
    // The move runs from 2 to 10, so halfway is 2 + 8 * 0.5 = 6. If the start had been read when
    // the tween was created, it would be 5.
    EXPECT_NEAR(X(go), 6, 1e-4f) << "halfway from where the object was when the delay ended";
    Frames(world, 15);
    EXPECT_EQ(X(go), 10);
}

TEST(TweenTiming, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    eng::World world;
    auto* scaled = world.CreateObject("scaled");
    auto* unscaled = world.CreateObject("unscaled");
    int scaledDone = 0, unscaledDone = 0;
    Tween::MoveTo(scaled,
                  {.x = 10, .time = 1, .easetype = EaseType::Linear, .oncomplete = [&] { ++scaledDone; }});
    Tween::MoveTo(
        unscaled,
        {.x = 10, .time = 1, .easetype = EaseType::Linear, .ignoretimescale = true, .oncomplete = [&] {
             ++unscaledDone;
         }});
    Frames(world, 30);
    EXPECT_NEAR(X(scaled), 5, 1e-4f);
    EXPECT_NEAR(X(unscaled), 5, 1e-4f);

    eng::Time::SetTimeScale(0);
    const float frozenAt = X(scaled);
    // The unscaled tween needs 30 more frames and gets 90, so it finishes, and its callback must
    // still have run just once.
    Frames(world, 90);
    EXPECT_EQ(X(scaled), frozenAt);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(X(unscaled), 10);
    EXPECT_EQ(unscaledDone, 1);

    eng::Time::SetTimeScale(0.5f); // half speed: the remaining half second takes a second
    // Half a second is left, and each frame now counts for a 120th, so 60 frames are needed. After
    // 59 the object must still be short of 10.
    Frames(world, 59);
    EXPECT_LT(X(scaled), 10);
    Frames(world, 1);
    EXPECT_EQ(X(scaled), 10);
    EXPECT_EQ(scaledDone, 1);
}

TEST(TweenTiming, OnCompleteRunsOnceAfterTheFinalValueAndMayChainTweens) {
    eng::World world;
    auto* go = world.CreateObject("storeobj");
    std::vector<Vector3> seenAtCompletion;
    Tween::ScaleTo(go, {.x = 0, .y = 0, .time = 0.4f, .easetype = EaseType::Spring, .oncomplete = [&] {
                            seenAtCompletion.push_back(go->transform().localScale());
                            // The chained tween starts counting on the next frame.
                            Tween::ScaleTo(go, {.x = 1, .y = 1, .time = 0.5f, .easetype = EaseType::Linear});
                        }});
    // 0.4 seconds is 24 frames, so the callback runs in the last of these.
    Frames(world, 24);
    ASSERT_EQ(seenAtCompletion.size(), 1u);
    // z was not given in the target, so it keeps its scale of 1 while x and y go to 0.
    EXPECT_EQ(seenAtCompletion[0], (Vector3{0, 0, 1})) << "the end value is in place when the callback runs";
    // The one tween counted is the chained one; the finished tween no longer counts.
    EXPECT_EQ(Tween::Count(go), 1);
    // The chained tween needs 30 frames. After 29 the scale is about 0.97, which shows the frame
    // in which it was started gave it no progress.
    Frames(world, 29);
    EXPECT_LT(go->transform().localScale().x, 1);
    Frames(world, 1);
    EXPECT_EQ(go->transform().localScale(), (Vector3{1, 1, 1}));
    Frames(world, 60);
    EXPECT_EQ(seenAtCompletion.size(), 1u);
}

TEST(TweenTiming, ValueToHandsTheEasedValueEveryFrameAndEndsOnTo) {
    eng::World world;
    auto* owner = world.CreateObject("fillSlider");
    std::vector<float> values;
    Tween::ValueTo(owner, 1, 3, [&](float v) { values.push_back(v); },
                   {.time = 0.5f, .easetype = EaseType::Linear});
    Frames(world, 40);
    // The world runs 40 frames but the tween lasts 30, so the callback must fall silent for the
    // last 10.
    ASSERT_EQ(values.size(), 30u);
    // The first call already carries one step of progress, 1 + 2/30; the start value 1 itself is
    // not handed over. Index 14 is the 15th call, halfway from 1 to 3, so 2.
    EXPECT_NEAR(values[0], 1 + 2.0f / 30, 1e-4f);
    EXPECT_NEAR(values[14], 2, 1e-4f);
    EXPECT_EQ(values.back(), 3);
}

TEST(TweenLifetime, CallbacksMayDestroyObjectsStopTweensAndStartManyMore) {
    eng::World world;
    auto* first = world.CreateObject("first");
    auto* doomed = world.CreateObject("doomed");
    auto* stopped = world.CreateObject("stopped");
    std::vector<eng::SceneObject*> extras;
    for (int i = 0; i < 100; ++i)
        extras.push_back(world.CreateObject("extra"));
    int doomedCalls = 0, stoppedCalls = 0, extrasDone = 0;

    // Started before the tweens on doomed and stopped, so its callback runs while those two still
    // await their turn in the same step. The order of these three calls is what the test depends
    // on.
    Tween::MoveTo(first, {.x = 1, .time = 0.5f, .oncomplete = [&] {
                              world.Destroy(doomed);
                              Tween::Stop(stopped);
                              // Enough new tweens to move the running list in memory mid-step.
                              for (auto* e : extras)
                                  Tween::MoveTo(e,
                                                {.y = 1, .time = 0.1f, .oncomplete = [&] { ++extrasDone; }});
                          }});
    // Updates and completion add to the same counter, so a call of either kind after the
    // destruction would be noticed.
    Tween::ValueTo(doomed, 0, 1, [&](float) { ++doomedCalls; },
                   {.time = 1, .oncomplete = [&] { ++doomedCalls; }});
    Tween::MoveTo(stopped, {.x = 1, .time = 1, .oncomplete = [&] { ++stoppedCalls; }});

    // One frame short of the 30 that first needs, so the callback fires in the single frame that
    // follows.
    Frames(world, 29);
    const int callsBefore = doomedCalls;
    world.Frame(); // `first` ends: the doomed and stopped tweens come later in this same step
    EXPECT_EQ(doomedCalls, callsBefore) << "a target being destroyed gets no more calls";
    EXPECT_EQ(Tween::Count(stopped), 0);
    const float stoppedAt = X(stopped);
    // Long enough for the 6 frames of the extra tweens, and for the doomed and stopped tweens to
    // have finished had they still been running.
    Frames(world, 60);
    EXPECT_EQ(doomedCalls, callsBefore);
    EXPECT_EQ(stoppedCalls, 0);
    EXPECT_EQ(X(stopped), stoppedAt) << "a stopped tween leaves its object where it was";
    EXPECT_EQ(extrasDone, 100);
    EXPECT_EQ(X(first), 1);
    EXPECT_EQ(world.Get<eng::TweenService>().RunningCount(), 0u);
}

TEST(TweenLifetime, ADestroyedTargetIsDroppedWithoutCallingAnything) {
    eng::World world;
    auto* go = world.CreateObject("platform");
    auto* child = world.CreateObject("child");
    child->SetParent(go);
    int updates = 0, completions = 0;
    Tween::ValueTo(go, 0, 1, [&](float) { ++updates; }, {.oncomplete = [&] { ++completions; }});
    Tween::MoveTo(child, {.y = -1, .time = 0.2f, .oncomplete = [&] { ++completions; }});
    // Six frames is half of the child's 12, so both tweens are under way when their targets are
    // destroyed.
    Frames(world, 6);
    EXPECT_EQ(updates, 6);
    world.Destroy(go); // the child goes with it
    // Two seconds of frames, ten times the child's duration, so a tween that had survived would
    // have had time to complete.
    Frames(world, 120);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(world.Get<eng::TweenService>().RunningCount(), 0u);
}

TEST(TweenLifetime, StopEndsTheTweensOfOneObjectOrOneTweenWhereTheyStand) {
    eng::World world;
    auto* popUp = world.CreateObject("PopUp");
    auto* other = world.CreateObject("YesBtn");
    int completions = 0;
    auto done = [&] { ++completions; };
    Tween::MoveTo(popUp, {.x = 10, .time = 1, .easetype = EaseType::Linear, .oncomplete = done});
    Tween::ScaleTo(popUp, {.x = 3, .time = 1, .easetype = EaseType::Linear, .oncomplete = done});
    eng::TweenId otherMove = Tween::MoveTo(other, {.x = 10, .time = 1, .oncomplete = done});
    Tween::ScaleTo(other, {.x = 2, .time = 1, .easetype = EaseType::Linear, .oncomplete = done});
    EXPECT_EQ(Tween::Count(popUp), 2);
    Frames(world, 30);

    Tween::Stop(popUp);
    // Stopping by id ends one tween and leaves its neighbour on the same object alone, while
    // stopping by object, as above, ends both of popUp's tweens.
    Tween::Stop(otherMove);
    EXPECT_EQ(Tween::Count(popUp), 0);
    EXPECT_EQ(Tween::Count(other), 1);
    EXPECT_FALSE(Tween::IsRunning(otherMove));
    const Vector3 where = popUp->transform().position();
    const float otherX = X(other);
    Frames(world, 60);
    EXPECT_EQ(popUp->transform().position(), where);
    // Scale x was on its way from 1 to 3 and stopped after 30 of 60 frames, so it stays at 2.
    EXPECT_NEAR(popUp->transform().localScale().x, 2, 1e-4f);
    EXPECT_EQ(X(other), otherX);
    EXPECT_EQ(other->transform().localScale().x, 2) << "the other object's scale tween ran on";
    // Four tweens share this callback and three were stopped, so it runs once.
    EXPECT_EQ(completions, 1);
}

TEST(TweenLifetime, ATweenMayStopItselfFromItsOwnUpdate) {
    eng::World world;
    auto* go = world.CreateObject("counter");
    int updates = 0, completions = 0;
    // Declared ahead of the call because the callback refers to it. That works because the first
    // update comes in a later frame, when the returned id has already been assigned.
    eng::TweenId id;
    id = Tween::ValueTo(
        go, 0, 1,
        [&](float) {
            // 0.05 seconds is 3 frames, so the stop falls in the very step that would otherwise
            // complete the tween. Stopping must win, and oncomplete stays uncalled.
            if (++updates == 3) Tween::Stop(id);
        },
        {.time = 0.05f, .oncomplete = [&] { ++completions; }}); // its third frame is also its last
    Frames(world, 10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0) << "stopped on its last frame, so it never completes";
}

TEST(TweenLifetime, AMissingTargetStartsNothingAndSaysSo) {
    eng::World world;
    // This test has no fixture to manage the log, so it turns capture on itself, empties what is
    // there, and undoes both at the end so that later tests don't inherit it.
    eng::Log::SetCapture(true);
    eng::Log::TakeCaptured();
    int calls = 0;
    eng::TweenId id = Tween::ScaleTo(nullptr, {.x = 1, .oncomplete = [&] { ++calls; }});
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(eng::Log::Contains("Tween.ScaleTo: the target object is missing", eng::LogLevel::Warning));
    // The cast picks the overload that takes an object, since Stop also accepts a tween id.
    // Stopping or counting a null object must simply do nothing and give 0.
    Tween::Stop(static_cast<eng::SceneObject*>(nullptr));
    EXPECT_EQ(Tween::Count(nullptr), 0);
    Frames(world, 70);
    EXPECT_EQ(calls, 0);
    eng::Log::TakeCaptured();
    eng::Log::SetCapture(false);
}
