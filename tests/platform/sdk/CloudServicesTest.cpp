// SPDX-License-Identifier: MIT
// The cloud services stand-in against the real publisher server on loopback: initialisation, anonymous
// sign-in, the remote configuration fetch and its notification.
#include "platform/sdk/CloudServices.h"
#include "platform/core/Log.h"
#include "support/CapturedLog.h"
#include "tests/platform/sdk/CloudServer.h"

#include <gtest/gtest.h>

namespace {

using sdktest::PumpUntil;

// Every test gets a World of its own and works on the cloud services inside it, so sign-in state,
// scripts and fetched settings do not carry over from one test to the next.
class CloudTest : public ::testing::Test {
protected:
    // Waits for a task; true when it finished (successfully or not).
    bool Wait(const eng::CloudTask& task) {
        // The result only says that the task ended within the ten seconds of PumpUntil. Callers
        // assert it first and then look at IsFaulted, because a timed-out task has no outcome to
        // check yet.
        return PumpUntil(world, [&] { return task.IsDone(); });
    }

    // Declared before the World, so it is constructed first and destroyed last, and is in place
    // for the whole life of the World.
    testsupport::CapturedLog log_;
    eng::World world;
    // Refers to an object reached through the World, so it must stay declared after it: members
    // are initialised in declaration order.
    eng::CloudServices& cloud = world.Get<eng::CloudServices>();
};

TEST_F(CloudTest, SignsInAnonymouslyAndFetchesThisPackagesConfigurationWithItsToken) {
    sdktest::CloudServer server;
    ASSERT_TRUE(server.started());
    // The two packages get opposite values for BannerAd. A fetch that returned the other package's
    // settings would read true where this test expects false.
    server.Serve("com.test.jar", {{"BannerAd", false}, {"MrecAd", true}});
    server.Serve("com.other.app", {{"BannerAd", true}});
    // The added slash makes the test also cover a configured address that ends in one.
    cloud.Configure(server.BaseUrl() + "/", "com.test.jar");

    // Nothing has been initialised or signed in yet. The call still returns a task, and the
    // refusal arrives as a fault on that task.
    auto early = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(early));
    EXPECT_TRUE(early.IsFaulted()) << "a fetch needs a signed-in player";

    auto init = cloud.InitializeAsync();
    // No frame has run since the call, so the state must change inside InitializeAsync itself.
    EXPECT_EQ(cloud.State(), eng::ServicesInitializationState::Initializing);
    ASSERT_TRUE(Wait(init));
    EXPECT_FALSE(init.IsFaulted()) << init.error();
    EXPECT_EQ(cloud.State(), eng::ServicesInitializationState::Initialized);

    auto signIn = cloud.SignInAnonymouslyAsync();
    // Started before any frame runs, while the first sign-in is still in flight. Only the first
    // task is waited for below, yet this one must be done at the same moment.
    auto shared = cloud.SignInAnonymouslyAsync();
    ASSERT_TRUE(Wait(signIn));
    EXPECT_FALSE(signIn.IsFaulted()) << signIn.error();
    EXPECT_TRUE(shared.IsDone()) << "a second sign-in in flight shares the first";
    EXPECT_TRUE(cloud.IsSignedIn());
    EXPECT_FALSE(cloud.PlayerId().empty());

    int notified = 0;
    // Starts as true, so the later check for false passes only if the listener ran and saw an
    // unfinished task.
    bool doneWhenNotified = true;
    // Declared ahead of the listener, which captures it by reference and reads it while the fetch
    // is running. It has to be assigned before the listener is called.
    eng::CloudTask fetch;
    auto sub = cloud.OnFetchCompleted([&](const eng::ConfigResponse& r) {
        ++notified;
        doneWhenNotified = fetch.IsDone();
        EXPECT_EQ(r.origin, "Remote");
        EXPECT_EQ(r.settings["BannerAd"], false);
    });
    fetch = cloud.FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object());
    ASSERT_TRUE(Wait(fetch));
    EXPECT_FALSE(fetch.IsFaulted()) << fetch.error();
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(doneWhenNotified) << "listeners run before the fetch task finishes";

    const eng::RuntimeConfig& config = cloud.appConfig();
    EXPECT_TRUE(config.HasKey("BannerAd"));
    // The fallback is the opposite of the expected value here and in the next check, so a missing
    // key cannot pass for a served one.
    EXPECT_FALSE(config.GetBool("BannerAd", true));
    EXPECT_TRUE(config.GetBool("MrecAd", false));
    EXPECT_FALSE(config.HasKey("InterstitialAd"));

    // Ends the subscription. The second fetch succeeds too, so a count that stays at 1 comes from
    // the unsubscribing and not from a failure.
    sub.Reset();
    auto again = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(again));
    EXPECT_FALSE(again.IsFaulted()) << again.error();
    EXPECT_EQ(notified, 1) << "an unsubscribed listener hears nothing";
    for (const auto& line : eng::Log::Captured())
        EXPECT_EQ(line.text.find("Bearer"), std::string::npos) << "no access token in the log: " << line.text;
}

