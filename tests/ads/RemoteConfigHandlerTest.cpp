// SPDX-License-Identifier: MIT
// The remote ad switches against the publisher server's cloud endpoints on loopback.
#include "tests/ads/AdsFixture.h"
#include "tests/platform/sdk/CloudServer.h"

namespace {

using adstest::AdsTest;

// Runs the switch component through sign-in, fetch and applying the values, with a local server
// answering the requests. A test usually serves some values, creates the component and pumps the
// world until isInitialized turns true. When a step is made to fail that flag stays false, so
// those tests wait for the routines to finish instead. The cloud's settings belong to one launch,
// so a test that calls Launch must call UseServer again before creating the switches.
class RemoteSwitches : public AdsTest {
public:
    // The base set-up comes first because UseServer works on the cloud it provides. If the server
    // did not start, the fatal assertion also keeps the test body from running.
    void SetUp() override {
        AdsTest::SetUp();
        ASSERT_TRUE(server.started());
        UseServer();
    }
    // The cloud of the current launch talks to the server (no scripted configuration).
    void UseServer() {
        cloud().script.servedConfig.reset();
        // The tests pass this same name to server.Serve; a different one there would not match
        // what this cloud asks for.
        cloud().Configure(server.BaseUrl(), "com.joltjar.dare");
    }
    bool Pump(const std::function<bool()>& done) { return sdktest::PumpUntil(world(), done); }
    // Waits for every routine in the world, not just one component's, so it also covers two
    // components starting side by side.
    bool StartUpEnded() {
        return Pump([&] { return world().routines().Running() == 0; });
    }

