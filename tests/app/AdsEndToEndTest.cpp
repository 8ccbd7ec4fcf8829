// SPDX-License-Identifier: MIT
// The game's advert calls reaching the ad stack, as a person plays: the video revival of the second
// chance and the results screen's 10-coin video, through the drive interface.
#include "game/Player.h"
#include "platform/storage/StoredSettings.h"
#include "support/AppFixture.h"

using nlohmann::json;

namespace {
class AdsEndToEndTest : public testsupport::AppFixture {
protected:
    void Ok(const json& cmd) {
        json answer = Send(cmd);
        ASSERT_TRUE(answer["ok"].get<bool>()) << cmd.dump() << " -> " << answer.dump();
    }
    json State() { return Send({{"cmd", "ads"}, {"state", true}}); }
    // Boots through the loading screen so the consent flow has started the ad stack.
    void BootToMenu() {
        Ok({{"cmd", "consent"}, {"required", false}});
        // The app-open and interstitial adverts may be closed at once; the rewarded ones keep their
        // countdown.
        Ok({{"cmd", "ads"}, {"format", "app_open"}, {"countdown", 0}});
        Ok({{"cmd", "ads"}, {"format", "interstitial"}, {"countdown", 0}});
        Ok({{"cmd", "remote"}, {"config", {{"BannerAd", true}}}});
        Ok({{"cmd", "start"}});
        Ok({{"cmd", "advance"}, {"seconds", 10.5}});
        ASSERT_EQ(world().activeScene().name, "Menu");
    }
};
} // namespace

TEST_F(AdsEndToEndTest, TheResultsVideoPaysTenCoinsOnlyWhenWatchedToTheEnd) {
    BootToMenu();
    Ok({{"cmd", "ads"}, {"user", "close"}}); // the app-open advert after the loading screen
    Ok({{"cmd", "call"}, {"component", "Menu"}, {"method", "NextLevel"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "call"}, {"component", "Player"}, {"method", "ReloadScene"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    ASSERT_EQ(world().activeScene().name, "LevelComplete");
    json afterInterstitial = State();
    if (!afterInterstitial["onScreen"].is_null()) Ok({{"cmd", "ads"}, {"user", "close"}});
    Ok({{"cmd", "step"}, {"frames", 2}});

    int coins = eng::StoredSettings::GetInt("Coins");
    Ok({{"cmd", "click"}, {"button", "video"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "ads"}, {"user", "close"}}); // closed early: no reward
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), coins);

    Ok({{"cmd", "click"}, {"button", "video"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "ads"}, {"user", "reward"}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(eng::StoredSettings::GetInt("Coins"), coins + 10);
}

TEST_F(AdsEndToEndTest, AWatchedVideoRevivesTheCharacterOnTheSecondChancePanel) {
    BootToMenu();
    Ok({{"cmd", "ads"}, {"user", "close"}});
    Ok({{"cmd", "call"}, {"component", "Menu"}, {"method", "NextLevel"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(world().activeScene().name, "Game");
    Player* player = world().FindComponent<Player>();
    ASSERT_NE(player, nullptr);
    // A death as the death plane reports it.
    Player::dead() = true;
    Ok({{"cmd", "call"}, {"component", "Player"}, {"method", "RemoveParent"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(Send({{"cmd", "inspect"}, {"object", "SavePanel"}})["shown"].get<bool>());

    Ok({{"cmd", "click"}, {"button", "savevideo"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    Ok({{"cmd", "ads"}, {"user", "reward"}});
    Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_FALSE(Player::dead());
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"component", "Player"}})["fields"]["nooftimes"], 2);
    EXPECT_FALSE(Send({{"cmd", "inspect"}, {"object", "SavePanel"}})["shown"].get<bool>());
}
