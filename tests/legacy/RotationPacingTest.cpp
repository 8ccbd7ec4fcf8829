// SPDX-License-Identifier: MIT
// The network rotation, the interstitial pacing, page events and the one-time video callbacks.
#include "LegacyFixture.h"
#include "legacy/AdController.h"

#include <vector>

using legacytest::LegacyTest;
using PageType = AdManager::PageType;

namespace {
// Pins down how AdManager chooses the next network, when it allows an advert and how page events
// lead to a show or a request. Tests set the rotation lists, indexes and switches directly on a
// bare manager, call it, step the simulated clock and read the outcome from its fields, its
// pending calls and the log. A slot in a rotation list holds a network code, with 0 for a slot
// that is switched off. These constants must match the logged wording, so a change to a log text
// has to be made here too.
constexpr const char* kIron = "----- Show Iron source Interstitial Ad";
constexpr const char* kAdmob = "----- Show Admobe Interstitial Ad";
constexpr const char* kThird = "----- Show Unity interstitial Ad";
constexpr const char* kWait = "------- Wait for addelay or Ads Not Activated";
constexpr const char* kOff = "----------- Ads Not Activated";
} // namespace

TEST_F(LegacyTest, OneAdvanceExaminesAtMostThreePositions) {
    struct Case {
        std::vector<int> list;
        int from;
        int expected;
    };
    // The search starts after `from`, wraps at the end and stops at the first slot in use or at
    // the third one examined. {0,0,0,2} from 3 examines 0, 1 and 2, all off, and stays at 2
    // without reaching the usable slot 3. {0,2,0,0} from 1 examines 2, 3 and 0 and ends at 0.
    const Case cases[] = {
        {{1, 2, 3}, -1, 0},   {{1, 2, 3}, 2, 0}, {{0, 0, 2}, -1, 2}, {{0, 0, 0, 2}, 3, 2},
        {{0, 2, 0, 0}, 1, 0}, {{5}, 0, 0},       {{0}, -1, 0},
    };
    AdManager& m = BareManager();
    for (const Case& c : cases) {
        m.RotationAdsList = c.list;
        m.AdIndexAtRAdsList = c.from;
        // The count of examined positions lives on the manager, so it is reset to give each case
        // its full three.
        m.RotationAdCheckCount = 0;
        m.setNextInterstitialAdIndex();
        EXPECT_EQ(m.AdIndexAtRAdsList, c.expected) << "list of " << c.list.size() << " from " << c.from;
    }
}

TEST_F(LegacyTest, StartPutsBothRotationsAtTheirFirstUsableSlot) {
    AdManager& m = BareManager();
    EXPECT_EQ(m.AdIndexAtRAdsList, 0);
    EXPECT_EQ(m.AdIndexAtVideoRAdsList, 0);
    // The leading zeros are skipped in both lists: the first slot in use is 2 in one and 1 in the
    // other.
    m.RotationAdsList = {0, 0, 2};
    m.RotationVideoAdsList = {0, 3, 1};
    m.SetInitialAdIndex();
    EXPECT_EQ(m.AdIndexAtRAdsList, 2);
    EXPECT_EQ(m.AdIndexAtVideoRAdsList, 1);
}

TEST_F(LegacyTest, DefaultPacingShowsTheNetworksInTurnNinetySecondsApart) {
    AdManager& m = BareManager();
    // Starting at minus the 90 s delay makes the delay count as already over at time 0, so the
    // first advert need not wait.
    EXPECT_FLOAT_EQ(m.LastAdShownTime, -90.0f);
    m.ShowAd();
    EXPECT_TRUE(Logged(kIron));
    EXPECT_EQ(m.AdIndexAtRAdsList, 1);
    ClearLog();
    // Half the delay, so the next show must be refused.
    Seconds(45);
    m.ShowAd();
    EXPECT_TRUE(Logged(kWait, eng::LogLevel::Error));
    EXPECT_FALSE(Logged(kAdmob));
    EXPECT_EQ(m.AdIndexAtRAdsList, 1) << "a refused show leaves the rotation";
    // The rotation goes on from index 1, where the refused show left it, and wraps back to the
    // first network. Each wait is just over 90 s.
    for (const char* line : {kAdmob, kThird, kIron}) {
        ClearLog();
        Seconds(91);
        m.ShowAd();
        EXPECT_TRUE(Logged(line)) << line;
    }
    EXPECT_TRUE(Logged(":::Adindex=0:::AdType=1:::count=3"));
}

