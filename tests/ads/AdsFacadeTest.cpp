// SPDX-License-Identifier: MIT
// The ads façade: gates, the interstitial count and its low-end variant, rewards, app open, Firebase's first
// install event, the fake loading screen and replacement of the registered façade.
#include "platform/ui/Image.h"
#include "tests/ads/AdsFixture.h"

#include <cmath>

namespace {

using adstest::AdsTest;

// Drives the ad stack frame by frame in a headless World against a simulated network. SetUp leaves
// each test with a stack whose adverts are preloaded; the test then calls the façade, moves time
// with Frames, Seconds or RunUntil, plays the person through network(), and checks the screen, the
// counters and the log. A mark taken before an action limits a log check to the lines that follow
// it. A test that needs a second launch calls Launch, CreateStack and InitializeAds in that order,
// because Launch destroys the World that the fixture's pointers refer to.
class AdsFacade : public AdsTest {
public:
    void SetUp() override {
        AdsTest::SetUp();
        CreateStack();
        InitializeAds();
    }
    void CloseOnScreen() {
        // Runs 306 frames, past the point where a rewarded advert pays: in the reward table below,
        // closing after 2 seconds earns nothing and closing after 5.1 seconds does.
        Seconds(5.1);
        ASSERT_TRUE(network().UserClose());
        Frames(1);
    }
};

TEST_F(AdsFacade, GatedInterstitialsAreCountedAndLoggedAndRefusedOnesLeaveNoTrace) {
    size_t mark = Mark();
    facade->ShowInterstitial();
    CloseOnScreen();
    // The network must have a fresh interstitial ready, or the second request would have nothing
    // to show.
    ASSERT_TRUE(RunUntil([&] {
        return controller->IsRewardedAdAvailable() && controller->interstitialAd &&
               controller->interstitialAd->CanShowAd();
    }));
    facade->ShowInterstitial();
    CloseOnScreen();
    facade->ShowInterstitial();
    // The reloads these started end first: a load in flight when the network goes away fails with its line.
    ASSERT_TRUE(RunUntil([&] { return network().LoadsInFlight(eng::AdFormat::Interstitial) == 0; }));

    // Each row closes one gate and opens it again, so a refusal has a single cause.
    struct Refusal {
        const char* name;
        std::function<void()> set, reset;
    } refusals[] = {
        {"offline", [&] { SetOnline(false); }, [&] { SetOnline(true); }},
        {"switch off", [&] { switches->InterstitialAd = false; }, [&] { switches->InterstitialAd = true; }},
    };
    for (const auto& r : refusals) {
        r.set();
        const int shows = network().ShowsRequested(eng::AdFormat::Interstitial);
        size_t before = Mark();
        facade->ShowInterstitial();
        Frames(2);
        EXPECT_TRUE(LinesSince(before).empty()) << r.name;
        EXPECT_EQ(network().ShowsRequested(eng::AdFormat::Interstitial), shows) << r.name;
        r.reset();
    }
    EXPECT_EQ(facade->InterstitialCallCount(), 3);
    EXPECT_TRUE(InOrder(LinesSince(mark), {"Interstitial Call Count: 1", "Interstitial Call Count: 2",
                                           "Interstitial Call Count: 3"}));
    // InOrder allows extra lines, so a fourth counted call needs a check of its own.
    EXPECT_EQ(CountSince(mark, "Interstitial Call Count: 4"), 0);
}

TEST_F(AdsFacade, TheLowEndInterstitialShowsOnlyAtCountsThatAreMultiplesOfThree) {
    // Nothing loads, so every request that reaches the controller says "Load Interstitial".
    network().Script(eng::AdFormat::Interstitial).fill = false;
    // Drops the preloaded advert, which would otherwise be shown without a load.
    controller->interstitialAd.reset();
    // Counts 0 and 3 pass, while 1, 2 and 4 are skipped; ShowInterstitial at the end of each round
    // moves the count on by one.
    for (int count = 0; count <= 4; ++count) {
        for (int twice = 0; twice < 2; ++twice) {
            size_t mark = Mark();
            facade->Interstitial_LowEnd();
            const bool shows = count % 3 == 0;
            EXPECT_EQ(CountSince(mark, "Load Interstitial"), shows ? 1 : 0) << "count " << count;
            EXPECT_EQ(CountSince(mark, "Skipped Interstitial"), shows ? 0 : 1) << "count " << count;
            EXPECT_EQ(CountSince(mark, "Interstitial Call Count: " + std::to_string(count + 1)), 0);
            EXPECT_EQ(facade->InterstitialCallCount(), count) << "the variant never counts";
        }
        facade->ShowInterstitial();
    }
}

TEST_F(AdsFacade, TheRewardCallbackRunsOnceWhenTheRewardIsEarnedAndNeverOtherwise) {
    // An empty `before` or `watch` is skipped; a row without `watch` is one where nothing is
    // expected on screen.
    struct Case {
        const char* name;
        std::function<void(AdsFacade&)> before; // sets up the refusal or failure
        std::function<void(AdsFacade&)> watch;  // what the person does with what is on screen
        int rewards;
    } cases[] = {
        {"watched to the end",
         {},
         [](AdsFacade& t) {
             t.Seconds(5.1);
             t.network().UserClose();
         },
         1},
        {"reward action", {}, [](AdsFacade& t) { t.network().UserEarnReward(); }, 1},
        {"offline", [](AdsFacade& t) { t.SetOnline(false); }, {}, 0},
        {"switch off", [](AdsFacade& t) { t.switches->RewardedAd = false; }, {}, 0},
        {"no advert held", [](AdsFacade& t) { t.controller->rewardedAd.reset(); }, {}, 0},
        {"failed show",
         [](AdsFacade& t) { t.network().Script(eng::AdFormat::Rewarded).showError = "boom"; },
         {},
         0},
        {"closed early",
         {},
         [](AdsFacade& t) {
             t.Seconds(2);
             t.network().UserClose();
         },
         0},
        {"failed on screen", {}, [](AdsFacade& t) { t.network().FailOnScreen(); }, 0},
    };
    for (const auto& c : cases) {
        // Every row starts with an advert held; the end of the previous round asked for one if it
        // was used up.
        ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedAdAvailable(); })) << c.name;
        if (c.before) c.before(*this);
        int rewards = 0;
        facade->ShowRewarded([&rewards] { ++rewards; });
        if (c.watch) {
            ASSERT_TRUE(network().OnScreen()) << c.name;
            c.watch(*this);
        }
        // Six seconds leave room for a late or repeated callback, so a count of 1 means exactly
        // once.
        Seconds(6);
        EXPECT_EQ(rewards, c.rewards) << c.name;
        EXPECT_FALSE(network().OnScreen()) << c.name;
        SetOnline(true);
        switches->RewardedAd = true;
        network().Script(eng::AdFormat::Rewarded).showError.clear();
        if (!controller->IsRewardedAdAvailable()) controller->RequestAndLoadRewardedAd();
    }
}