// Each row breaks one step of the sequence, which then runs in order up to the first fault. The
// row names the step where that must happen and a part of its error text.
TEST_F(CloudTest, EachFailingStepEndsWithAnErrorAndNotifiesNobody) {
    sdktest::CloudServer server;
    ASSERT_TRUE(server.started());
    struct Case {
        const char* name;
        std::function<void(eng::CloudServices&)> prepare;
        const char* failingStep; // "init", "signin" or "fetch"
        const char* errorPart;
    } cases[] = {
        {"init made to fail", [](eng::CloudServices& c) { c.script.failStep = eng::CloudStep::Init; }, "init",
         "initialisation failed"},
        {"nothing listens at the address",
         [](eng::CloudServices& c) { c.Configure(sdktest::ClosedAddress(), "p"); }, "signin",
         "Anonymous sign-in failed"},
        {"fetch made to fail", [](eng::CloudServices& c) { c.script.failStep = eng::CloudStep::Fetch; },
         "fetch", "fetch failed"},
        {"sign-in made to fail", [](eng::CloudServices& c) { c.script.failStep = eng::CloudStep::SignIn; },
         "signin", "sign-in failed"},
    };
    for (const auto& c : cases) {
        eng::World w; // a fresh launch
        auto& cl = w.Get<eng::CloudServices>();
        // The server's address is set first so that a row can replace it. The row with the closed
        // address calls Configure again in its prepare function.
        cl.Configure(server.BaseUrl(), "com.test.jar");
        c.prepare(cl);
        int notified = 0;
        auto sub = cl.OnFetchCompleted([&](const eng::ConfigResponse&) { ++notified; });
        // Stays empty when no step fails, which then differs from the expected step and fails the
        // row.
        std::string failedAt, error;
        for (const char* step : {"init", "signin", "fetch"}) {
            // A step starts only after the one before it has ended without a fault. With the
            // closed address, initialisation succeeds and the sign-in is the first to fail, so
            // failedAt becomes "signin".
            eng::CloudTask t = std::string(step) == "init"     ? cl.InitializeAsync()
                               : std::string(step) == "signin" ? cl.SignInAnonymouslyAsync()
                                                               : cl.FetchConfigsAsync({}, {});
            ASSERT_TRUE(PumpUntil(w, [&] { return t.IsDone(); })) << c.name << " " << step;
            if (t.IsFaulted()) {
                failedAt = step;
                error = t.error();
                break;
            }
        }
        EXPECT_EQ(failedAt, c.failingStep) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        // This matters most for the row whose fetch fails: the listener was subscribed before it
        // and must still hear nothing.
        EXPECT_EQ(notified, 0) << c.name;
    }
}

TEST_F(CloudTest, AScriptedConfigurationIsServedWithoutAnyServer) {
    // Any request sent to this address would be refused, so a successful sign-in and fetch show
    // that the script answered them.
    cloud.Configure(sdktest::ClosedAddress(), "com.test.jar");
    cloud.script.servedConfig = nlohmann::json{{"RewardedAd", false}, {"Label", "text"}};
    ASSERT_TRUE(Wait(cloud.InitializeAsync()));
    auto signIn = cloud.SignInAnonymouslyAsync();
    ASSERT_TRUE(Wait(signIn));
    EXPECT_FALSE(signIn.IsFaulted()) << signIn.error();
    std::string origin;
    auto sub = cloud.OnFetchCompleted([&](const eng::ConfigResponse& r) { origin = r.origin; });
    auto fetch = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(fetch));
    EXPECT_EQ(origin, "Scripted");
    EXPECT_FALSE(cloud.appConfig().GetBool("RewardedAd", true));
    EXPECT_TRUE(cloud.appConfig().HasKey("Label"));
    // Label holds "text", so GetBool gives back whatever fallback it receives: true here and false
    // in the check after it.
    EXPECT_TRUE(cloud.appConfig().GetBool("Label", true))
        << "a key that is not a boolean reads as the fallback";
    EXPECT_FALSE(cloud.appConfig().GetBool("Label", false));
}

// Both parameters are references, which a coroutine does not copy. The caller must keep the
// services and the vector alive until the routine has ended.
eng::Routine SignInAndFetch(eng::CloudServices& cloud, std::vector<std::string>& steps) {
    co_await cloud.InitializeAsync();
    steps.push_back("initialised");
    // Awaiting a faulted task ends the routine at this point, so the push_back after it is not
    // reached.
    co_await cloud.SignInAnonymouslyAsync();
    steps.push_back("signed in");
    co_await cloud.FetchConfigsAsync({}, {});
    steps.push_back("fetched");
}

TEST_F(CloudTest, ARoutineAwaitingAFailedStepEndsThereWithAnUnhandledErrorLine) {
    cloud.Configure(sdktest::ClosedAddress(), "com.test.jar");
    std::vector<std::string> steps;
    world.routines().Start(SignInAndFetch(cloud, steps), nullptr);
    // The count drops to zero whether the routine finishes or stops on an error. The recorded
    // steps tell the two apart.
    ASSERT_TRUE(PumpUntil(world, [&] { return world.routines().Running() == 0; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"initialised"}));
    EXPECT_TRUE(
        eng::Log::Contains("Unhandled error in a routine: Anonymous sign-in failed", eng::LogLevel::Error));
    // Shows that the routine did not go on to the fetch after its sign-in failed.
    EXPECT_EQ(cloud.fetchRequests, 0);
}

} // namespace
