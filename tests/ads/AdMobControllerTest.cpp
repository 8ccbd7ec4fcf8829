// SPDX-License-Identifier: MIT
// The ad network controller: load and show paths with their log lines, reload rules, banners and medium
// rectangles, paid lines.
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;

// Drives the ad controller against a scripted ad network and checks its log lines, the number of
// loads it asks for and what is on screen. A test usually takes a mark in the log, acts, lets
// simulated time pass through Seconds, Frames or RunUntil, and compares the lines written since
// the mark. Loads finish on later frames, so a check straight after a call sees only its immediate
// effects. An interstitial and a rewarded advert are already loaded when a test body starts.
class AdMobController : public AdsTest {
public:
    // The listeners are added after InitializeAds, so events raised during start-up are not
    // counted and the counters begin a test at 0.
    void SetUp() override {
        AdsTest::SetUp();
        CreateStack();
        InitializeAds();
        controller->OnAdOpeningEvent.AddListener([this] { ++opened; });
        controller->OnAdClosedEvent.AddListener([this] { ++closed; });
        controller->OnAdLoadedEvent.AddListener([this] { ++viewLoaded; });
        controller->OnAdFailedToLoadEvent.AddListener([this] { ++viewFailed; });
    }
    // The ASSERT leaves only this helper when it fails, so the calling test still runs on to its
    // own checks.
    void CloseOnScreen() {
        Seconds(5.1);
        ASSERT_TRUE(network().UserClose());
    }
    // opened and closed count the four full-screen formats together; tests that need one format
    // apart compare the network's load counts instead.
    int opened = 0, closed = 0, viewLoaded = 0, viewFailed = 0;
};

TEST_F(AdMobController, ShowInterstitialWithNothingLoadedSaysSoShowsNothingAndLoadsOne) {
    // Drops the advert loaded at start-up to reach the empty state.
    controller->interstitialAd.reset();
    size_t mark = Mark();
    controller->ShowInterstitial();
    // The whole list is compared, so an added "not ready" line, as the rewarded format writes,
    // would fail here.
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Load Interstitial", "Request Interstitial",
                                                          "Requesting Interstitial ad."}));
    EXPECT_FALSE(network().OnScreen());
    ASSERT_TRUE(RunUntil([&] { return controller->interstitialAd != nullptr; }));
    EXPECT_EQ(LinesSince(mark).back(), "Interstitial ad loaded.");
}

TEST_F(AdMobController, ClosingAnInterstitialStartsExactlyOneReloadAndAFailedShowNone) {
    // Start-up has already asked for loads, so the test counts from here instead of from 0.
    const int loads = network().LoadsRequested(eng::AdFormat::Interstitial);
    size_t mark = Mark();
    controller->ShowInterstitial();
    EXPECT_EQ(opened, 1);
    CloseOnScreen();
    EXPECT_EQ(closed, 1);
    Seconds(1);
    // One second is enough for the reload to start and finish; a second reload would make the
    // count loads + 2.
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Interstitial), loads + 1);
    EXPECT_TRUE(
        InOrder(LinesSince(mark), {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
                                   "Interstitial ad closed.", "Request Interstitial",
                                   "Requesting Interstitial ad.", "Interstitial ad loaded."}));

    // The reload above left a fresh advert, so this show gets as far as the network and fails
    // there. Nothing opens, so nothing closes: the load count stays at loads + 1 and closed at 1.
    network().Script(eng::AdFormat::Interstitial).showError = "Activity is gone";
    mark = Mark();
    controller->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(LinesSince(mark),
              (std::vector<std::string>{"Interstitial ad failed to show with error: Activity is gone"}));
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Interstitial), loads + 1);
    EXPECT_EQ(closed, 1);
}

// A second interstitial request while one is on screen reloads (the held advert is destroyed first); the
// advert on screen stays until closed, and its close is logged and raised.
TEST_F(AdMobController, AnInterstitialOnScreenStaysUntilClosedWhenASecondRequestReloads) {
    controller->ShowInterstitial();
    ASSERT_TRUE(network().OnScreen());
    controller->ShowInterstitial(); // spent: "Load Interstitial" and a reload
    // Waits for an advert that can be shown, since a non-null pointer alone could still be the
    // spent one.
    ASSERT_TRUE(
        RunUntil([&] { return controller->interstitialAd && controller->interstitialAd->CanShowAd(); }));
    EXPECT_TRUE(network().OnScreen()) << "the reload did not take the advert off the screen";
    // Taken after the reload, so the close line counted below can come only from the advert that
    // was on screen all along.
    size_t mark = Mark();
    CloseOnScreen();
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(CountSince(mark, "Interstitial ad closed."), 1);
    EXPECT_FALSE(network().OnScreen());
}