TEST_F(AdsFacade, WithNoRewardedAdvertHeldTheRequestLoadsOneSoALaterRequestSucceeds) {
    controller->rewardedAd.reset();
    int rewards = 0;
    // This callback is dropped, not kept for the advert that the request loads: `rewards` is still
    // 0 once that advert is ready.
    facade->ShowRewarded([&] { ++rewards; });
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedAdAvailable(); }));
    EXPECT_EQ(rewards, 0);
    facade->ShowRewarded([&] { ++rewards; });
    // No frame runs between this and the check, so the reward must arrive within the call.
    network().UserEarnReward();
    EXPECT_EQ(rewards, 1) << "delivered on the main thread as the network raises it";
}

TEST_F(AdsFacade, AnOfflineRequestTouchesNothingElseNotEvenTheMissingSwitches) {
    // ShowInterstitial logs an error when it reaches for missing switches, so the empty log below
    // shows that the network state is tested first.
    world().Destroy(&switches->sceneObject());
    Frames(1);
    ASSERT_FALSE(RemoteConfigHandler::Instance());
    SetOnline(false);
    const size_t queued = world().Get<eng::MainThreadDispatcher>().Pending();
    size_t mark = Mark();
    facade->ShowBanner(eng::AdPosition::Bottom, eng::AdSize::Banner);
    facade->ShowInterstitial();
    facade->ShowRewarded([] {});
    facade->ShowAppOpen();
    facade->ShowMREC(eng::AdPosition::Center);
    EXPECT_TRUE(LinesSince(mark).empty());
    EXPECT_EQ(world().Get<eng::MainThreadDispatcher>().Pending(), queued);
    EXPECT_EQ(facade->InterstitialCallCount(), 0);

    SetOnline(true); // online, the missing switches are a set-up fault: said so, and nothing is asked
    facade->ShowInterstitial();
    // The mark predates the offline calls, but those logged nothing, so this error comes from the
    // online request.
    EXPECT_TRUE(ErrorSince(mark, "no RemoteConfigHandler is registered"));
    EXPECT_EQ(facade->InterstitialCallCount(), 0);
}

