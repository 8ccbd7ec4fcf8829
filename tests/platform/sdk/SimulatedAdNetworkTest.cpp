// SPDX-License-Identifier: MIT
// The mobile ads SDK stand-in and its simulated network: loads, event delivery, shows, rewards, banners.
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/sdk/MobileAds.h"

#include <gtest/gtest.h>

namespace {

// Scripts a simulated advert network and checks which events an advert hears and in what order. A
// case can set the script of a format (fill, error, latency, countdown, expiry) before it loads,
// because the script shapes the adverts loaded after it. Loads finish only as world frames run,
// and a frame here is a sixtieth of a second, so Frames(60) is one second. User actions such as
// closing or clicking go through the network object, and the advert's handlers append strings to a
// list that is compared whole.
const std::string kUnit = "ca-app-pub-1234567890123456/1234567890";

class AdNetworkTest : public ::testing::Test {
public: // the cases of a table act on the fixture from lambdas
    // Must stay declared before the reference below, which is obtained from it while the members
    // are initialised in order.
    eng::World world;
    eng::SimulatedAdNetwork& network = world.Get<eng::SimulatedAdNetwork>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame();
    }
    // Loads an interstitial with the option on and returns it (null when the load gave none).
    template <class Ad> std::shared_ptr<Ad> LoadNow(const std::string& unit = kUnit) {
        std::shared_ptr<Ad> out;
        // Null is a valid outcome of a load, so a separate flag tells it from a callback that has
        // not run yet. The wait is capped at 600 frames, ten seconds, so a load that hangs fails
        // the expectation instead of blocking the run.
        bool done = false;
        Ad::Load(unit, {}, [&](std::shared_ptr<Ad> ad, std::optional<eng::LoadAdError>) {
            out = std::move(ad);
            done = true;
        });
        for (int i = 0; i < 600 && !done; ++i)
            world.Frame();
        EXPECT_TRUE(done);
        return out;
    }
};

// Records the callbacks of a full-screen advert as strings, in the order they arrive. The handlers
// capture this object's address, so it must neither move nor die while the attached advert can
// still raise events.
struct Events {
    std::vector<std::string> seen;
    void Attach(eng::FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); };
        ad.OnAdImpressionRecorded = [this] { seen.push_back("impression"); };
        ad.OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
        ad.OnAdClicked = [this] { seen.push_back("click"); };
        ad.OnAdFullScreenContentFailed = [this](const eng::AdError& e) {
            seen.push_back("failed: " + e.message);
        };
        // The amount is written in micros without conversion: 1500 in EUR becomes "paid EUR 1500".
        ad.OnAdPaid = [this](const eng::AdValue& v) {
            seen.push_back("paid " + v.currencyCode + " " + std::to_string(v.valueMicros));
        };
    }
};

TEST_F(AdNetworkTest, LoadsCompleteWithAnAdvertNoAdvertOrAnErrorAsScripted) {
    // An empty error scripts no failure, and an empty errorPart expects no error object. The
    // no-fill row therefore expects neither an advert nor an error, so a caller has to handle both
    // being empty. The two rows with bad unit ids keep fill on, which leaves the id as the only
    // reason to fail.
    struct Case {
        const char* name;
        bool fill;
        std::string error;
        std::string unit;
        bool advert;
        std::string errorPart;
    } cases[] = {
        {"fill", true, "", kUnit, true, ""},
        {"no fill", false, "", kUnit, false, ""},
        {"load error", true, "Network timeout", kUnit, false, "Network timeout"},
        {"malformed unit id", true, "", "ca-app-pub-123/1", false, "Invalid ad unit ID"},
        {"empty unit id", true, "", "", false, "Invalid ad unit ID"},
    };
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    for (const auto& c : cases) {
        network.Script(eng::AdFormat::Interstitial).fill = c.fill;
        network.Script(eng::AdFormat::Interstitial).error = c.error;
        std::shared_ptr<eng::InterstitialAd> ad;
        std::optional<eng::LoadAdError> error;
        int calls = 0;
        eng::InterstitialAd::Load(c.unit, {}, [&](auto a, auto e) {
            ad = a;
            error = e;
            ++calls;
        });
        Frames(60);
        // Counting the calls catches a callback that runs twice as well as one that does not run
        // within the second.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(ad != nullptr, c.advert) << c.name;
        EXPECT_EQ(error.has_value(), !c.errorPart.empty()) << c.name;
        if (error) {
            EXPECT_NE(error->GetMessage().find(c.errorPart), std::string::npos)
                << c.name << ": " << error->message;
        }
        if (ad) {
            EXPECT_TRUE(ad->CanShowAd()) << c.name;
        }
    }
}

