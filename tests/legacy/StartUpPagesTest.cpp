// SPDX-License-Identifier: MIT
// The manager's start-up path, the pop-up rule and the pages, in the sample flow as the app builds it.
#include "LegacyFixture.h"
#include "legacy/CoinsAddedPopUp.h"
#include "legacy/ExitPopUp.h"
#include "legacy/LCMoreGames.h"
#include "legacy/MenuAdPage.h"
#include "legacy/RatePage.h"
#include "legacy/SharePage.h"
#include "legacy/WebViewController.h"
#include "legacy/WelcomeGiftPage.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"

using eng::StoredSettings;
using legacytest::LegacyTest;

namespace {
// Runs the manager's start-up and its pages in a headless World and checks which page is up at
// which moment. A test that stands for a later run stores IsGotWelcomeGift before StartSampleFlow,
// because the start-up path chooses between gift and menu by it. Time is counted in frames, 60 to
// the second, so delays are checked from both sides, just before and just after they end. Stored
// settings outlive a Launch, while the manager's own fields start afresh. Shown takes a missing
// page as not shown, so an expected false does not prove that the page exists.
bool Shown(const eng::Component* c) {
    return c && c->sceneObject().IsShown();
}
} // namespace

TEST_F(LegacyTest, TheFirstRunOffersTheWelcomeGiftAndLoadsNoMenu) {
    StartSampleFlow();
    // The field holds the count of earlier runs, while the stored value is already raised for the
    // next one: 0 here, 1 in the settings. The default of -1 would tell an unwritten setting from
    // a stored 0.
    EXPECT_EQ(manager().SessionCount, 0);
    EXPECT_EQ(StoredSettings::GetInt("SessionCount", -1), 1);
    // The gift is marked as given when it is offered, before the claim button is pressed.
    EXPECT_EQ(StoredSettings::GetString("IsGotWelcomeGift"), "true");
    EXPECT_TRUE(Shown(WelcomeGiftPage::instance().Get()));
    EXPECT_FALSE(manager().Loading->shownFlag());
    // Longer than the 8 s a start without the advert's picture waits for the menu, so a timed load
    // would have shown by now.
    Seconds(10);
    EXPECT_FALSE(manager().IsMenuLoaded) << "the gift path loads no menu";

    StoredSettings::SetInt("Coins", 5);
    WelcomeGiftPage::instance()->claimBtnClick();
    // 5 stored coins plus the gift of 1000: the claim adds to the balance and does not replace it.
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 1005);
    EXPECT_FALSE(Shown(WelcomeGiftPage::instance().Get()));
    Frames(3);
    EXPECT_TRUE(manager().IsMenuLoaded) << "after the gift the start-up path goes on to the menu";
}

TEST_F(LegacyTest, LaterRunsWaitForTheMenuAndOpenTheMenuAdvertOnce) {
    StoredSettings::SetString("IsGotWelcomeGift", "true");
    StoredSettings::SetInt("SessionCount", 4);
    StartSampleFlow();
    AdManager& m = manager();
    EXPECT_EQ(m.SessionCount, 4);
    EXPECT_EQ(StoredSettings::GetInt("SessionCount"), 5);
    // With the advert's picture the menu loads on the next frame and the advert opens 1 s after.
    Frames(2);
    EXPECT_TRUE(m.IsMenuLoaded);
    EXPECT_FALSE(m.Loading->shownFlag());
    EXPECT_TRUE(m.IsMenuAdOpened);
    // 0.9 s is 54 frames and the 0.2 s below another 12, so the two checks stand on either side of
    // the 60 frames the advert waits.
    Seconds(0.9);
    EXPECT_FALSE(Shown(MenuAdPage::instance().Get()));
    Seconds(0.2);
    EXPECT_TRUE(Shown(MenuAdPage::instance().Get()));
    MenuAdPage::instance()->Close();
    // The advert is closed first, so that only a second opening could show it again; 2 s is twice
    // its delay.
    world().LoadSceneNow("MenuSample");
    Seconds(2);
    EXPECT_FALSE(Shown(MenuAdPage::instance().Get())) << "once per process";

    // Without the picture the menu waits 8 s under the loading overlay.
    Launch();
    world().LoadSceneNow("PushController");
    // The picture has to go after the scene has made the manager and before the first frame, in
    // which the start-up path looks for it.
    manager().menuAdImg = {};
    Frames(1);
    EXPECT_TRUE(manager().Loading->shownFlag());
    // 1 frame and 474 more make 475, still short of the 480 frames in 8 s; the next 12 pass that
    // mark and the menu replaces this scene.
    Seconds(7.9);
    EXPECT_EQ(world().activeScene().name, "PushController");
    Seconds(0.2);
    EXPECT_EQ(world().activeScene().name, "MenuSample");
    EXPECT_EQ(world().activeScene().buildIndex, 1);
    EXPECT_FALSE(manager().Loading->shownFlag());
    Seconds(2);
    EXPECT_FALSE(manager().IsMenuAdOpened);
}