TEST_F(AdMobController, ShowRewardedWithNothingHeldLogsTheErrorAndLoadsOneWithoutEverCallingBack) {
    controller->rewardedAd.reset();
    int rewards = 0;
    size_t mark = Mark();
    // The callback is not kept for the advert that this call makes the controller load, which is
    // why rewards is still 0 at the end.
    controller->ShowRewarded([&] { ++rewards; });
    EXPECT_TRUE(ErrorSince(mark, "Rewarded ad is not ready yet."));
    EXPECT_TRUE(InOrder(LinesSince(mark),
                        {"Rewarded ad is not ready yet.", "Request_rewardedAd", "Requesting Rewarded ad."}));
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedAdAvailable(); }));
    // The advert has loaded but nobody has shown it, so there is no reward to earn; the result of
    // the call is left unchecked.
    network().UserEarnReward();
    Seconds(6);
    EXPECT_EQ(rewards, 0);
}

// A shown rewarded advert whose reload failed is not ready: the next request says so and asks for one,
// and failed loads are tried again after 5 s, then 10, 20, 40 and at most 60 s, on the unscaled clock
// (a paused game too), until one loads and the video works again.
TEST_F(AdMobController, ASpentRewardedAdvertIsNotReadyAndFailedLoadsAreRetriedWithAGrowingWait) {
    // Set before the first show: the advert from start-up is already loaded and can still pay, and
    // the error hits the reload that follows its close.
    network().Script(eng::AdFormat::Rewarded).error = "No network";
    int rewards = 0;
    controller->ShowRewarded([&] { ++rewards; });
    network().UserEarnReward();
    Seconds(1);
    EXPECT_EQ(rewards, 1);
    // A failed load is logged at Info level, whereas asking for an advert that is not ready is an
    // error.
    EXPECT_TRUE(eng::Log::Contains("Rewarded ad failed to load with error: No network", eng::LogLevel::Info));
    size_t mark = Mark();
    controller->ShowRewarded([&] { ++rewards; });
    EXPECT_TRUE(ErrorSince(mark, "Rewarded ad is not ready yet."));
    EXPECT_TRUE(InOrder(LinesSince(mark),
                        {"Rewarded ad is not ready yet.", "Request_rewardedAd", "Requesting Rewarded ad."}));
    EXPECT_EQ(network().ShowsRequested(eng::AdFormat::Rewarded), 1) << "the spent advert is not shown again";

    // With the scale at 0 a timer on scaled time would stand still, so the retries below can
    // happen only on the unscaled clock.
    eng::Time::SetTimeScale(0);
    std::vector<double> loadsAt;
    int loads = network().LoadsRequested(eng::AdFormat::Rewarded);
    const double start = world().clock().unscaledTime();
    // The five waits checked below add up to 190 s, so 240 s at 60 frames a second leaves room for
    // the six loads they need.
    for (int f = 0; f < 60 * 240; ++f) {
        world().Frame();
        if (network().LoadsRequested(eng::AdFormat::Rewarded) != loads) {
            loads = network().LoadsRequested(eng::AdFormat::Rewarded);
            loadsAt.push_back(world().clock().unscaledTime() - start);
        }
    }
    // The first load is the one just asked for, the second failure in a row (the reload after the close
    // failed first, and its 5 s retry was overtaken by this request): the waits from here are 10, 20, 40,
    // then 60 s each, counted from each failure (0.1 s after its load started).
    ASSERT_GE(loadsAt.size(), 6u);
    // Five gaps need six load times. The gap runs from load to load, so the 0.1 s a load takes to
    // fail is added: the first is about 10.1 s. The tolerance of 0.05 s covers a few frames of
    // rounding.
    const std::vector<double> waits = {10, 20, 40, 60, 60};
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(loadsAt[i + 1] - loadsAt[i], waits[i] + 0.1, 0.05) << "retry " << i + 1;
    // The retry already waiting is at most 60 s away, so the 70 s allowed below are enough for it
    // to load.
    network().Script(eng::AdFormat::Rewarded).error = "";
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedAdAvailable(); }, 60 * 70));
    eng::Time::SetTimeScale(1);
    controller->ShowRewarded([&] { ++rewards; });
    network().UserEarnReward();
    Seconds(1);
    EXPECT_EQ(rewards, 2);
}

