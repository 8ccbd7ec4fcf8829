// SPDX-License-Identifier: MIT
// The toast, the big advert by orientation and on the way back to the menu, the menu's placement rules,
// and the coins panel's rewarded share and subscription.
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoShare.h"
#include "publisher/VexoUI.h"

#include <memory>

using nlohmann::json;

namespace {

// Fixture for the promotion tests. The start is aimed at a closed address, so no picture comes
// from a server: each test that needs one puts it into the in-house entry itself, then drives the
// publisher UI through VexoBridge or by button clicks and reads the result from VexoUI.
class PromotionUi : public pubtest::PublisherTest {
protected:
    // Returns void because ASSERT_TRUE may only be used in a void function; `extra` is handed on
    // as further settings of the installation.
    void Boot(json extra = json::object()) {
        StartAt(sdktest::ClosedAddress(), extra);
        ASSERT_TRUE(PumpUntilHeard());
    }
    // Dereferences the instance without a check, so it may only be called while a VexoUI is in the
    // world.
    VexoUI& ui() { return *VexoUI::instance(world()).Get(); }
    bool ToastShown() { return ui().objToastMsg->shownFlag(); }
    // Stands in for a finished download: a single opaque pixel is enough, as these tests ask
    // whether an entry has a picture, not what it looks like.
    void Picture(const InHouseAdsEntry& entry, const char* name) {
        entry->sprite =
            eng::Sprite(name, std::make_shared<eng::ImageRGBA>(eng::ImageRGBA{1, 1, {9, 9, 9, 255}}));
    }
};

// The toasts come at 0, 0.5 and 1 s. Were the earlier timers still running, the first would hide
// the toast at 2 s and the second at 2.5 s; it is still up at 2.9 s and gone at 3.05 s, so only
// the third one's 2 s count.
TEST_F(PromotionUi, EachToastReplacesTheLastAndTheToastGoes2SecondsAfterTheThird) {
    Boot();
    // Hidden first, so that the first check in the loop proves the message itself brought the
    // toast up.
    ui().objToastMsg->SetShown(false);
    for (const char* text : {"one", "two", "three"}) {
        VexoBridge::ToastMessage(text);
        EXPECT_EQ(ui().textToastMsg->text, text);
        EXPECT_TRUE(ToastShown());
        Seconds(0.5);
    }
    Seconds(1.4); // 1.9 s after the third
    EXPECT_TRUE(ToastShown());
    Seconds(0.15);
    EXPECT_FALSE(ToastShown());
}

TEST_F(PromotionUi, ToastsWithoutThePublisherUiAreDropped) {
    Boot();
    world().Destroy(world().FindAny("VexoUI"));
    Frames(1);
    VexoBridge::ToastMessage("nobody sees this");
    // Looked up in the world rather than through ui(), whose instance was destroyed above; the
    // toast's object is expected to outlive it.
    EXPECT_FALSE(world().FindAny("ToastMsg")->shownFlag());
}

struct Orientation {
    eng::ScreenOrientation orientation;
    bool landscapePicture, portraitPicture;
    // Portrait comes first here but second in the picture pair above, which matters when adding
    // rows. The third row is an upright screen with only the landscape picture: neither panel
    // shows, as the other orientation's picture is no substitute.
    bool portraitShown, landscapeShown;
};
const Orientation kOrientations[] = {
    {eng::ScreenOrientation::Portrait, true, true, true, false},
    {eng::ScreenOrientation::Landscape, true, true, false, true},
    {eng::ScreenOrientation::Portrait, true, false, false, false},
    {eng::ScreenOrientation::Landscape, false, true, false, false},
};

class BigAdvert : public PromotionUi, public ::testing::WithParamInterface<Orientation> {};

TEST_P(BigAdvert, ThePanelOfTheOrientationShowsOnlyWithItsPicture) {
    const Orientation& c = GetParam();
    Boot();
    world().Get<eng::AppService>().orientationOverride = c.orientation;
    if (c.landscapePicture) Picture(inHouse().bigAdData, "bigadlandscape/x");
    if (c.portraitPicture) Picture(inHouse().bigAdDataPortrait, "bigadportrait/x");
    VexoBridge::ShowBigAd();
    EXPECT_EQ(ui().bigAdContentP.rect->shownFlag(), c.portraitShown);
    EXPECT_EQ(ui().bigAdContentL.rect->shownFlag(), c.landscapeShown);
    EXPECT_EQ(ui().IsBigAdActive(), c.portraitShown || c.landscapeShown);
    ui().ButtonCloseBigAd();
    EXPECT_FALSE(ui().IsBigAdActive());
}

INSTANTIATE_TEST_SUITE_P(Orientations, BigAdvert, ::testing::ValuesIn(kOrientations));

TEST_F(PromotionUi, TheDownloadButtonOpensThePackageOfThePanelAsLastFilled) {
    Boot();
    Picture(inHouse().bigAdDataPortrait, "bigadportrait/x");
    inHouse().bigAdDataPortrait->appId = "com.first";
    VexoBridge::ShowBigAd();
    // The entry changes while the panel is still open, so the click below tells whether the second
    // ShowBigAd filled the button anew or left it at com.first.
    inHouse().bigAdDataPortrait->appId = "com.second";
    VexoBridge::ShowBigAd();
    Frames(1);
    // Drops what was opened before, so that the exact comparison below sees the click's address
    // alone.
    Opened();
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "btnDownloadPortrait"}})["ok"].get<bool>());
    Frames(1);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.second"});
}