TEST_F(AdNetworkTest, LoadLatencyRunsOnTheUnscaledClockSoAPausedGameStillGetsItsAdvert) {
    network.Script(eng::AdFormat::Rewarded).latency = 0.5;
    // With the time scale at zero, a latency measured in game time would not elapse and the load
    // would hang.
    world.clock().SetTimeScale(0);
    bool done = false;
    eng::RewardedAd::Load(kUnit, {}, [&](auto, auto) { done = true; });
    Frames(27); // 0.45 s
    EXPECT_FALSE(done);
    // Six more frames make 33, or 0.55 s, which is past the scripted 0.5 s.
    Frames(6);
    EXPECT_TRUE(done);
}

TEST_F(AdNetworkTest, WithoutTheMainThreadOptionEventsArriveAtTheNextFrameWithItAtOnce) {
    for (bool option : {false, true}) {
        eng::MobileAds::SetRaiseAdEventsOnMainThread(option);
        auto ad = LoadNow<eng::InterstitialAd>();
        ASSERT_TRUE(ad);
        Events events;
        events.Attach(*ad);
        ad->Show();
        // With the option on, the handlers have already run when Show returns, so app code must be
        // ready for them inside that call. With it off, they wait in a queue for the next frame.
        if (option) {
            EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression"}))
                << "raised during the show";
        } else {
            EXPECT_TRUE(events.seen.empty()) << "queued, not yet delivered";
            world.Frame();
            EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression"})) << "one frame later";
        }
        // Five seconds let the default countdown run out; until then an interstitial refuses to
        // close.
        Frames(5 * 60);
        ASSERT_TRUE(network.UserClose());
        // Needed for the pass with the option off, where the close event is queued as well.
        world.Frame();
        EXPECT_EQ(events.seen.back(), "closed");
    }
}

TEST_F(AdNetworkTest, TheRewardComesOnlyAtTheEndOfTheCountdownOrFromTheRewardAction) {
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    struct Case {
        const char* name;
        // Takes the fixture as a parameter because these lambdas capture nothing, which lets the
        // table be built before any advert exists.
        std::function<void(AdNetworkTest&)> act;
        std::vector<std::string> after; // events after opened + impression
    } cases[] = {
        {"closed early",
         [](AdNetworkTest& t) {
             t.Frames(60);
             EXPECT_TRUE(t.network.UserClose());
         },
         {"closed"}},
        {"watched to the end",
         [](AdNetworkTest& t) {
             // The countdown takes 300 frames at most; the extra one keeps the case clear of
             // rounding at the boundary.
             t.Frames(5 * 60 + 1);
             EXPECT_TRUE(t.network.UserClose());
         },
         {"reward", "closed"}},
        {"reward action",
         [](AdNetworkTest& t) { EXPECT_TRUE(t.network.UserEarnReward()); },
         {"reward", "closed"}},
        {"failed on screen",
         [](AdNetworkTest& t) { EXPECT_TRUE(t.network.FailOnScreen("Renderer lost")); },
         {"failed: Renderer lost"}},
    };
    for (const auto& c : cases) {
        auto ad = LoadNow<eng::RewardedAd>();
        ASSERT_TRUE(ad);
        Events events;
        events.Attach(*ad);
        ad->Show([&](const eng::Reward& r) {
            EXPECT_EQ(r.amount, 10);
            events.seen.push_back("reward");
        });
        ASSERT_TRUE(network.OnScreen()) << c.name;
        EXPECT_TRUE(network.OnScreen()->rewardPending) << c.name;
        EXPECT_TRUE(network.OnScreen()->closeAllowed) << c.name << ": rewarded adverts may be left early";
        c.act(*this);
        // Running 302 frames outlasts a whole countdown, so a reward still ticking after an early
        // close would show up in the list.
        Frames(5 * 60 + 2); // nothing further comes once it has left the screen
        std::vector<std::string> expected{"opened", "impression"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(events.seen, expected) << c.name;
        EXPECT_FALSE(network.OnScreen()) << c.name;
    }
}

TEST_F(AdNetworkTest, AnInterstitialCanBeClosedOnlyAfterItsCountdownAndIsLabelledAsATestAdvert) {
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    // Set before the load, so that this advert gets a countdown of 2 s instead of the default.
    network.Script(eng::AdFormat::Interstitial).countdown = 2;
    auto ad = LoadNow<eng::InterstitialAd>();
    ad->Show();
    auto view = network.OnScreen();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->label, "Test Ad");
    EXPECT_FALSE(view->rewardPending);
    EXPECT_FALSE(view->closeAllowed);
    EXPECT_FALSE(network.UserEarnReward()) << "an interstitial has no reward";
    Frames(60);
    // After 60 frames 2 - 1 = 1 s is left, with a tolerance of 0.05 s for about three frames of
    // drift. The next 61 bring the total to 121 frames, just past the 2 s.
    EXPECT_NEAR(network.OnScreen()->countdownRemaining, 1.0, 0.05);
    EXPECT_FALSE(network.UserClose());
    Frames(61);
    EXPECT_TRUE(network.OnScreen()->closeAllowed);
    EXPECT_TRUE(network.UserClose());
}