TEST_F(AdMobController, EachFullScreenFormatReloadsByItsOwnRule) {
    // This format is not loaded at start-up, so the test has to ask for it before it can be shown.
    controller->RequestAndLoadRewardedInterstitialAd();
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedInterstitialAdAvailable(); }));
    int appOpenClosed = 0;
    controller->RequestAndLoadAppOpen([&] { ++appOpenClosed; });
    ASSERT_TRUE(RunUntil([&] { return controller->IsAppOpenAdAvailable(); }));

    struct Case {
        const char* name;
        eng::AdFormat format;
        std::function<void()> show;
        // Both numbers count from before the show, so the second includes the first: 1 and 1 for
        // the rewarded interstitial means one reload at the show and none at the close.
        int reloadsRightAfterShow;
        int reloadsAfterClose;
    } cases[] = {
        {"interstitial", eng::AdFormat::Interstitial, [&] { controller->ShowInterstitial(); }, 0, 1},
        {"rewarded", eng::AdFormat::Rewarded, [&] { controller->ShowRewarded({}); }, 0, 1},
        {"rewarded interstitial", eng::AdFormat::RewardedInterstitial,
         [&] { controller->ShowRewardedInterstitial({}); }, 1, 1},
        {"app open", eng::AdFormat::AppOpen, [&] { controller->ShowAppOpen(); }, 0, 0},
    };
    for (const auto& c : cases) {
        const int loads = network().LoadsRequested(c.format);
        c.show();
        ASSERT_TRUE(network().OnScreen()) << c.name;
        // Two frames let a queued load be counted while the advert is still on screen.
        Frames(2);
        EXPECT_EQ(network().LoadsRequested(c.format) - loads, c.reloadsRightAfterShow) << c.name;
        CloseOnScreen();
        Seconds(1);
        EXPECT_EQ(network().LoadsRequested(c.format) - loads, c.reloadsAfterClose) << c.name;
    }
    // ShowAppOpen takes no callback; the one run here was handed over with the load request.
    EXPECT_EQ(appOpenClosed, 1) << "the app-open close runs the callback given with its load";
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(closed, 4);
}

TEST_F(AdMobController, LoadFailuresAreLoggedWithTheSdkMessageAndNotRetried) {
    struct Case {
        eng::AdFormat format;
        std::function<void()> load;
        std::string errorLine, noAdLine;
    } cases[] = {
        {eng::AdFormat::Interstitial, [&] { controller->RequestAndLoadInterstitialAd(); },
         "Interstitial ad failed to load with error: Quota", "Interstitial ad failed to load."},
        {eng::AdFormat::Rewarded, [&] { controller->RequestAndLoadRewardedAd(); },
         "Rewarded ad failed to load with error: Quota", "Rewarded ad failed to load."},
        {eng::AdFormat::RewardedInterstitial, [&] { controller->RequestAndLoadRewardedInterstitialAd(); },
         "Rewarded interstitial ad failed to load with error: Quota",
         "Rewarded interstitial ad failed to load."},
        {eng::AdFormat::AppOpen, [&] { controller->RequestAndLoadAppOpen({}); },
         "App open ad failed to load with error: Quota", "App open ad failed to load."},
    };
    // Each format fails twice: first with an error message, then with neither error nor advert,
    // which gives the shorter line.
    for (const auto& c : cases) {
        for (bool withError : {true, false}) {
            network().Script(c.format).error = withError ? "Quota" : "";
            network().Script(c.format).fill = withError;
            const int loads = network().LoadsRequested(c.format);
            size_t mark = Mark();
            c.load();
            // Two seconds let the load fail but end before the 5 s after which a rewarded load is
            // tried again, so the count is loads + 1 for every format.
            Seconds(2);
            EXPECT_EQ(CountSince(mark, withError ? c.errorLine : c.noAdLine), 1)
                << eng::AdFormatName(c.format);
            EXPECT_EQ(network().LoadsRequested(c.format), loads + 1) << "no retry yet";
        }
    }
    EXPECT_FALSE(controller->interstitialAd) << "emptied before the failed load";
    EXPECT_FALSE(controller->appOpenAd) << "emptied before the failed load";
    // This is still the start-up advert, which the test never showed.
    EXPECT_TRUE(controller->rewardedAd) << "kept: only a successful load replaces it";
}