TEST_F(PromotionUi, TheBannerComesBackOnceWhenAnOverlayClosesIfTheInstallationAsks) {
    Boot({{"loadBannerOnClose", true}});
    EXPECT_TRUE(ui().loadBannerOnClose);
    // No advert is open here: the close button alone uses up the request. The test follows the
    // flag, not the banner.
    ui().ButtonCloseBigAd();
    EXPECT_FALSE(ui().loadBannerOnClose);
}

TEST_F(PromotionUi, EveryMatchingPlacementRuleAppliesInOrderSoTheLastOneWins) {
    // At 0.5625 the first two ranges match and the third does not. The title ends at 4, 5, 6, so a
    // later match overrides an earlier one, while a later rule out of range changes nothing.
    json rules = json::array({{{"range", {0.5, 0.6}}, {"object", "title"}, {"pos", {1, 2, 3}}},
                              {{"range", {0.56, 0.57}}, {"object", "title"}, {"pos", {4, 5, 6}}},
                              {{"range", {0.7, 0.8}}, {"object", "title"}, {"pos", {7, 8, 9}}}});
    ASSERT_TRUE(Send({{"cmd", "aspect"}, {"value", 0.5625}})["ok"].get<bool>());
    Boot({{"placementRules", rules}});
    Frames(2);
    json title = Send({{"cmd", "inspect"}, {"object", "title"}});
    EXPECT_EQ(title["localPosition"], json({4, 5, 6})) << title.dump();
}

struct ReturnCase {
    int delayInAds;
    double secondsOnResults; // the results screen shows its interstitial 0.15 s after it opens
    bool interstitialFilled;
    // Numbers of the returns, counted from 1, after which the big advert is up.
    std::vector<int> bigAdvertAfter;
};
// A big advert is due on the 1st, 4th and 7th return; it shows only once delayInAds has passed since the
// last full-screen advert on screen (the results screen's interstitial, or a big advert before).
const ReturnCase kReturns[] = {
    {0, 1, true, {1, 4, 7}},   {30, 1, true, {}},   {30, 29.5, true, {}},
    {30, 31, true, {1, 4, 7}}, {30, 1, false, {1}},
};

class BigAdvertOnReturn : public PromotionUi, public ::testing::WithParamInterface<ReturnCase> {};

