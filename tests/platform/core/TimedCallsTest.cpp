// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;

namespace {
// Tests calls scheduled by method name and coroutine routines, both of which move on as
// World::Frame advances the clock. Timed and Chain expose methods through JJ_METHOD so that they
// can be called by name, and note each call in their own list, some with the frame number it came
// on. The fixture puts one Timed into a fresh world and captures the log, because refused calls
// and failed routines show up there as errors.
class Timed : public Component {
    JJ_COMPONENT(Timed)
public:
    std::vector<std::string> calls;
    JJ_METHOD(void, Ping)() { calls.push_back("Ping@" + std::to_string(world().clock().frameCount())); }
    JJ_METHOD(void, Pong)() { calls.push_back("Pong"); }
    JJ_METHOD(void, Say)(std::string s) { calls.push_back(s); }
    // Changes the set of pending calls from inside a call that is itself being fired: waiting Pong
    // calls go and a new Ping is added.
    JJ_METHOD(void, DropPong)() {
        calls.push_back("DropPong");
        CancelCalls("Pong");
        CallLater("Ping", 0); // made while calls fire: waits for the next frame
    }
};

// Three delayed calls, each scheduling the next: 0.4 s, then 0.9 s, then 0.3 s.
class Chain : public Component {
    JJ_COMPONENT(Chain)
public:
    std::vector<std::string> calls;
    JJ_METHOD(void, First)() {
        Record("First");
        CallLater("Second", 0.9f);
    }
    JJ_METHOD(void, Second)() {
        Record("Second");
        CallLater("Third", 0.3f);
    }
    JJ_METHOD(void, Third)() { Record("Third"); }

private:
    void Record(const char* name) {
        // The inner brackets join "@" and the number into a std::string first; name is a plain
        // char pointer and cannot be added to a literal directly.
        calls.push_back(name + ("@" + std::to_string(world().clock().frameCount())));
    }
};

void RunSeconds(World& w, double seconds) {
    // Adding 0.5 rounds to the nearest frame, as the product may land just below a whole number:
    // 0.3 s gives 18 frames and 0.55 s gives 33.
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i)
        w.Frame();
}

class TimedCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetCapture(true);
        Log::TakeCaptured();
        timed = world.CreateObject("t")->AddComponent<Timed>();
    }
    // Capture is switched by a static call, so it outlives this fixture and would stay on for
    // later tests.
    void TearDown() override { Log::SetCapture(false); }
    World world;
    Timed* timed = nullptr;
};
} // namespace

TEST_F(TimedCallsTest, DelayedCallsRunInDueOrderOnTheScaledClock) {
    timed->CallLater("Pong", 0.5f);
    timed->CallLater("Ping", 0.25f);
    EXPECT_TRUE(timed->IsCallPending("Pong"));
    RunSeconds(world, 0.3);
    // 18 frames are past 0.25 s but short of 0.5 s, so only Ping has come, although it was
    // scheduled second.
    EXPECT_EQ(timed->calls.size(), 1u);
    RunSeconds(world, 0.3);
    ASSERT_EQ(timed->calls.size(), 2u);
    EXPECT_EQ(timed->calls[1], "Pong");
    EXPECT_FALSE(timed->IsCallPending("Pong"));
}