TEST_F(AdNetworkTest, AnAdvertShowsOnceNotAfterItExpiresAndNotOverAnother) {
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    auto first = LoadNow<eng::InterstitialAd>();
    auto second = LoadNow<eng::InterstitialAd>();
    // Comes after the first two loads on purpose: they keep the default lifetime, and only the
    // third advert expires after one second.
    network.Script(eng::AdFormat::Interstitial).expireAfter = 1.0;
    auto expiring = LoadNow<eng::InterstitialAd>();
    Events a, b, c;
    a.Attach(*first);
    b.Attach(*second);
    c.Attach(*expiring);

    first->Show();
    second->Show();
    // The list holds the failure alone, so a refused show raises neither "opened" nor
    // "impression".
    EXPECT_EQ(b.seen, (std::vector<std::string>{"failed: Another full-screen ad is already showing."}));
    // These five seconds do two jobs: they finish the countdown of the first advert and carry the
    // third past its one-second expiry.
    Frames(5 * 60);
    network.UserClose();
    EXPECT_FALSE(first->CanShowAd());
    first->Show();
    EXPECT_EQ(a.seen.back(), "failed: The ad has already been shown.");

    EXPECT_FALSE(expiring->CanShowAd());
    expiring->Show();
    EXPECT_EQ(c.seen, (std::vector<std::string>{"failed: The ad has expired."}));
    // Refused shows count as well: first, second, first again and expiring make 4, although only
    // one advert reached the screen.
    EXPECT_EQ(network.ShowsRequested(eng::AdFormat::Interstitial), 4);
}

// Destroyed while on screen, an advert stays until the person closes it and hears its events up to its
// close; after that, and for one destroyed off screen, nothing more comes.
TEST_F(AdNetworkTest, ADestroyedAdvertStaysOnScreenUntilClosedThenHearsNothingMore) {
    // The option is left alone here, because the case depends on events still being queued when
    // the advert is destroyed.
    auto ad = LoadNow<eng::InterstitialAd>();
    Events events;
    events.Attach(*ad);
    ad->Show();    // events queued for the next frame (option off)
    ad->Destroy(); // before they arrive
    // Watches the lifetime without prolonging it. While the advert is on screen something other
    // than the test has to keep it alive, and the last check on this pointer proves that it is let
    // go after the close.
    std::weak_ptr<eng::InterstitialAd> weak = ad;
    ad.reset(); // the app lets go of it, as a reload does
    Frames(2);
    EXPECT_TRUE(network.OnScreen());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression"}));
    for (int i = 0; i < 6 * 60; ++i)
        world.Frame();
    ASSERT_TRUE(network.UserClose());
    Frames(2);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "closed"}));
    EXPECT_FALSE(network.OnScreen());
    // Returns false because no interstitial is live any more to receive the event.
    EXPECT_FALSE(network.RaisePaid(eng::AdFormat::Interstitial, {1, "USD"}));
    EXPECT_TRUE(weak.expired());

    auto other = LoadNow<eng::InterstitialAd>();
    Events quiet;
    quiet.Attach(*other);
    other->Destroy();
    // Showing a destroyed advert does nothing at all; not even a failure event is raised.
    other->Show();
    Frames(2);
    EXPECT_TRUE(quiet.seen.empty());
    EXPECT_FALSE(network.OnScreen());
}