// With a delay of 30 s, 29.5 s on the results screen leaves about 29.35 s since the interstitial,
// too few, while 31 s leaves about 30.85 s. Without a fill the first return shows its advert, and
// the 4th and 7th follow only seconds later, so that advert holds them back.
TEST_P(BigAdvertOnReturn, GreetsThePlayerBackOnTheMenuInTheBridgesRotationAndPacing) {
    const ReturnCase& c = GetParam();
    // Boot is not used because the network must be scripted between the start and the pumping,
    // before the first interstitial is requested.
    StartAt(sdktest::ClosedAddress(),
            {{"basicSettings", {{"adsVisibility", 1}, {"delayInAds", c.delayInAds}}}});
    eng::SimulatedAdNetwork& network = world().Get<eng::SimulatedAdNetwork>();
    network.Script(eng::AdFormat::Interstitial).countdown = 0; // closable at once
    network.Script(eng::AdFormat::Interstitial).fill = c.interstitialFilled;
    ASSERT_TRUE(PumpUntilHeard());
    ASSERT_TRUE(Pump([&] { return network.LoadsRequested(eng::AdFormat::Interstitial) > 0; }));
    Seconds(1); // the first interstitial is in (or failed)
    Picture(inHouse().bigAdDataPortrait, "bigadportrait/x");
    std::vector<int> shownAfter;
    for (int run = 1; run <= 7; ++run) {
        world().LoadSceneNow("LevelComplete");
        Frames(2);
        Seconds(c.secondsOnResults);
        // Closed only after the whole wait, so the 31 s case passes only if the delay runs from
        // the interstitial's appearance, not from its closing.
        network.UserClose();
        ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "home"}})["ok"].get<bool>());
        Seconds(1);
        ASSERT_EQ(Send({{"cmd", "scene"}})["name"], "Menu");
        if (ui().IsBigAdActive()) shownAfter.push_back(run);
        // Closed on each round, so that the next check can only find an advert of its own return.
        ui().ButtonCloseBigAd();
    }
    EXPECT_EQ(shownAfter, c.bigAdvertAfter);
    EXPECT_EQ(network.Impressions(eng::AdFormat::Interstitial), c.interstitialFilled ? 7 : 0);
    EXPECT_EQ(VexoBridge::bigAdCount(world()), 7) << "every return is a turn of the bridge's rotation";
    world().LoadSceneNow("Menu");
    Frames(2);
    EXPECT_FALSE(ui().IsBigAdActive()) << "a menu not reached from the results screen shows none";
}

INSTANTIATE_TEST_SUITE_P(Returns, BigAdvertOnReturn, ::testing::ValuesIn(kReturns));

TEST_F(PromotionUi, TheCoinsPanelOffersTheGroupShareAndTheSubscriptionUntilItIsPaid) {
    Boot();
    const int coins = Send({{"cmd", "prefs"}, {"get", "Coins"}}).value("value", 0);
    Send({{"cmd", "click"}, {"button", "store"}});
    Frames(30);
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "storeshare"}})["ok"].get<bool>());
    Frames(2);
    EXPECT_EQ(Send({{"cmd", "shares"}})["shares"].size(), 1u) << "the share sheet opened";
    EXPECT_EQ(VexoShare::freeCreditType(world()), "WhatsAppShareG");
    // The reward is decided when the focus comes back, by the time away, so the seconds must pass
    // before the focus command.
    Seconds(5);
    Send({{"cmd", "focus"}, {"value", true}});
    Frames(2);
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Coins"}})["value"], coins + 25);

    Opened();
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "storesubscribe"}})["ok"].get<bool>());
    Frames(1);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://www.youtube.com/c/VexoGames"});
    Seconds(5);
    Send({{"cmd", "focus"}, {"value", true}});
    Frames(2);
    // 25 for the share and 1000 for the subscription, both on top of the coins at the start.
    EXPECT_EQ(Send({{"cmd", "prefs"}, {"get", "Coins"}})["value"], coins + 1025);
    EXPECT_FALSE(world().FindAny("storesubscribe")->FindComponent<eng::Button>()->interactable)
        << "a paid subscription is not offered again";
    EXPECT_EQ(world().FindAny("storesubscribeLabel")->FindComponent<eng::Text>()->text, "SUBSCRIBED");
    // Unlike the subscription, the group share keeps its button usable after it has paid.
    EXPECT_TRUE(world().FindAny("storeshare")->FindComponent<eng::Button>()->interactable);
}

} // namespace