// Starting at the sample menu (the README's way in) puts the menu up once: the start-up sees it is there and
// does not build it again, so the social strip moves one step per launch and offers every network in turn.
TEST_F(LegacyTest, StartingAtTheSampleMenuBuildsItOncePerLaunch) {
    StoredSettings::SetString("IsGotWelcomeGift", "true");
    const char* offered[] = {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"};
    for (int launch = 0; launch < 4; ++launch) {
        // SetUp has already made the first World, so only the later rounds launch again; the
        // stored settings carry the strip's position across.
        if (launch > 0) Launch();
        StartSampleFlow();
        // Leaves room for the 8 s wait, so that a late second build of the menu would be seen as
        // an extra step in the stored position.
        Seconds(10);
        EXPECT_EQ(world().activeScene().name, "MenuSample");
        // Each build of the menu moves the stored value by one, so after the launch numbered 2 it
        // is 3; building twice would put it ahead.
        EXPECT_EQ(StoredSettings::GetInt("ScocialBtnType"), launch + 1) << "launch " << launch;
        eng::SceneObject* shown = nullptr;
        for (const char* name : offered)
            if (eng::SceneObject* b = world().FindAny(name); b && b->IsShown()) shown = b;
        ASSERT_NE(shown, nullptr) << "launch " << launch;
        EXPECT_EQ(shown->name, offered[launch]);
    }
}

TEST_F(LegacyTest, ThePopUpRuleOpensRateThenShareAfterTheLevel) {
    StoredSettings::SetString("IsGotWelcomeGift", "true");
    StartSampleFlow();
    AdManager& m = manager();
    // Level 3 is in both lists and level 4 in the sharing list alone, so level 3 shows which
    // pop-up goes first and level 4 reaches sharing without rating.
    m.RatingPopInLevels = {3};
    m.SharingPopInLevels = {3, 4};
    auto& app = world().Get<eng::AppService>();
    app.reachability = eng::NetworkReachability::NotReachable;
    EXPECT_FALSE(m.CheckAndDisplayPopUp(3)) << "offline: no rate pop-up either";
    EXPECT_FALSE(m.IsCallPending("ShowRatePopUp"));
    app.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    // True means a pop-up has been scheduled, not that it is on screen: the page opens 1 s later.
    EXPECT_TRUE(m.CheckAndDisplayPopUp(3));
    Seconds(0.9);
    EXPECT_FALSE(Shown(RatePage::instance().Get()));
    Seconds(0.2);
    EXPECT_TRUE(Shown(RatePage::instance().Get()));
    // Thanking is enough to count as rated. With IsRated stored, the same level 3 falls through to
    // the share page in the next check.
    RatePage::instance()->ThankYouClick();
    EXPECT_EQ(StoredSettings::GetString("IsRated"), "true");

    EXPECT_TRUE(m.CheckAndDisplayPopUp(3));
    Seconds(1.1);
    EXPECT_TRUE(Shown(SharePage::instance().Get()));
    SharePage::instance()->ShareClick();
    EXPECT_EQ(StoredSettings::GetString("IsFBShared"), "true");
    // Both pop-ups are used up for level 3, and level 7 is in neither list, so the two refusals
    // have different reasons.
    EXPECT_FALSE(m.CheckAndDisplayPopUp(3));
    EXPECT_FALSE(m.CheckAndDisplayPopUp(7));

    // Makes sharing available again, so that the missing network is the only thing left to refuse
    // level 4.
    StoredSettings::SetString("IsFBShared", "false");
    world().Get<eng::AppService>().reachability = eng::NetworkReachability::NotReachable;
    EXPECT_FALSE(m.CheckAndDisplayPopUp(4)) << "offline opens nothing";
    world().Get<eng::AppService>().reachability = eng::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_TRUE(m.CheckAndDisplayPopUp(4));
}

TEST_F(LegacyTest, StarsLightBelowTheChoiceAndFourOrMoreOfferTheStore) {
    StartSampleFlow();
    RatePage& rate = *RatePage::instance().Get();
    rate.Open();
    // Counts the lit stars without looking at their places, so the checks below are about how many
    // are lit.
    const auto lit = [&] {
        int n = 0;
        for (auto& s : rate.FillStars)
            n += s->shownFlag() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    rate.StarClick(3);
    EXPECT_EQ(lit(), 3);
    EXPECT_TRUE(rate.ThankYouBtn->shownFlag());
    EXPECT_FALSE(rate.RateBtn->shownFlag());
    rate.StarClick(5);
    EXPECT_EQ(lit(), 5);
    EXPECT_TRUE(rate.RateBtn->shownFlag());
    EXPECT_FALSE(rate.ThankYouBtn->shownFlag());
    // A choice lights stars up to its number and clears none: after 5, choosing 4 still leaves 5
    // lit.
    rate.StarClick(4);
    EXPECT_EQ(lit(), 5) << "a lower choice leaves the higher stars lit";

    int heard = 0;
    // The listener writes to a local counter, so the subscription is kept in a variable and ended
    // as soon as the click has been counted.
    eng::Subscription hearing = RatePage::RateSuccessCallBack().Subscribe([&] { ++heard; });
    rate.RateClick();
    EXPECT_EQ(heard, 1);
    hearing.Reset();
    auto* opener = dynamic_cast<eng::RecordingUrlOpener*>(world().Get<eng::AppService>().opener.get());
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->opened.back(), "market://details?id=" + eng::Application::identifier());
}

TEST_F(LegacyTest, TheCoinsAddedTextsFollowTheRewardKind) {
    StartSampleFlow();
    CoinsAddedPopUp& page = *CoinsAddedPopUp::instance().Get();
    struct Case {
        int coins;
        RewardDescType kind;
        const char* desc;
    };
    // The rows share one open page and their order matters: the welcome gift sets no description,
    // so the second row expects the text left by the first, and the last row expects it cleared.
    const Case cases[] = {{1000, RewardDescType::WatchVideo, "Thank you for Watching!"},
                          {50, RewardDescType::WelcomeGift, "Thank you for Watching!"}, // keeps the last one
                          {20, RewardDescType::Sharing, "Thank you for Sharing!"},
                          {30, RewardDescType::Rating, "Thank you for Rating!"},
                          {40, RewardDescType::Other, ""}};
    for (const Case& c : cases) {
        page.Open(c.coins, c.kind);
        EXPECT_EQ(page.Desc->text, c.desc) << c.coins;
        EXPECT_EQ(page.RewardDesc->text, "Your reward " + std::to_string(c.coins) + " Coins");
    }
    StoredSettings::SetInt("Coins", 0);
    page.CallBackWatch();
    // Watching from this page pays its own 200 coins, not the 40 of the row shown last, and closes
    // the page.
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 200);
    EXPECT_FALSE(Shown(&page));
}