TEST_F(AdNetworkTest, BannersGoOnScreenWhenLoadedStayHiddenWhenHiddenAndVanishWhenDestroyed) {
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    std::vector<std::string> seen;
    // The handlers outlive this call, so they copy the name; the list is held by reference and has
    // to outlive the banners' events.
    auto watch = [&](eng::BannerView& v, std::string name) {
        v.OnBannerAdLoaded = [&seen, name] { seen.push_back(name + " loaded"); };
        v.OnBannerAdLoadFailed = [&seen, name](const eng::LoadAdError& e) {
            seen.push_back(name + " failed " + e.message);
        };
        v.OnAdImpressionRecorded = [&seen, name] { seen.push_back(name + " impression"); };
    };
    auto shown = eng::BannerView::Create(kUnit, eng::AdSize::Banner, eng::AdPosition::Bottom);
    auto hidden = eng::BannerView::Create(kUnit, eng::AdSize::MediumRectangle, eng::AdPosition::TopLeft);
    auto dropped = eng::BannerView::Create(kUnit, eng::AdSize::Banner, eng::AdPosition::Top);
    watch(*shown, "shown");
    watch(*hidden, "hidden");
    watch(*dropped, "dropped");
    for (auto* v : {shown.get(), hidden.get(), dropped.get()})
        v->LoadAd({});
    // Hidden while its load is still running: the load goes on and reports "loaded", but no
    // impression is recorded.
    hidden->Hide();
    // Loads are counted by format, and the hidden banner is a MediumRectangle, so only shown and
    // dropped make up the 2. Destroying dropped cancels its load and leaves 1.
    EXPECT_EQ(network.LoadsInFlight(eng::AdFormat::Banner), 2);
    dropped->Destroy();
    EXPECT_EQ(network.LoadsInFlight(eng::AdFormat::Banner), 1);
    Frames(60);

    EXPECT_EQ(seen, (std::vector<std::string>{"shown loaded", "shown impression", "hidden loaded"}));
    auto banners = network.Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].format, eng::AdFormat::Banner);
    EXPECT_EQ(banners[0].position, eng::AdPosition::Bottom);
    EXPECT_EQ(banners[0].size, (eng::AdSize{320, 50}));
    EXPECT_TRUE(banners[0].visible);
    EXPECT_EQ(banners[1].format, eng::AdFormat::MediumRectangle);
    EXPECT_EQ(banners[1].size, (eng::AdSize{300, 250}));
    EXPECT_TRUE(banners[1].loaded);
    EXPECT_FALSE(banners[1].visible);

    network.Script(eng::AdFormat::Banner).fill = false;
    shown->LoadAd({});
    Frames(60);
    // A banner reports a missing fill as a load failure, unlike the full-screen load above, which
    // hands over two empty values.
    EXPECT_EQ(seen.back(), "shown failed No fill.");
}

TEST_F(AdNetworkTest, ClicksOpenTheAdvertisersPageAndPaidEventsReachTheNewestLiveAdvert) {
    eng::MobileAds::SetRaiseAdEventsOnMainThread(true);
    auto older = LoadNow<eng::AppOpenAd>();
    auto newer = LoadNow<eng::AppOpenAd>();
    Events o, n;
    o.Attach(*older);
    n.Attach(*newer);
    EXPECT_TRUE(network.RaisePaid(eng::AdFormat::AppOpen, {1500, "EUR"}));
    EXPECT_TRUE(o.seen.empty());
    EXPECT_EQ(n.seen, (std::vector<std::string>{"paid EUR 1500"}));
    // Live adverts are looked up by format, so the two app-open adverts do not count for a
    // rewarded event.
    EXPECT_FALSE(network.RaisePaid(eng::AdFormat::Rewarded, {1, "USD"})) << "no rewarded advert is live";

    newer->Show();
    EXPECT_TRUE(network.UserClick());
    EXPECT_EQ(n.seen.back(), "click");
    // The cast checks that the world uses the recording opener, which stores addresses instead of
    // opening a browser.
    auto* opener = dynamic_cast<eng::RecordingUrlOpener*>(world.Get<eng::AppService>().opener.get());
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->opened, (std::vector<std::string>{network.clickUrl}));
    EXPECT_TRUE(network.OnScreen()) << "a click leaves the advert on screen";
}

TEST_F(AdNetworkTest, InitialisationCompletesWithAStatusPerAdapterAndOpensTheInspector) {
    std::optional<eng::AdInspectorError> early;
    // The callback gets an empty optional on success, so a value in early proves both that it ran
    // and that it carried an error.
    eng::MobileAds::OpenAdInspector([&](auto e) { early = e; });
    world.Frame();
    ASSERT_TRUE(early) << "the inspector needs an initialised SDK";

    int calls = 0;
    eng::MobileAds::Initialize([&](const eng::InitializationStatus& s) {
        ++calls;
        EXPECT_FALSE(s.adapters.empty());
    });
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(network.initialized());
    bool opened = false;
    // Starts from false and is set only by a callback without an error, so a callback that does
    // not run fails the case too.
    eng::MobileAds::OpenAdInspector([&](auto e) { opened = !e; });
    world.Frame();
    EXPECT_TRUE(opened);
}

TEST(MainThreadDispatcherTest, QueuedWorkRunsAtTheNextFrameInOrderAndWorkQueuedByItWaitsAFrameMore) {
    eng::World world;
    std::vector<std::string> ran;
    eng::MainThreadDispatcher::Post([&] {
        ran.push_back("a");
        // Posted while the queue is being run. Leaving it for the following frame keeps work that
        // posts itself again from holding one frame forever.
        eng::MainThreadDispatcher::Post([&] { ran.push_back("c"); });
    });
    eng::MainThreadDispatcher::Post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    world.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    world.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
