// SPDX-License-Identifier: MIT
// The toast, the big advert by orientation and the menu's placement rules.
#include "publisher/PublisherFixture.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoUI.h"

#include <memory>

using nlohmann::json;

namespace {

class PromotionUi : public pubtest::PublisherTest {
protected:
    void Boot(json extra = json::object()) {
        StartAt(sdktest::ClosedAddress(), extra);
        ASSERT_TRUE(PumpUntilHeard());
    }
    VexoUI& ui() { return *VexoUI::instance(world()).Get(); }
    bool ToastShown() { return ui().objToastMsg->activeSelf(); }
    void Picture(const InHouseAdsEntry& entry, const char* name) {
        entry->sprite =
            eng::Sprite(name, std::make_shared<eng::ImageRGBA>(eng::ImageRGBA{1, 1, {9, 9, 9, 255}}));
    }
};

TEST_F(PromotionUi, EachToastReplacesTheLastAndTheToastGoes2SecondsAfterTheThird) {
    Boot();
    ui().objToastMsg->SetActive(false);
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
    EXPECT_FALSE(world().FindAny("ToastMsg")->activeSelf());
}

struct Orientation {
    eng::ScreenOrientation orientation;
    bool landscapePicture, portraitPicture;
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
    EXPECT_EQ(ui().bigAdContentP.rect->activeSelf(), c.portraitShown);
    EXPECT_EQ(ui().bigAdContentL.rect->activeSelf(), c.landscapeShown);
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
    inHouse().bigAdDataPortrait->appId = "com.second";
    VexoBridge::ShowBigAd();
    Frames(1);
    Opened();
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "btnDownloadPortrait"}})["ok"].get<bool>());
    Frames(1);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.second"});
}

TEST_F(PromotionUi, TheBannerComesBackOnceWhenAnOverlayClosesIfTheInstallationAsks) {
    Boot({{"loadBannerOnClose", true}});
    EXPECT_TRUE(ui().loadBannerOnClose);
    ui().ButtonCloseBigAd();
    EXPECT_FALSE(ui().loadBannerOnClose);
}

TEST_F(PromotionUi, EveryMatchingPlacementRuleAppliesInOrderSoTheLastOneWins) {
    json rules = json::array({{{"range", {0.5, 0.6}}, {"object", "title"}, {"pos", {1, 2, 3}}},
                              {{"range", {0.56, 0.57}}, {"object", "title"}, {"pos", {4, 5, 6}}},
                              {{"range", {0.7, 0.8}}, {"object", "title"}, {"pos", {7, 8, 9}}}});
    ASSERT_TRUE(Send({{"cmd", "aspect"}, {"value", 0.5625}})["ok"].get<bool>());
    Boot({{"placementRules", rules}});
    Frames(2);
    json title = Send({{"cmd", "inspect"}, {"object", "title"}});
    EXPECT_EQ(title["localPosition"], json({4, 5, 6})) << title.dump();
}

} // namespace