TEST_F(AdMobController, ARewardedInterstitialNeverLoadedIsNotReadyEveryTimeOnceLoadedItPaysAndReloads) {
    // Three rounds show that asking does not change the state: the same single line appears each
    // time, and no load is requested, unlike with the other two formats that have a show button of
    // this kind.
    for (int i = 0; i < 3; ++i) {
        size_t mark = Mark();
        controller->ShowRewardedInterstitial([] { FAIL() << "no advert, no reward"; });
        Frames(10);
        EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Rewarded interstitial ad is not ready yet."}));
    }
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::RewardedInterstitial), 0);

    // An amount with a fraction shows that the log line does not round it.
    network().reward = {"Coins", 2.5};
    controller->RequestAndLoadRewardedInterstitialAd();
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedInterstitialAdAvailable(); }));
    int rewards = 0;
    size_t mark = Mark();
    controller->ShowRewardedInterstitial([&] { ++rewards; });
    // The reload's line comes last, after those of the show itself, and before any frame has run.
    EXPECT_EQ(LinesSince(mark).back(), "Requesting Rewarded Interstitial ad.")
        << "reloads right after the show";
    // Earning the reward also closes the advert here: the close line is expected without a
    // separate UserClose.
    network().UserEarnReward();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(InOrder(LinesSince(mark),
                        {"Rewarded interstitial granted a reward: 2.5", "Rewarded interstitial ad closed."}));
}

// Scene wiring and the drive interface reach the rewarded interstitial by name, through the façade
// (gated) and on the controller, without a callback of their own.
TEST_F(AdMobController, TheRewardedInterstitialCanBeShownByName) {
    const std::vector<eng::Arg> none;
    size_t mark = Mark();
    // CallMethod returns true because the method was found and run, even though no advert was
    // ready. The façade and the controller each lead to one line, hence the count of 2.
    EXPECT_TRUE(facade->CallMethod("ShowRewardedInterstitial", none));
    EXPECT_TRUE(controller->CallMethod("ShowRewardedInterstitial", none));
    EXPECT_EQ(CountSince(mark, "Rewarded interstitial ad is not ready yet."), 2);
    // An argument the method does not take makes the call fail instead of being ignored.
    EXPECT_FALSE(facade->CallMethod("ShowRewardedInterstitial", std::vector<eng::Arg>{std::string("x")}));

    controller->RequestAndLoadRewardedInterstitialAd();
    ASSERT_TRUE(RunUntil([&] { return controller->IsRewardedInterstitialAdAvailable(); }));
    EXPECT_TRUE(facade->CallMethod("ShowRewardedInterstitial", none));
    ASSERT_TRUE(network().OnScreen());
    ASSERT_TRUE(network().UserEarnReward());
    Frames(2);
    // This test sets no reward, so 10 is the scripted network's own amount.
    EXPECT_TRUE(eng::Log::Contains("Rewarded interstitial granted a reward: 10", eng::LogLevel::Info));
}

TEST_F(AdMobController, ABannerHiddenWhileLoadingStillComesOnScreenOneDestroyedWhileLoadingNever) {
    // A latency of 1 s leaves time to hide or destroy the view while its load is still under way.
    network().Script(eng::AdFormat::Banner).latency = 1.0;
    controller->RequestAndShowBannerAd(eng::AdPosition::Bottom, eng::AdSize::Banner);
    Frames(2); // the queued view exists and is loading
    ASSERT_TRUE(controller->bannerView);
    controller->HideBanner();
    Frames(2);
    EXPECT_FALSE(controller->IsBannerOnScreen());
    ASSERT_TRUE(RunUntil([&] { return controller->IsBannerOnScreen(); }));
    ASSERT_EQ(network().Banners().size(), 1u);
    EXPECT_TRUE(network().Banners()[0].visible) << "hiding a loading banner does nothing";
    EXPECT_EQ(viewLoaded, 1);

    // Now the banner has loaded, so the same call does take it off the screen, and the view is
    // kept.
    controller->HideBanner();
    Frames(2);
    EXPECT_FALSE(controller->IsBannerOnScreen());
    EXPECT_FALSE(network().Banners()[0].visible);
    EXPECT_TRUE(controller->bannerView) << "a hidden banner stays held";

    controller->RequestAndShowBannerAd(eng::AdPosition::Top, eng::AdSize::Banner);
    Frames(2);
    controller->DestroyBannerAd();
    // Waits past the 1 s latency, so a load that outlived its view would have shown up. viewLoaded
    // staying at 1 means that its loaded event was not raised either.
    Seconds(2);
    EXPECT_FALSE(controller->bannerView);
    EXPECT_FALSE(controller->IsBannerOnScreen());
    EXPECT_TRUE(network().Banners().empty());
    EXPECT_EQ(viewLoaded, 1);
}