TEST_F(LegacyTest, TheMoreGamesStripShowsOneItemPerOpeningInTurn) {
    StartSampleFlow();
    LCMoreGames& strip = *LCMoreGames::instance().Get();
    const auto shownItem = [&] {
        for (size_t i = 0; i < strip.MGList.size(); ++i)
            if (strip.MGList[i]->shownFlag()) return static_cast<int>(i);
        return -1;
    };
    strip.CreateMGList(3);
    std::vector<int> turns;
    for (int i = 0; i < 4; ++i) {
        // shownItem gives the first visible item, so an item left over from the turn before would
        // hide the new one; the test clears them all itself.
        for (auto& item : strip.MGList)
            item->SetShown(false);
        strip.SetMGList();
        turns.push_back(shownItem());
    }
    // Three items and four openings: the turn goes 0, 1, 2 and wraps to 0.
    EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 0}));
    // A count of 0 is the edge of the wrap-around: item 0 is still there and shows at every
    // opening.
    strip.CreateMGList(0);
    for (int i = 0; i < 2; ++i) {
        for (auto& item : strip.MGList)
            item->SetShown(false);
        strip.SetMGList();
        EXPECT_EQ(shownItem(), 0);
    }
    // Closed first, so that the check sees what Open does and not an earlier state.
    strip.Close();
    strip.Open();
    EXPECT_FALSE(Shown(&strip)) << "without in-house more-games entries the strip stays closed";
}