TEST_F(AdsFacade, TheAppOpenAdvertIsShownOnceAndNotFourHoursAfterItLoaded) {
    // A fresh app-open advert loaded at a known wall time.
    world().clock().SetWall(1'800'000'000);
    controller->DestroyAppOpenAd();
    controller->RequestAndLoadAppOpen({});
    ASSERT_TRUE(RunUntil([&] { return controller->appOpenAd && controller->appOpenAd->CanShowAd(); }));
    ASSERT_TRUE(controller->appOpenExpireTime);
    // 1,800,000,000 plus 14,400 seconds is 1,800,014,400; the margin of 5 covers the time the load
    // takes.
    EXPECT_NEAR(*controller->appOpenExpireTime, 1'800'000'000 + 4 * 3600, 5);

    const double expiry = *controller->appOpenExpireTime; // the load time (a moment after the set time) + 4 h
    // The wall clock is set in whole seconds: floor less 60 is surely before the expiry, and ceil
    // is at or just after it.
    world().clock().SetWall(static_cast<std::time_t>(std::floor(expiry)) - 60);
    EXPECT_TRUE(controller->IsAppOpenAdAvailable());
    world().clock().SetWall(static_cast<std::time_t>(std::ceil(expiry)));
    EXPECT_FALSE(controller->IsAppOpenAdAvailable());
    facade->ShowAppOpen();
    EXPECT_FALSE(network().OnScreen()) << "expired on the wall clock";

    // Back inside the four hours the same advert can be shown, so the refused request did not use
    // it up.
    world().clock().SetWall(1'800'000'000 + 60);
    const int loads = network().LoadsRequested(eng::AdFormat::AppOpen);
    facade->ShowAppOpen();
    ASSERT_TRUE(network().OnScreen());
    EXPECT_EQ(network().OnScreen()->format, eng::AdFormat::AppOpen);
    CloseOnScreen();
    facade->ShowAppOpen();
    Seconds(1);
    EXPECT_FALSE(network().OnScreen()) << "shown once";
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::AppOpen), loads) << "no new app-open advert is loaded";
}

TEST_F(AdsFacade, ClosingTheFirstAppOpenAdvertStartsFirebaseAndLogsTheFirstInstallOnce) {
    EXPECT_EQ(firebase().dependencyChecks, 0) << "Firebase waits for the app-open advert to close";
    facade->ShowAppOpen();
    CloseOnScreen();
    Frames(2);
    EXPECT_EQ(firebase().dependencyChecks, 1);
    EXPECT_TRUE(eng::Log::Contains("Firebase Initialized", eng::LogLevel::Info));
    EXPECT_EQ(firebase().events, (std::vector<std::string>{"App_First_Install"}));
    EXPECT_EQ(eng::StoredSettings::GetInt("FirstTimeUser"), 1);

    // The next launch: Firebase starts again, the first-install event does not come again; an unavailable
    // dependency is reported as such.
    Launch();
    CreateStack();
    firebase().scriptedStatus = eng::DependencyStatus::UnavailableMissing;
    InitializeAds();
    size_t mark = Mark();
    facade->ShowAppOpen();
    CloseOnScreen();
    Frames(2);
    // The count belongs to the new World, so 1 is this launch's own check; the stored
    // FirstTimeUser survived from the first.
    EXPECT_EQ(firebase().dependencyChecks, 1);
    EXPECT_TRUE(firebase().events.empty());
    EXPECT_TRUE(ErrorSince(mark, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(CountSince(mark, "Firebase Initialized"), 0);
}

// The app-open advert loaded by a façade that was replaced before it closed: its close still starts
// Firebase and sends the first-install event, through the façade that serves now.
TEST_F(AdsFacade, TheAppOpenCloseReachesTheFacadeThatServesNow) {
    // Nothing initialises the replacement here: the advert it shows was loaded through the first
    // façade, whose destruction the next frame completes.
    AD_Wrapper* replacement = ads::CreateFacade(world(), config());
    Frames(1);
    ASSERT_EQ(AD_Wrapper::instance().Get(), replacement);
    replacement->ShowAppOpen();
    CloseOnScreen();
    Frames(2);
    EXPECT_EQ(firebase().dependencyChecks, 1);
    EXPECT_EQ(firebase().events, (std::vector<std::string>{"App_First_Install"}));
    EXPECT_EQ(eng::StoredSettings::GetInt("FirstTimeUser"), 1);
}

TEST_F(AdsFacade, WithoutAppOpenNoAppOpenAdvertLoadsAndFirebaseNeverStarts) {
    Launch();
    // Goes between the two calls: Launch resets the configuration, and CreateStack builds the
    // façade and controller from it.
    Configure({{"showAppOpen", false}});
    CreateStack();
    InitializeAds();
    // InitializeAds does not wait for an app-open advert when it is off, so a second is given for
    // a stray request to show itself.
    Seconds(1);
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::AppOpen), 0);
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::RewardedInterstitial), 0) << "not preloaded";
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Banner), 0);
    EXPECT_EQ(firebase().dependencyChecks, 0);
}

