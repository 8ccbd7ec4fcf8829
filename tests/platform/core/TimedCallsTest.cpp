// SPDX-License-Identifier: MIT
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;

namespace {
class Timed : public Component {
    JJ_COMPONENT(Timed)
public:
    std::vector<std::string> calls;
    JJ_METHOD(void, Ping)() { calls.push_back("Ping@" + std::to_string(world().clock().frameCount())); }
    JJ_METHOD(void, Pong)() { calls.push_back("Pong"); }
    JJ_METHOD(void, Say)(std::string s) { calls.push_back(s); }
};

void RunSeconds(World& w, double seconds) {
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
    EXPECT_EQ(timed->calls.size(), 1u);
    RunSeconds(world, 0.3);
    ASSERT_EQ(timed->calls.size(), 2u);
    EXPECT_EQ(timed->calls[1], "Pong");
    EXPECT_FALSE(timed->IsCallPending("Pong"));
}

TEST_F(TimedCallsTest, TimeScaleZeroStopsDelayedCallsAndScaledWaits) {
    timed->CallLater("Pong", 0.5f);
    bool resumed = false;
    timed->RunRoutine([](bool& flag) -> Routine {
        co_await WaitSeconds(0.5);
        flag = true;
    }(resumed));
    Time::SetTimeScale(0);
    RunSeconds(world, 2.0);
    EXPECT_TRUE(timed->calls.empty());
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world.clock().time(), 0.0);
    Time::SetTimeScale(1);
    RunSeconds(world, 0.6);
    EXPECT_EQ(timed->calls, (std::vector<std::string>{"Pong"}));
    EXPECT_TRUE(resumed);
}

TEST_F(TimedCallsTest, UnscaledWaitsRunWhilePaused) {
    bool resumed = false;
    timed->RunRoutine([](bool& flag) -> Routine {
        co_await WaitUnscaledSeconds(0.2);
        flag = true;
    }(resumed));
    Time::SetTimeScale(0);
    RunSeconds(world, 0.3);
    EXPECT_TRUE(resumed);
}

TEST_F(TimedCallsTest, CancelByNameAndCallsToDestroyedObjectsDoNothing) {
    timed->CallLater("Ping", 0.1f);
    timed->CallLater("Pong", 0.1f);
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
    std::vector<Arg> wrong{1.0};
    EXPECT_FALSE(timed->CallMethod("Say", wrong));
}

TEST_F(TimedCallsTest, RepeatingCallsKeepComing) {
    timed->CallRepeating("Pong", 0.1f, 0.1f);
    RunSeconds(world, 0.55);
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
    EXPECT_EQ(steps, (std::vector<std::string>{"outer@0", "inner begins"}));
    for (int i = 0; i < 6; ++i)
        world.Frame();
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
    timed->sceneObject().SetActive(false);
    world.Frame();
    world.Frame();
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(world.routines().Running(), 0u);

    timed->sceneObject().SetActive(true);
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
    timed->RunRoutine(outer(failing, after));
    world.Frame();
    world.Frame();
    EXPECT_FALSE(after);
    EXPECT_TRUE(Log::Contains("Unhandled error in a routine: sign-in failed", LogLevel::Error));
}