TEST_F(LegacyTest, TwoBackPressesOpenAndCloseTheExitPanel) {
    StartSampleFlow();
    ExitPopUp& exit = *ExitPopUp::instance().Get();
    EXPECT_FALSE(exit.ExitInNoNet->shownFlag());
    auto& input = world().Get<eng::InputService>();
    input.ScriptKeyPress(eng::Key::Back);
    // A scripted key press is acted on while frames run, so each press is followed by a few frames
    // before the panel is checked.
    Frames(3);
    EXPECT_TRUE(exit.ExitInNoNet->shownFlag());
    EXPECT_TRUE(exit.isNativeExtiOpened);
    input.ScriptKeyPress(eng::Key::Back);
    Frames(3);
    EXPECT_FALSE(exit.ExitInNoNet->shownFlag());
    EXPECT_FALSE(exit.isNativeExtiOpened);
    exit.YesClick();
    EXPECT_TRUE(world().quitRequested);
}

TEST_F(LegacyTest, BackClosesTheWebViewOverTheMenuBeforeTheExitPanelSeesIt) {
    StartSampleFlow();
    ExitPopUp& exit = *ExitPopUp::instance().Get();
    WebViewController& webView = *WebViewController::instance().Get();
    auto& input = world().Get<eng::InputService>();
    // The assertion ends only this lambda, not the test; the handler is invoked directly, without
    // any pointer input.
    const auto click = [&](const char* name) {
        eng::SceneObject* o = world().FindAny(name);
        ASSERT_TRUE(o) << name;
        o->FindComponent<eng::Button>()->onClick.Invoke();
    };
    const auto back = [&] {
        input.ScriptKeyPress(eng::Key::Back);
        Frames(3);
    };

    click("WebViewBtn");
    ASSERT_TRUE(world().FindAny("JavaWebView"));
    ASSERT_TRUE(webView.showWebView);
    back();
    EXPECT_FALSE(world().FindAny("JavaWebView")) << "the web view takes the press and closes";
    EXPECT_FALSE(webView.showWebView) << "and tells the app with its hide message";
    EXPECT_FALSE(exit.ExitInNoNet->shownFlag()) << "the exit panel behind it never saw the press";
    EXPECT_FALSE(exit.isNativeExtiOpened);
    back();
    EXPECT_TRUE(exit.ExitInNoNet->shownFlag()) << "with the web view gone, Back is the exit panel's again";
    back();
    EXPECT_FALSE(exit.ExitInNoNet->shownFlag());

    // Closed by its own button, the web view no longer holds the back key.
    click("WebViewBtn");
    click("JavaWebViewClose");
    Frames(2);
    EXPECT_FALSE(world().FindAny("JavaWebView"));
    // A single press has to reach the exit panel: if the closed web view still held the key, the
    // panel would stay hidden.
    back();
    EXPECT_TRUE(exit.ExitInNoNet->shownFlag());
}
