// SPDX-License-Identifier: MIT
// Interstitial pacing, the big-advert rotation and the ad switch, as screens call the bridge.
#include "publisher/GoogleAdMobController.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoBridge.h"
#include "publisher/VexoUI.h"

#include <memory>

using nlohmann::json;

namespace {

class Bridge : public pubtest::PublisherTest {
protected:
    // No service: the listeners run on the installation's record, with this interstitial delay.
    void StartWithDelay(int delay, json record = json::object()) {
        // adsVisibility is filled in as 1 only when the caller left it out, since 0 turns adverts
        // off and a test of the switch must keep its own value.
        record["delayInAds"] = delay;
        if (!record.contains("adsVisibility")) record["adsVisibility"] = 1;
        StartAt(sdktest::ClosedAddress(), {{"basicSettings", record}});
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(PumpUntilHeard());
    }
    // Stops on the first frame at or past gameTime, so a time read back can be slightly later,
    // hence the 0.05 tolerance below.
    void AdvanceTo(float gameTime) {
        while (eng::Time::time() < gameTime)
            Frames(1);
    }
    int Passed() { return VexoBridge::firstAdCount(world()); }
    // A picture in both big-advert entries, as if downloaded.
    void GiveBigPictures() {
        auto pixels = std::make_shared<eng::ImageRGBA>(eng::ImageRGBA{2, 2, std::vector<uint8_t>(16, 255)});
        inHouse().bigAdData->sprite = eng::Sprite("bigadlandscape/x", pixels);
        inHouse().bigAdDataPortrait->sprite = eng::Sprite("bigadportrait/x", pixels);
    }
};

TEST_F(Bridge, WithADelayOf30RequestsAtGameTime10_20And41PassAt10And41) {
    StartWithDelay(30);
    // Start-up runs frames too; had they passed 10 already, AdvanceTo(10) would do nothing and the
    // times below would be off.
    ASSERT_LT(eng::Time::time(), 10.0f);
    AdvanceTo(10);
    ASSERT_TRUE(Call("VexoBridge", "ShowInterstitialAd")["ok"].get<bool>());
    EXPECT_EQ(Passed(), 1);
    AdvanceTo(20);
    Call("VexoBridge", "ShowInterstitialAd");
    EXPECT_EQ(Passed(), 1);
    // 31 s after the advert at 10, so the 30 are over. Counted from the refused request at 20 it
    // would be 21: a refusal must not restart the wait.
    AdvanceTo(41);
    Call("VexoBridge", "ShowInterstitialAd");
    EXPECT_EQ(Passed(), 2);
    EXPECT_NEAR(VexoBridge::lastAdsShownedTime(world()), 41.0f, 0.05f);
}

TEST_F(Bridge, TwoRequestsInOneFrameAtStartPassOnlyTheFirstWhenThereIsADelay) {
    StartWithDelay(5);
    VexoBridge::ShowInterstitialAd();
    VexoBridge::ShowInterstitialAd();
    EXPECT_EQ(Passed(), 1);
}

TEST_F(Bridge, WithoutTheSwitchControllerNoInterstitialPassesAndNothingIsCounted) {
    // With a delay of 0, pacing cannot be the reason that both requests are refused.
    StartWithDelay(0);
    world().Destroy(world().FindAny("VexoAdMobController"));
    Frames(1);
    VexoBridge::ShowInterstitialAd();
    VexoBridge::ShowInterstitialAd();
    EXPECT_EQ(Passed(), 0);
    EXPECT_EQ(VexoBridge::lastAdsShownedTime(world()), 0.0f);
}

TEST_F(Bridge, SevenAdvanceAdsShowTheBigAdvertOnCalls1_4And7AndInterstitialsOnTheOthers) {
    StartWithDelay(0);
    GiveBigPictures();
    std::vector<bool> big;
    std::vector<int> passed;
    // The big advert comes on every third call, starting with the first, and the interstitial
    // count stands still on those calls: 0, 1, 2, 2.
    for (int i = 0; i < 7; ++i) {
        Call("VexoBridge", "ShowAdvanceAd");
        big.push_back(Call("VexoBridge", "IsBigAdVisible")["result"].get<bool>());
        passed.push_back(Passed());
        // Closed after each round, or the next one could read the advert left open by this one.
        VexoUI::instance(world())->ButtonCloseBigAd();
    }
    EXPECT_EQ(big, (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 2, 3, 4, 4}));
    EXPECT_EQ(VexoBridge::bigAdCount(world()), 7);
}

struct SwitchCase {
    int adsVisibility;
    // Matched as one whole string against "1.0": a longer version, a list that contains it or just
    // its beginning does not turn adverts off.
    const char* disableAdsVersions;
    bool off;
};
// The app's version is "1.0" (AppConfig).
const SwitchCase kSwitch[] = {
    {1, "", false},      {0, "", true},         {1, "1.0", true},
    {1, "1.0.0", false}, {1, "1.0,1.1", false}, {1, "1.", false},
};

class AdSwitch : public Bridge, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AdSwitch, AdvertsAreOffForVisibility0OrTheExactVersionAndThenNoPictureIsFetched) {
    const SwitchCase& c = GetParam();
    StartWithDelay(0, {{"adsVisibility", c.adsVisibility},
                       {"disableAdsVersions", c.disableAdsVersions},
                       {"moregamesAd", "a|b"}});
    EXPECT_EQ(Call("VexoBridge", "IsAdsDisable")["result"].get<bool>(), c.off);
    EXPECT_EQ(inHouse().disableAds, c.off);
    // The set-up ran (two more-games entries) only with adverts on.
    EXPECT_EQ(inHouse().moregamesAdData.size(), c.off ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Records, AdSwitch, ::testing::ValuesIn(kSwitch));

TEST_F(Bridge, StorePagesOpenOnlyForPlainPackageIds) {
    StartWithDelay(0);
    // Reading the opened addresses also clears them, so this drops any left from start-up before
    // the three below are counted.
    Opened();
    VexoBridge::Rate();
    VexoBridge::ButtonYouTubeSubscribe();
    VexoBridge::ShowMoreGames();
    EXPECT_EQ(Opened(), (std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.vexogames.joltjardare",
                            "https://www.youtube.com/channel/UCvexoGames0000000000000?sub_confirmation=1",
                            "https://play.google.com/store/apps/developer?id=Vexo+Games"}));
    // A row's package id that would change the address is refused with an error line.
    world().Get<eng::AppService>().orientationOverride = eng::ScreenOrientation::Landscape;
    // In landscape the big advert comes from bigAdData, so that entry gets the bad id and the
    // landscape button is clicked.
    GiveBigPictures();
    inHouse().bigAdData->appId = "x&id=javascript:alert(1)";
    VexoBridge::ShowBigAd();
    Frames(1);
    // The click itself succeeds; the refusal shows only afterwards, as no opened page and an error
    // in the log.
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "btnDownloadLandscape"}})["ok"].get<bool>());
    Frames(1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Logged("Refused to open the store page", eng::LogLevel::Error));
}

} // namespace