TEST_F(AdsFacade, TheFakeLoadingBarFillsOverFiveGameSecondsThenHidesItsMrecAndAsksForTheInterstitialFirst) {
    eng::SceneObject* screen = facade->FakeLoading.Get();
    ASSERT_TRUE(screen);
    auto* bar = screen->FindComponent<FakeLoading>();
    std::vector<std::string> order;
    // Records the interstitial count at the moment the action runs; 1 means the interstitial was
    // asked for first, 0 would mean the reverse order.
    bar->Action.AddListener(
        [&] { order.push_back("action, count " + std::to_string(facade->InterstitialCallCount())); });
    EXPECT_FALSE(screen->shownFlag());
    facade->ShowFakeLoading(true);
    EXPECT_TRUE(bar->isFilling);
    EXPECT_TRUE(bar->ShowInterOnDisable);
    ASSERT_TRUE(RunUntil([&] { return controller->isMRECShown; }));
    const double start = bar->fillStartTime;

    while (world().clock().time() - start < 2.5 - 1e-6)
        Frames(1);
    // Half of five seconds fills half the bar; the margin of 0.01 is 0.05 seconds, or three
    // frames.
    EXPECT_NEAR(bar->fillSlider->fillAmount, 0.5f, 0.01f);
    world().clock().SetTimeScale(0); // paused: game time and the bar stand still
    Seconds(3);
    EXPECT_NEAR(bar->fillSlider->fillAmount, 0.5f, 0.01f);
    EXPECT_TRUE(screen->shownFlag());
    world().clock().SetTimeScale(1);

    while (screen->shownFlag() && world().clock().time() - start < 6)
        Frames(1);
    EXPECT_FALSE(screen->shownFlag());
    // One and a half frames of margin, since the bar can finish only on a frame.
    EXPECT_NEAR(world().clock().time() - start, 5.0, 1.5 / 60);
    EXPECT_FLOAT_EQ(bar->fillSlider->fillAmount, 1.0f);
    EXPECT_FALSE(bar->isFilling);
    EXPECT_EQ(order, (std::vector<std::string>{"action, count 1"}))
        << "the interstitial is asked for before the action";
    ASSERT_TRUE(network().OnScreen());
    EXPECT_EQ(network().OnScreen()->format, eng::AdFormat::Interstitial);
    Frames(2);
    EXPECT_FALSE(controller->isMRECShown);
    EXPECT_TRUE(controller->mrecView && controller->mrecView->IsHidden()) << "hidden, not destroyed";
}

TEST_F(AdsFacade, AFakeLoadingBarWithNoFillingTimeCompletesOnItsFirstFrameAndEachShowStartsFromZero) {
    auto* bar = facade->FakeLoading->FindComponent<FakeLoading>();
    int actions = 0;
    bar->Action.AddListener([&] { ++actions; });
    // Zero must count as already full: one frame hides the screen and runs the action.
    bar->fillingTime = 0;
    facade->ShowFakeLoading(false);
    EXPECT_FLOAT_EQ(bar->fillSlider->fillAmount, 0.0f);
    Frames(1);
    EXPECT_FALSE(facade->FakeLoading->shownFlag());
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(facade->InterstitialCallCount(), 0) << "no interstitial without ShowInterOnDisable";

    bar->fillingTime = 1;
    facade->ShowFakeLoading(false);
    // The previous show had run to its end, so zero here proves the reset.
    EXPECT_FLOAT_EQ(bar->fillSlider->fillAmount, 0.0f);
    Seconds(0.5);
    EXPECT_NEAR(bar->fillSlider->fillAmount, 0.5f, 0.02f);
    Seconds(0.6);
    EXPECT_EQ(actions, 2);
}

TEST_F(AdsFacade, ANewFacadeReplacesTheRegisteredOneAndServesEveryLaterCall) {
    // A Ref turns false once its object is destroyed, so it can be tested after the old façade is
    // gone; the raw `facade` pointer cannot.
    eng::Ref<eng::SceneObject> oldObject(&facade->sceneObject());
    AD_Wrapper* replacement = ads::CreateFacade(world(), config());
    EXPECT_EQ(AD_Wrapper::instance().Get(), replacement);
    EXPECT_TRUE(oldObject->IsDestroying());
    Frames(1);
    EXPECT_FALSE(oldObject) << "the old façade's object is gone";
    EXPECT_EQ(AD_Wrapper::instance().Get(), replacement);
    AD_Wrapper::instance()->ShowInterstitial();
    // The new façade counts from zero, and the call reached it through the registered instance.
    EXPECT_EQ(replacement->InterstitialCallCount(), 1);
}

} // namespace