    sdktest::CloudServer server;
};

TEST_F(RemoteSwitches, OnlyTheKeysInTheConfigurationChangeTheirSwitchesAndTheFacadeGatesWithThem) {
    // RewardedAd starts false and has no served key, while BannerAd starts true and is served
    // false. Together they show that a missing key neither resets a switch to true nor turns it
    // off.
    Configure({{"switchRewardedAd", false}});
    server.Serve("com.joltjar.dare", {{"BannerAd", false}});
    CreateStack();
    EXPECT_TRUE(switches->BannerAd) << "the author's value until the fetch";
    ASSERT_TRUE(Pump([&] { return switches->isInitialized; }));
    EXPECT_FALSE(switches->BannerAd);
    EXPECT_FALSE(switches->RewardedAd) << "no key: the author's value stays";
    EXPECT_TRUE(switches->InterstitialAd && switches->RewardedInterstitialAd && switches->AppOpenAd &&
                switches->MRECAd);
    EXPECT_FALSE(switches->CanShowBannerAd());
    EXPECT_TRUE(switches->CanShowMRECAd());

    // Only lines logged after the mark are compared. ShowBanner must add none, since its switch is
    // off, so the single line left comes from ShowMREC.
    size_t mark = Mark();
    facade->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
    facade->ShowMREC(eng::AdPosition::Center);
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Requesting MREC ad."}));
}

TEST_F(RemoteSwitches, TheMediumRectangleKeyIsSpelledMrecAd) {
    // The key's spelling differs from the field's. Serving "MRECAd" as false is ignored and the
    // switch stays true; serving "MrecAd" as false turns it off.
    struct Case {
        const char* key;
        bool mrecAfter;
    } cases[] = {{"MRECAd", true}, {"MrecAd", false}};
    for (const auto& c : cases) {
        // A fresh launch gives each key a switch still at its starting value, and avoids a second
        // component in the same world, which would destroy its own object.
        Launch();
        UseServer();
        server.Serve("com.joltjar.dare", {{c.key, false}});
        switches = ads::CreateSwitches(world(), config());
        ASSERT_TRUE(Pump([&] { return switches->isInitialized; })) << c.key;
        EXPECT_EQ(switches->MRECAd, c.mrecAfter) << c.key;
    }
}

TEST_F(RemoteSwitches, InTestModeNothingFetchedIsAppliedYetTheSwitchesCountAsInitialised) {
    Configure({{"switchIsTestMode", true}});
    server.Serve("com.joltjar.dare", {{"BannerAd", false},
                                      {"InterstitialAd", false},
                                      {"RewardedAd", false},
                                      {"RewardedInterstitialAd", false},
                                      {"AppOpenAd", false},
                                      {"MrecAd", false}});
    switches = ads::CreateSwitches(world(), config());
    ASSERT_TRUE(Pump([&] { return switches->isInitialized; }));
    // The fetch did take place, so the switches below kept their values because the result was
    // ignored, not because it was never requested.
    EXPECT_EQ(cloud().fetchRequests, 1);
    EXPECT_TRUE(switches->BannerAd && switches->InterstitialAd && switches->RewardedAd &&
                switches->RewardedInterstitialAd && switches->AppOpenAd && switches->MRECAd);
}

TEST_F(RemoteSwitches, AFailingStepEndsTheStartUpAndTheAuthorsValuesStayUntilTheAppEnds) {
    // The fetches column shows how far the start-up got: 0 when initialisation or sign-in stops it
    // earlier, 1 when the fetch itself fails, since the request is still counted.
    struct Case {
        const char* name;
        std::function<void(RemoteSwitches&)> breakIt;
        int fetches;
        const char* error;
    } cases[] = {
        {"initialisation", [](RemoteSwitches& t) { t.cloud().script.failStep = eng::CloudStep::Init; }, 0,
         "initialisation failed"},
        {"sign-in (no server)", [](RemoteSwitches& t) { t.cloud().Configure(sdktest::ClosedAddress(), "p"); },
         0, "Anonymous sign-in failed"},
        {"fetch", [](RemoteSwitches& t) { t.cloud().script.failStep = eng::CloudStep::Fetch; }, 1,
         "fetch failed"},
    };
    server.Serve("com.joltjar.dare", {{"BannerAd", false}});
    for (const auto& c : cases) {
        Launch();
        UseServer();
        // Must follow UseServer, because the sign-in case replaces the address that UseServer has
        // just set.
        c.breakIt(*this);
        size_t mark = Mark();
        switches = ads::CreateSwitches(world(), config());
        ASSERT_TRUE(StartUpEnded()) << c.name;
        EXPECT_FALSE(ErrorSince(mark, "Unhandled error in a routine")) << c.name;
        EXPECT_TRUE(WarningSince(mark, "Remote switches keep the installed values: ")) << c.name;
        EXPECT_TRUE(WarningSince(mark, c.error)) << c.name;
        EXPECT_EQ(cloud().fetchRequests, c.fetches) << c.name;
        Seconds(10);
        EXPECT_EQ(cloud().fetchRequests, c.fetches) << c.name << ": no retry";
        EXPECT_TRUE(switches->BannerAd) << c.name;
        EXPECT_FALSE(switches->isInitialized) << c.name;
    }
}

TEST_F(RemoteSwitches, ASecondSwitchComponentDestroysItsObjectYetStillSignsInAndFetches) {
    server.Serve("com.joltjar.dare", {{"InterstitialAd", false}});
    int notifications = 0;
    // The returned subscription is kept for the whole test; it is one of the two listeners counted
    // at the end.
    auto counting = cloud().OnFetchCompleted([&](const eng::ConfigResponse&) { ++notifications; });
    RemoteConfigHandler* first = ads::CreateSwitches(world(), config());
    RemoteConfigHandler* second = ads::CreateSwitches(world(), config());
    // Taken while the object still exists. The reference can be tested after destruction, when the
    // raw pointer second must no longer be used.
    eng::Ref<eng::SceneObject> secondObject(&second->sceneObject());
    EXPECT_EQ(RemoteConfigHandler::Instance().Get(), first);
    EXPECT_TRUE(secondObject->IsDestroying());
    ASSERT_TRUE(StartUpEnded());
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(cloud().initRequests, 1) << "the second found the core initialising and went on";
    // Being destroyed does not stop the second component's routine: both sign in and both fetch,
    // although initialisation is requested once.
    EXPECT_EQ(cloud().signInRequests, 2);
    EXPECT_EQ(cloud().fetchRequests, 2);
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(first->InterstitialAd);
    EXPECT_TRUE(first->isInitialized);
    EXPECT_EQ(cloud().FetchListeners(), 2u)
        << "ours and the registered component's; none for the destroyed one";
}

TEST_F(RemoteSwitches, ADestroyedSwitchComponentUnsubscribes) {
    switches = ads::CreateSwitches(world(), config());
    ASSERT_TRUE(Pump([&] { return switches->isInitialized; }));
    EXPECT_EQ(cloud().FetchListeners(), 1u);
    world().Destroy(&switches->sceneObject());
    // The destruction is given a frame to complete before the listeners are counted.
    Frames(1);
    EXPECT_EQ(cloud().FetchListeners(), 0u);
    EXPECT_FALSE(RemoteConfigHandler::Instance());
    // A fetch with the component gone must still complete without a fault, which shows that its
    // finish does not depend on the destroyed listener.
    auto fetch = cloud().FetchConfigsAsync({}, {});
    ASSERT_TRUE(Pump([&] { return fetch.IsDone(); }));
    EXPECT_FALSE(fetch.IsFaulted()) << fetch.error();
}

} // namespace