TEST_F(LegacyTest, ASwitchedOffSlotStillUsesUpThePacingDelay) {
    AdManager& m = BareManager();
    m.RotationAdsList = {0, 0, 0, 2};
    // From index 3 the search meets three zeros and stops at 2, which leaves the rotation on a
    // slot that is off.
    m.AdIndexAtRAdsList = 3;
    m.RotationAdCheckCount = 0;
    m.setNextInterstitialAdIndex();
    ASSERT_EQ(m.AdIndexAtRAdsList, 2);
    // No frame runs between this reading and the check, so the two times must be equal.
    const float before = eng::Time::time();
    m.ShowAd();
    EXPECT_TRUE(Logged(kOff, eng::LogLevel::Error));
    EXPECT_FLOAT_EQ(m.LastAdShownTime, before);
    // The index still moves on, to the slot that holds network 2, but that one now has to wait out
    // the delay.
    EXPECT_EQ(m.AdIndexAtRAdsList, 3);
}

TEST_F(LegacyTest, RequestAdPreparesAfterHalfTheRemainingDelay) {
    AdManager& m = BareManager();
    // The clock has already moved during start-up, so only the rest of the 40 s is run.
    Seconds(40 - eng::Time::time());
    m.LastAdShownTime = 10;
    m.RequestAd(); // due at 100: prepares after (100 - 40) x 0.5 = 30 s
    EXPECT_TRUE(m.IsCallPending("RequestAdWithDelay"));
    const int requestLines = CountLogged("------- Request Ad IsEnableUnityInterstitial=False");
    EXPECT_EQ(requestLines, 1) << "only RequestAd's own line so far";
    // 29.8 s and then 30.2 s bracket the computed 30 s.
    Seconds(29.8);
    EXPECT_TRUE(m.IsCallPending("RequestAdWithDelay"));
    Seconds(0.4);
    EXPECT_FALSE(m.IsCallPending("RequestAdWithDelay"));
    EXPECT_EQ(CountLogged("------- Request Ad IsEnableUnityInterstitial=False"), 2);

    ClearLog();
    // Just past the due time of 100 s nothing remains to wait for, so both log lines appear within
    // the call and no delayed call is left.
    Seconds(100 - eng::Time::time() + 0.1);
    m.RequestAd();
    EXPECT_FALSE(m.IsCallPending("RequestAdWithDelay"));
    EXPECT_EQ(CountLogged("------- Request Ad IsEnableUnityInterstitial=False"), 2) << "prepared at once";

    ClearLog();
    world().Get<eng::AppService>().reachability = eng::NetworkReachability::NotReachable;
    m.RequestAd();
    EXPECT_TRUE(Logged("-------Gameconcontroller RequestAd"));
    EXPECT_EQ(CountLogged("------- Request Ad IsEnableUnityInterstitial=False"), 0)
        << "offline stops at once";
}

TEST_F(LegacyTest, EachPageEventActsOnItsOwnSwitch) {
    struct Case {
        PageType page;
        std::vector<int> switches;
        bool showsAfterWait;
        bool requests;
    };
    // A switch of 0 is off, and positions count from 0. Position 1 makes Menu request an advert
    // and LvlSelection show one; position 4 does the same for InGame and PreLF. The two LF rows
    // differ only in position 5, which decides whether it shows.
    const Case cases[] = {
        {PageType::Menu, {1, 0, 0, 4, 0, 6}, false, false},
        {PageType::Menu, {1, 2, 0, 4, 0, 6}, false, true},
        {PageType::LvlSelection, {1, 2, 0, 0, 0, 0}, true, false},
        {PageType::LvlSelection, {1, 0, 0, 4, 0, 6}, false, false},
        {PageType::Upgrade, {0, 0, 3, 0, 0, 0}, true, false},
        {PageType::InGame, {0, 0, 0, 0, 5, 0}, false, true},
        {PageType::InGame, {1, 2, 3, 0, 0, 0}, false, false},
        {PageType::LC, {1, 0, 0, 4, 0, 6}, true, false},
        {PageType::LF, {1, 0, 0, 4, 0, 6}, true, false},
        {PageType::LF, {1, 0, 0, 4, 0, 0}, false, false},
        {PageType::PreLF, {0, 0, 0, 0, 5, 0}, true, false},
        {PageType::PreLF, {1, 0, 0, 4, 0, 6}, false, false},
    };
    AdManager& m = BareManager();
    for (const Case& c : cases) {
        // A ShowAd still pending from the previous case would otherwise be taken for this one's.
        m.CancelCalls();
        ClearLog();
        m.AdInPages = c.switches;
        m.RunActions(c.page, 5, 0);
        EXPECT_TRUE(Logged(std::string("----- RunActions pageType=") + AdManager::PageName(c.page)));
        // The show is scheduled rather than made at once, and no frame runs in this loop, so it
        // can be seen waiting.
        EXPECT_EQ(m.IsCallPending("ShowAd"), c.showsAfterWait) << AdManager::PageName(c.page);
        EXPECT_EQ(Logged("-------Gameconcontroller RequestAd"), c.requests) << AdManager::PageName(c.page);
    }
}

