// SPDX-License-Identifier: MIT
// The consent flow that starts the ad stack: stored consent, the consent platform's errors, flow control,
// the ATT option and the single start.
#include "tests/ads/AdsFixture.h"

namespace {

using adstest::AdsTest;

// Runs the consent flow frame by frame against a scripted consent platform and judges it by when
// the ad stack's start line reaches the log, by the stored "GDPRConsent" value and by request
// counts. A test prepares the script, configuration and stored settings first, then calls Create,
// then measures with TimeOfStart. Launch begins another launch inside the same test, after which
// the stack and the flow have to be created again.
class ConsentFlow : public AdsTest {
public:
    void Create() {
        CreateStack();
        flow = ads::CreateConsentFlow(world(), config());
    }
    static constexpr const char* kStart = "Initializing Advertiser...";
    // Runs until the ad stack starts; returns the game time at which it did, or -1.
    double TimeOfStart(double limitSeconds) {
        // The mark is taken here, so a start line logged before this call is not seen. Call it
        // straight after Create.
        size_t mark = Mark();
        // A limit of 5 gives 300 frames. The log is read before each frame, so the result is the
        // clock time at the end of the frame that logged the line.
        for (int i = 0; i < limitSeconds * 60; ++i) {
            if (CountSince(mark, kStart) > 0) return world().clock().time();
            world().Frame();
        }
        return -1;
    }
    GDPRAndATT* flow = nullptr;
};

TEST_F(ConsentFlow, AFirstLaunchShowsTheFormStoresConsentAndStartsTheAdsOneSecondLater) {
    consent().script.required = true;
    consent().script.answerAfter = 0.5;
    size_t mark = Mark();
    Create();
    const double started = TimeOfStart(5);
    ASSERT_GT(started, 0);
    // The form is answered at 0.5 s and the start follows one second later, which gives 1.5 s.
    EXPECT_NEAR(started, 1.5, 0.1);
    EXPECT_EQ(consent().formsShown, 1);
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent"), 1);
    EXPECT_TRUE(InOrder(LinesSince(mark), {"GDPR Consent Provided", kStart}));
    EXPECT_EQ(CountSince(mark, "Done Consent"), 0);
    ASSERT_TRUE(consent().lastParameters);
    const auto& p = *consent().lastParameters;
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
    ASSERT_TRUE(p.consentDebugSettings);
    EXPECT_EQ(p.consentDebugSettings->debugGeography, eng::DebugGeography::EEA);
    EXPECT_EQ(p.consentDebugSettings->testDeviceHashedIds,
              (std::vector<std::string>{"TEST-DEVICE-HASHED-ID"}));
    ASSERT_TRUE(RunUntil([&] { return controller->interstitialAd && controller->rewardedAd; }));
}

TEST_F(ConsentFlow, StoredConsentSkipsTheConsentPlatformAndStartsTheAdsAboutOneSecondAfterStartUp) {
    eng::StoredSettings::SetInt("GDPRConsent", 1);
    Create();
    const double started = TimeOfStart(5);
    EXPECT_NEAR(started, 1.0, 0.1);
    EXPECT_EQ(consent().updateRequests, 0);
    EXPECT_EQ(consent().formRequests, 0);
    EXPECT_TRUE(flow->IsInitializationDone());
}

TEST_F(ConsentFlow, AnUpdateErrorWithFlowControlStopsThisLaunchAndTheNextLaunchTriesAgain) {
    consent().script.updateError = "Network unreachable";
    size_t mark = Mark();
    Create();
    // TimeOfStart gives -1 when its 360 frames pass without a start, so a negative result means
    // that the ads did not start.
    EXPECT_LT(TimeOfStart(6), 0) << "no advert loads in this launch";
    EXPECT_TRUE(ErrorSince(mark, "Network unreachable"));
    EXPECT_FALSE(facade->adsInitialized);
    for (eng::AdFormat f : eng::kAllAdFormats)
        EXPECT_EQ(network().LoadsRequested(f), 0);
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent"), 0);

    Launch(); // the next launch: the consent platform answers this time
    Create();
    EXPECT_GT(TimeOfStart(5), 0);
    // One request, not two: the counters begin afresh with Launch, so the failed request of the
    // first launch is not included.
    EXPECT_EQ(consent().updateRequests, 1);
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent"), 1);
}

TEST_F(ConsentFlow, AFormErrorIsLoggedAndEndsTheFlow) {
    consent().script.required = true;
    consent().script.formError = "Form unavailable";
    size_t mark = Mark();
    Create();
    EXPECT_LT(TimeOfStart(5), 0);
    EXPECT_TRUE(ErrorSince(mark, "Form unavailable"));
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent"), 0);
}

TEST_F(ConsentFlow, WithoutFlowControlTheAdsStartAtThreeSecondsAndTheLateConsentStartsNothingMore) {
    Configure({{"use_AdsFlowControl", false}});
    consent().script.required = true;
    consent().script.answerAfter = 10;
    size_t mark = Mark();
    Create();
    // With flow control off a timer starts the ads at 3 s, seven seconds before the scripted
    // answer at 10 s.
    EXPECT_NEAR(TimeOfStart(5), 3.0, 0.05);
    EXPECT_TRUE(consent().FormOnScreen()) << "the form may still be up while adverts load";
    ASSERT_TRUE(RunUntil([&] { return controller->interstitialAd != nullptr; }));

    ASSERT_TRUE(RunUntil([&] { return eng::StoredSettings::GetInt("GDPRConsent") == 1; }, 10 * 60));
    EXPECT_NEAR(world().clock().time(), 10.0, 0.2);
    // A consent waits one second before it starts the ads, so two seconds are enough for a wrong
    // second start to show in the counts below.
    Seconds(2);
    EXPECT_EQ(CountSince(mark, "GDPR Consent Provided"), 1);
    EXPECT_EQ(CountSince(mark, kStart), 1);
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Interstitial), 1) << "one initialisation, one preload";
}