TEST_F(AdMobController, ASecondBannerRequestReplacesTheFirstAtTheNewPlaceAndSize) {
    controller->RequestAndShowBannerAd(eng::AdPosition::Bottom, eng::AdSize::Banner);
    ASSERT_TRUE(RunUntil([&] { return controller->IsBannerOnScreen(); }));
    // A weak pointer, so the test does not itself keep the old view alive; the check below accepts
    // a view that is gone or one still held but destroyed.
    std::weak_ptr<eng::BannerView> first = controller->bannerView;
    size_t mark = Mark();
    controller->RequestAndShowBannerAd(eng::AdPosition::TopRight, eng::AdSize::MediumRectangle);
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"Requesting Banner ad."}));
    Frames(2);
    EXPECT_TRUE(first.expired() || first.lock()->IsDestroyed());
    EXPECT_FALSE(controller->IsBannerOnScreen()) << "the new view is still loading";
    ASSERT_TRUE(RunUntil([&] { return controller->IsBannerOnScreen(); }));
    auto banners = network().Banners();
    // A count of one shows that the network dropped the old banner as well as the controller.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, eng::AdPosition::TopRight);
    EXPECT_EQ(banners[0].size, eng::AdSize::MediumRectangle);
    EXPECT_EQ(controller->posVarBanner, eng::AdPosition::TopRight);
    EXPECT_EQ(viewLoaded, 2);
}

TEST_F(AdMobController, TheMediumRectangleHasItsOwnViewLinesAndFailures) {
    controller->RequestAndShowBannerAd(eng::AdPosition::Bottom, eng::AdSize::Banner);
    size_t mark = Mark();
    controller->RequestAndShowMRECAd(eng::AdPosition::Center);
    // Waits for both, which shows that requesting the rectangle did not replace the banner.
    ASSERT_TRUE(RunUntil([&] { return controller->IsMrecOnScreen() && controller->IsBannerOnScreen(); }));
    EXPECT_EQ(controller->mrecView->size(), eng::AdSize::MediumRectangle);
    EXPECT_TRUE(InOrder(LinesSince(mark),
                        {"Requesting MREC ad.", "MREC ad loaded.", "MREC ad recorded an impression."}));
    controller->HideMREC();
    Frames(2);
    EXPECT_FALSE(controller->IsMrecOnScreen());
    EXPECT_TRUE(controller->IsBannerOnScreen());

    // Scripts are set per format, so this error leaves the banner's loads alone.
    network().Script(eng::AdFormat::MediumRectangle).error = "Bad size";
    mark = Mark();
    controller->RequestAndShowMRECAd(eng::AdPosition::Top);
    Seconds(2);
    EXPECT_EQ(CountSince(mark, "MREC ad failed to load with error: Bad size"), 1);
    EXPECT_EQ(viewFailed, 1);
    // One for the load that succeeded at the start and one for this failure.
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::MediumRectangle), 2) << "no retry";
}

TEST_F(AdMobController, PaidLinesEndWithoutAClosingParenthesis) {
    controller->RequestAndShowBannerAd(eng::AdPosition::Bottom, eng::AdSize::Banner);
    ASSERT_TRUE(RunUntil([&] { return controller->IsBannerOnScreen(); }));
    size_t mark = Mark();
    ASSERT_TRUE(network().RaisePaid(eng::AdFormat::Banner, {1500, "USD"}));
    // The value does not fit in 32 bits, so it must stay 64 bits wide all the way to the log line.
    // The rewarded advert from start-up only has to be held for this, not shown.
    ASSERT_TRUE(network().RaisePaid(eng::AdFormat::Rewarded, {9'000'000'000LL, "EUR"}));
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{
                                    "Banner ad received a paid event. (currency: USD, value: 1500",
                                    "Rewarded ad received a paid event. (currency: EUR, value: 9000000000",
                                }));
}

TEST_F(AdMobController, TheAdInspectorOpensAndSaysSo) {
    size_t mark = Mark();
    controller->OpenAdInspector();
    // The first call ran without an error and reports success; setting the error changes only the
    // second call's last line.
    network().inspectorError = "Inspector disabled";
    controller->OpenAdInspector();
    EXPECT_EQ(LinesSince(mark),
              (std::vector<std::string>{"Opening Ad inspector.", "Ad inspector opened successfully.",
                                        "Opening Ad inspector.",
                                        "Ad inspector failed to open with error: Inspector disabled"}));
}

} // namespace