TEST_F(LegacyTest, TheLevelCompleteWaitComesFromItsSetting) {
    AdManager& m = BareManager();
    m.LcAdDelay = 2;
    m.RunActions(PageType::LC, 1, 0);
    // 1.9 s and then 2.1 s bracket the wait of 2 s set above.
    Seconds(1.9);
    EXPECT_TRUE(m.IsCallPending("ShowAd"));
    Seconds(0.2);
    EXPECT_FALSE(m.IsCallPending("ShowAd"));
    EXPECT_TRUE(Logged(kIron));
}

TEST_F(LegacyTest, RewardedVideoRotationAndOneTimeCallbacks) {
    AdManager& m = BareManager();
    // With no slot selected the coins and the type are still stored, but no video is started.
    m.AdIndexAtVideoRAdsList = -1;
    m.ShowRewardVideo(50, RewardType::DoubleCoins);
    EXPECT_EQ(m.VideoRewardCoins, 50);
    EXPECT_EQ(m.VideoRewardType, RewardType::DoubleCoins);
    EXPECT_FALSE(Logged("reward based video"));

    m.AdIndexAtVideoRAdsList = 0;
    int runs = 0;
    bool rewarded = false;
    m.ShowRewardVideoWithCallback([&](bool r) {
        ++runs;
        rewarded = r;
    });
    EXPECT_TRUE(Logged("-------- Show Iron Source reward based video"));
    EXPECT_EQ(m.AdIndexAtVideoRAdsList, 1);
    EXPECT_EQ(m.VideoRewardCoins, 50) << "the callback form keeps the coins";
    m.VideoWatchedSuccessfully(true);
    // The callback is used up by the first report, so the second one finds nothing to run.
    m.VideoWatchedSuccessfully(true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(rewarded);
}

TEST_F(LegacyTest, TheVideoRequestSwitchesTheThirdNetworkOnAtItsCode) {
    auto* controller = world().CreateObject("AdController")->AddComponent<AdController>();
    AdManager& m = BareManager();
    m.RotationVideoAdsList = {1, 2};
    ClearLog();
    m.RequestRewardVideo();
    EXPECT_EQ(CountLogged("------- Request Ad IsEnableUnityReward=False"), 2);
    EXPECT_FALSE(controller->IsThirdNetworkRewardEnabled);
    // Code 3 is the third network. It sits in the middle here, so the request has to look beyond
    // the first slot to switch it on.
    m.RotationVideoAdsList = {2, 3, 1};
    m.RequestRewardVideo();
    EXPECT_TRUE(controller->IsThirdNetworkRewardEnabled);
}

TEST_F(LegacyTest, TheCategoryPicksTheMenuAdvertDocument) {
    struct Case {
        int category;
        const char* document;
    };
    // Categories outside the known range, on either side, give an empty name.
    for (const Case& c : {Case{0, "Driving.xml"}, Case{6, "Match3.xml"}, Case{7, "Innovative.xml"},
                          Case{8, ""}, Case{-1, ""}})
        EXPECT_EQ(AdManager::CategoryDocument(c.category), c.document) << c.category;
    for (int category : {7, 8}) {
        world().BeginBuild(); // settings in before the manager is created
        auto* m = world().CreateObject("M")->AddComponent<AdManager>();
        m->CategoryXmlFolderUrl = "http://host/categoryxml/";
        m->Game_Category = static_cast<AdManager::GameCategory>(category);
        world().EndBuild();
        // An empty document name gives an empty address, not the bare folder.
        EXPECT_EQ(m->MenuAdUrl, category == 7 ? "http://host/categoryxml/Innovative.xml" : "");
    }
}