// A delay written as a float means the decimal its author wrote: 0.3f is a hair over 0.3, yet the call
// (and a wait or a delayed destroy of that length) comes on the frame whose game time reaches 0.3, not one
// frame later. Frames are 1/60 s, so each delay below ends exactly on a frame.
TEST_F(TimedCallsTest, FloatDelaysEndOnTheFrameTheirDecimalReaches) {
    const std::vector<float> delays = {0.1f, 0.3f, 0.35f, 0.7f, 0.9f, 1.3f, 2.2f, 12.05f};
    std::vector<Timed*> callers;
    // Sized up front because each routine keeps a reference to its own element; growing the vector
    // later could move the elements and leave those references dangling.
    std::vector<uint64_t> resumedAt(delays.size(), 0);
    std::vector<Ref<SceneObject>> doomed;
    for (size_t i = 0; i < delays.size(); ++i) {
        callers.push_back(world.CreateObject("caller")->AddComponent<Timed>());
        callers.back()->CallLater("Ping", delays[i]);
        // The lambda captures nothing and gets its values as parameters: the lambda object is gone
        // after this statement, while the parameters live on in the coroutine's own frame.
        timed->RunRoutine([](World& w, float d, uint64_t& at) -> Routine {
            co_await WaitSeconds(d);
            at = w.clock().frameCount();
        }(world, delays[i], resumedAt[i]));
        doomed.push_back(world.CreateObject("doomed"));
        world.Destroy(doomed.back().Get(), delays[i]);
    }
    // A chain of delayed calls, as the game's jump timeline is: each link is exact, so the slack does not
    // add up.
    auto* chain = world.CreateObject("chain")->AddComponent<Chain>();
    chain->CallLater("First", 0.4f);
    std::vector<bool> gone(delays.size(), false);
    std::vector<uint64_t> goneAt(delays.size(), 0);
    // 13 s covers the longest delay, 12.05 s, which ends on frame 723.
    for (int f = 0; f < 13 * 60; ++f) {
        world.Frame();
        for (size_t i = 0; i < delays.size(); ++i)
            if (!gone[i] && !doomed[i]) {
                gone[i] = true;
                goneAt[i] = world.clock().frameCount();
            }
    }
    for (size_t i = 0; i < delays.size(); ++i) {
        // Rounded because a float may lie just under its decimal: 0.35f times 60 is slightly less
        // than 21, which a plain cast would cut to 20.
        const uint64_t frame = static_cast<uint64_t>(std::lround(static_cast<double>(delays[i]) * 60));
        EXPECT_EQ(callers[i]->calls, (std::vector<std::string>{"Ping@" + std::to_string(frame)}))
            << delays[i];
        EXPECT_EQ(resumedAt[i], frame) << delays[i];
        EXPECT_EQ(goneAt[i], frame) << delays[i];
    }
    // 0.4 s ends on frame 24, 0.9 s adds 54 frames to make 78, and 0.3 s adds 18 to make 96.
    EXPECT_EQ(chain->calls, (std::vector<std::string>{"First@24", "Second@78", "Third@96"}));
}

TEST_F(TimedCallsTest, TimeScaleZeroStopsDelayedCallsAndScaledWaits) {
    timed->CallLater("Pong", 0.5f);
    bool resumed = false;
    timed->RunRoutine([](bool& flag) -> Routine {
        co_await WaitSeconds(0.5);
        flag = true;
    }(resumed));
    Time::SetTimeScale(0);
    // The frames still run, but at scale 0 they add no game time, so the clock stays at exactly 0.
    RunSeconds(world, 2.0);
    EXPECT_TRUE(timed->calls.empty());
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world.clock().time(), 0.0);
    Time::SetTimeScale(1);
    // The full 0.5 s is still to go after the stop, and these 36 frames cover it.
    RunSeconds(world, 0.6);
    EXPECT_EQ(timed->calls, (std::vector<std::string>{"Pong"}));
    EXPECT_TRUE(resumed);
}

TEST_F(TimedCallsTest, CancelByNameAndCallsToDestroyedObjectsDoNothing) {
    timed->CallLater("Ping", 0.1f);
    timed->CallLater("Pong", 0.1f);
    // Cancelling goes by method name, so the Pong due at the same moment stays.
    timed->CancelCalls("Ping");
    RunSeconds(world, 0.2);
    EXPECT_EQ(timed->calls, (std::vector<std::string>{"Pong"}));

    timed->CallLater("Pong", 0.1f);
    world.Destroy(&timed->sceneObject());
    RunSeconds(world, 0.3); // would crash or log if the call reached the dead object
    EXPECT_TRUE(Log::TakeCaptured().empty());
}

TEST_F(TimedCallsTest, AnUnknownMethodNameIsALoggedErrorNotACrash) {
    timed->CallLater("NoSuchMethod", 0);
    RunSeconds(world, 0.1);
    EXPECT_TRUE(
        Log::Contains("Trying to Invoke method: Timed.NoSuchMethod couldn't be called.", LogLevel::Error));
    std::vector<Arg> args{std::string("hi")};
    EXPECT_TRUE(timed->CallMethod("Say", args));
    EXPECT_EQ(timed->calls.back(), "hi");
    // A number where Say takes a text makes CallMethod return false; it is not converted.
    std::vector<Arg> wrong{1.0};
    EXPECT_FALSE(timed->CallMethod("Say", wrong));
}