TEST_F(ConsentFlow, TheAdStackStartsOnceHoweverManyDelayedStartsArePending) {
    Configure({{"use_AdsFlowControl", false}});
    eng::StoredSettings::SetInt("GDPRConsent", 1);
    Create();
    Frames(1);
    EXPECT_TRUE(flow->CallMethod("OnGDPRConsentGiven"));
    // With the stored consent's own delayed start and the three-second timer, these two calls
    // leave several starts pending. The first to run has to make the others do nothing.
    flow->OnGDPRConsentGiven();
    size_t mark = Mark();
    // Five seconds go past both the one-second and the three-second start.
    Seconds(5);
    EXPECT_EQ(CountSince(mark, kStart), 1);
    EXPECT_EQ(CountSince(mark, "GDPR Consent Provided"), 1) << "the stored consent's own completion";
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Interstitial), 1);
    EXPECT_EQ(network().LoadsRequested(eng::AdFormat::Rewarded), 1);
}

TEST_F(ConsentFlow, TheAttOptionOnlyLogsItsErrorOnAndroid) {
    struct Case {
        bool flowControl;
        // On Android the ATT option brings no consent, so only the three-second timer can start
        // the ads, and that happens only with flow control off.
        bool starts;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Launch();
        Configure({{"firstLoadOption", "ATT"}, {"use_AdsFlowControl", c.flowControl}});
        size_t mark = Mark();
        Create();
        const double started = TimeOfStart(5);
        EXPECT_TRUE(ErrorSince(mark, "Select GDPR option as you are on android (ATT is for IOS only)"));
        EXPECT_EQ(started > 0, c.starts) << "flow control " << c.flowControl;
        if (c.starts) {
            EXPECT_NEAR(started, 3.0, 0.05);
        }
        EXPECT_EQ(consent().updateRequests, 0);
        EXPECT_EQ(CountSince(mark, "GDPR Consent Provided"), 0);
    }
}

} // namespace
