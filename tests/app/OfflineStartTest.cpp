// SPDX-License-Identifier: MIT
// The app started on a phone without network, through the drive interface: it runs on its installation
// defaults, says in its log what could not be reached, sends nothing, and its adverts load once the network
// is back.
#include "platform/net/Reachability.h"
#include "platform/storage/StoredSettings.h"
#include "support/AppFixture.h"
#include "support/RawHttpServer.h"

using nlohmann::json;

namespace {
class OfflineStartTest : public testsupport::AppFixture {
protected:
    void Ok(const json& cmd) {
        json answer = Send(cmd);
        ASSERT_TRUE(answer["ok"].get<bool>()) << cmd.dump() << " -> " << answer.dump();
    }
    bool FullScreenReady() {
        json slots = Send({{"cmd", "ads"}, {"state", true}})["state"]["slots"];
        return slots["interstitial"]["canShow"].get<bool>() && slots["rewarded"]["canShow"].get<bool>();
    }
    json OnScreen() { return Send({{"cmd", "ads"}, {"state", true}})["state"]["onScreen"]; }
};
} // namespace

TEST_F(OfflineStartTest, AReturningPlayerOfflineGetsTheDefaultsAndNoAdvertsThenAdvertsOnceTheNetworkIsBack) {
    testsupport::RawHttpServer server; // every address of the app points here
    Ok({{"cmd", "config"},
        {"set",
         {{"remoteConfigUrl", server.Url("")},
          {"gameSettingsLink", server.Url("/vexo/mobile/")},
          {"imglink", server.Url("/img/")}}}});
    Ok({{"cmd", "prefs"}, {"set", "GDPRConsent"}, {"int", 1}}); // consent given at an earlier launch
    Ok({{"cmd", "ads"}, {"format", "interstitial"}, {"countdown", 0}});
    Ok({{"cmd", "net"}, {"reachable", "none"}});
    Ok({{"cmd", "start"}});
    Ok({{"cmd", "advance"}, {"seconds", 10.5}});

    // The loading screen still hands over to the menu, with no advert over it.
    ASSERT_EQ(world().activeScene().name, "Menu");
    EXPECT_TRUE(OnScreen().is_null());
    const std::string noNetwork = eng::kNoNetworkError;
    EXPECT_TRUE(Logged("Remote switches keep the installed values: Anonymous sign-in failed: " + noNetwork,
                       eng::LogLevel::Warning));
    EXPECT_FALSE(Logged("Unhandled error in a routine", eng::LogLevel::Error)) << "an expected outcome";
    EXPECT_TRUE(Logged("Server Call Back " + noNetwork)) << "the settings listeners hear the error text";
    EXPECT_TRUE(Logged("Initializing Advertiser..."));
    for (const char* line : {"Interstitial ad failed to load with error: Network error",
                             "Rewarded ad failed to load with error: Network error",
                             "App open ad failed to load with error: Network error"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_FALSE(Logged("ad loaded."));
    EXPECT_EQ(server.Connections(), 0) << "nothing was sent while offline";

    // A run ends on the results screen; its video button gives nothing offline.
    Ok({{"cmd", "call"}, {"component", "Menu"}, {"method", "NextLevel"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "call"}, {"component", "Player"}, {"method", "ReloadScene"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    ASSERT_EQ(world().activeScene().name, "LevelComplete");
    const int coins = eng::StoredSettings::GetInt("Coins");
    Ok({{"cmd", "click"}, {"button", "video"}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_TRUE(OnScreen().is_null());
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), coins);

    // Back online: the retries of the failed loads bring an interstitial and a rewarded advert within the
    // longest retry wait, and the video pays.
    Ok({{"cmd", "net"}, {"reachable", "carrier"}});
    for (int s = 0; s < 70 && !FullScreenReady(); ++s)
        Ok({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_TRUE(FullScreenReady());
    EXPECT_TRUE(Logged("Rewarded ad loaded."));

    Ok({{"cmd", "click"}, {"button", "video"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_FALSE(OnScreen().is_null());
    Ok({{"cmd", "ads"}, {"user", "reward"}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), coins + 10);
}

TEST_F(OfflineStartTest, ANewPlayerOfflineGetsTheConsentErrorAndNoAdvertsAndTheNextLaunchOnlineAsksAgain) {
    Ok({{"cmd", "net"}, {"reachable", "none"}});
    Ok({{"cmd", "start"}});
    Ok({{"cmd", "advance"}, {"seconds", 10.5}});
    ASSERT_EQ(world().activeScene().name, "Menu");
    EXPECT_TRUE(Logged("Consent error 2: No internet connection", eng::LogLevel::Error));
    EXPECT_FALSE(Logged("GDPR Consent Provided"));
    EXPECT_FALSE(Logged("Initializing Advertiser..."));
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent", 0), 0);

    MakeApp(); // the next launch, with the network
    eng::Log::TakeCaptured();
    Ok({{"cmd", "start"}});
    Ok({{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_TRUE(Logged("GDPR Consent Provided"));
    EXPECT_TRUE(Logged("Initializing Advertiser..."));
    EXPECT_EQ(eng::StoredSettings::GetInt("GDPRConsent", 0), 1);
}