// One long frame reaches calls scheduled out of order over several seconds: they fire by due time, calls
// due at the same moment in the order they were made, and a call cancelled by an earlier one does not fire.
TEST_F(TimedCallsTest, CallsDueOnOneFrameFireByDueTimeThenSchedulingOrder) {
    timed->CallLater("Say", 3.0f); // refused (no argument): logged, and the rest still fire
    timed->CallLater("Pong", 2.5f);
    timed->CallLater("DropPong", 0.75f);
    timed->CallLater("Ping", 0.75f);
    timed->CallLater("Pong", 0.5f);
    timed->CallLater("Ping", 9.0f);
    world.Frame(4.0);
    // Pong at 0.5 s fires first. DropPong was made before the Ping that shares its 0.75 s, so it
    // comes next, and it cancels the Pong due at 2.5 s. Say at 3 s is refused and adds nothing.
    EXPECT_EQ(timed->calls, (std::vector<std::string>{"Pong", "DropPong", "Ping@1"}));
    // Left over are the Ping due at 9 s and the one DropPong has just made; the next frame fires
    // the latter.
    EXPECT_EQ(world.PendingCalls(), 2u);
    world.Frame();
    EXPECT_EQ(timed->calls.back(), "Ping@2");
    EXPECT_EQ(world.PendingCalls(), 1u);
}

// The queue keeps calls by slots of 1/64 s; two due 5 ms apart share one, and made out of order they still
// fire by due time.
TEST_F(TimedCallsTest, CallsDueFiveMillisecondsApartInOneSlotFireByDueTime) {
    timed->CallLater("Pong", 0.505f);
    timed->CallLater("Ping", 0.5f);
    world.Frame(1.0);
    EXPECT_EQ(timed->calls, (std::vector<std::string>{"Ping@1", "Pong"}));
}

TEST_F(TimedCallsTest, RepeatingCallsKeepComing) {
    timed->CallRepeating("Pong", 0.1f, 0.1f);
    RunSeconds(world, 0.55);
    // The 33 frames take in the calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s; the sixth would come at
    // 0.6 s.
    EXPECT_EQ(timed->calls.size(), 5u);
}

TEST_F(TimedCallsTest, RoutinesResumeOnLaterFramesAndAwaitEachOther) {
    std::vector<std::string> steps;
    auto inner = [](std::vector<std::string>& s) -> Routine {
        s.push_back("inner begins");
        co_await NextFrame{};
        s.push_back("inner ends");
    };
    timed->RunRoutine([](std::vector<std::string>& s, auto innerFn, World& w) -> Routine {
        s.push_back("outer@" + std::to_string(w.clock().frameCount()));
        co_await innerFn(s);
        s.push_back("after inner@" + std::to_string(w.clock().frameCount()));
        co_await WaitEndOfFrame{};
        s.push_back("end of frame");
        bool flag = false;
        co_await WaitUntil([&flag, &w] { return flag = w.clock().frameCount() >= 5; });
        s.push_back("condition@" + std::to_string(w.clock().frameCount()));
    }(steps, inner, world));
    // RunRoutine runs the body at once, through the awaited inner routine and up to its first
    // wait, so both lines are there before any frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"outer@0", "inner begins"}));
    for (int i = 0; i < 6; ++i)
        world.Frame();
    // The inner routine ends on frame 1 and the outer one goes on in that same frame, so awaiting
    // a routine costs no extra frame. The condition first holds on frame 5 of the six that are
    // run.
    EXPECT_EQ(steps, (std::vector<std::string>{"outer@0", "inner begins", "inner ends", "after inner@1",
                                               "end of frame", "condition@5"}));
}

TEST_F(TimedCallsTest, HidingOrDestroyingTheOwnerStopsItsRoutines) {
    int ticks = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    timed->RunRoutine(counter(ticks));
    world.Frame();
    world.Frame();
    int before = ticks;
    timed->sceneObject().SetShown(false);
    world.Frame();
    world.Frame();
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(world.routines().Running(), 0u);

    timed->sceneObject().SetShown(true);
    timed->RunRoutine(counter(ticks));
    world.Destroy(&timed->sceneObject());
    world.Frame();
    world.Frame();
    EXPECT_EQ(world.routines().Running(), 0u);
}

TEST_F(TimedCallsTest, AnErrorInARoutineEndsItAndIsLogged) {
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("sign-in failed");
    };
    auto outer = [](auto f, bool& after) -> Routine {
        co_await f();
        after = true;
    };
    bool after = false;
    // The inner routine throws after its wait, and the error passes through the co_await into the
    // outer one, so the line that sets after is not reached.
    timed->RunRoutine(outer(failing, after));
    world.Frame();
    world.Frame();
    EXPECT_FALSE(after);
    EXPECT_TRUE(Log::Contains("Unhandled error in a routine: sign-in failed", LogLevel::Error));
}
