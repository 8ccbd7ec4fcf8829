// SPDX-License-Identifier: MIT
#include "game/screens/Menu.h"
#include "platform/android/AndroidIntent.h"
#include "platform/audio/AudioService.h"
#include "platform/storage/StoredSettings.h"
#include "support/AppFixture.h"

using eng::StoredSettings;
using nlohmann::json;

namespace {
// Drives the menu scene through JSON commands and checks what follows in the stored settings, in
// the answers to inspect commands, in the log and in the world itself. A test starts a scene, acts
// by click, key or method call, and usually runs some frames before it looks at the result.
// Settings survive a second MakeApp, while the audio volume, the started intents and the analytics
// counter are read through static calls.
class MenuTest : public testsupport::AppFixture {
protected:
    void StartMenu() {
        Start("Menu");
        Frames(2);
    }
    bool Click(const std::string& name) {
        return Send({{"cmd", "click"}, {"button", name}})["ok"].get<bool>();
    }
};
} // namespace

TEST_F(MenuTest, TheFirstStartStoresTheStartingValuesAndASecondStartChangesNone) {
    StartMenu();
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 20);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(StoredSettings::GetInt("BestScore", -1), 0);
    EXPECT_EQ(StoredSettings::GetInt("Player1"), 1);
    EXPECT_EQ(StoredSettings::GetInt("Dummy"), 1);
    // Both values differ from the starting 20 and 0, so a second start that wrote its defaults
    // again would show.
    StoredSettings::SetInt("Coins", 7);
    StoredSettings::SetInt("BestScore", 12);
    Frames(1);

    MakeApp(); // a second launch on the same data folder
    StartMenu();
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 7);
    EXPECT_EQ(StoredSettings::GetInt("BestScore"), 12);
    EXPECT_EQ(StoredSettings::GetInt("Dummy"), 1);
}

TEST_F(MenuTest, TheLoadingScreenStartsAnalyticsOnceAndOpensTheMenuAfterTenSeconds) {
    // The counter is static and may already have risen in an earlier test, so only its growth is
    // compared.
    int before = eng::GameAnalyticsSdk::Initializations();
    Start();
    EXPECT_EQ(world().activeScene().name, "Loading");
    // The two waits bracket the ten seconds: still loading at 9.9 s, in the menu at 10.1 s.
    Seconds(9.9);
    EXPECT_EQ(world().activeScene().name, "Loading");
    EXPECT_EQ(eng::GameAnalyticsSdk::Initializations(), before + 1);
    Seconds(0.2);
    EXPECT_EQ(world().activeScene().name, "Menu");
    EXPECT_EQ(world().activeScene().buildIndex, 1);
}

TEST_F(MenuTest, WhileTheCoinsPanelIsShownOnlyYesIsHandled) {
    StartMenu();
    ASSERT_TRUE(Click("store"));
    Seconds(0.6);
    EXPECT_TRUE(Logged("store"));
    json store = Send({{"cmd", "inspect"}, {"object", "Store"}});
    EXPECT_TRUE(store["shown"].get<bool>());
    EXPECT_NEAR(store["scale"][0].get<double>(), 1.0, 1e-3);

    // The answers to these two clicks are left unchecked; the proof is that scene, sound and log
    // stay as they were.
    Click("Play");
    Click("sound");
    Seconds(1);
    EXPECT_EQ(world().activeScene().name, "Menu");
    EXPECT_TRUE(Menu::sound()); // "sound" was ignored
    // Compares whole lines. A handled press logs its button's name, as "store" did above, so a
    // line "sound" would mean the press got through.
    for (const auto& line : eng::Log::Captured())
        EXPECT_NE(line.text, "sound");

    auto* menu = world().FindComponent<Menu>();
    ASSERT_NE(menu, nullptr);
    // Goes straight to the handler, because the "yes" button cannot be clicked while the exit
    // panel is at scale 0.
    menu->MenuActions("yes");
    EXPECT_TRUE(world().quitRequested);
}

TEST_F(MenuTest, TheSoundSwitchFlipsTheVolumeAndThePicture) {
    StartMenu();
    EXPECT_EQ(eng::AudioListener::volume(), 1.0f);
    ASSERT_TRUE(Click("sound"));
    Frames(1);
    EXPECT_FALSE(Menu::sound());
    EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
    // The picture names the opposite of the state: sound_on_round while the sound is off,
    // sound_off_round while it is on.
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "sound"}})["ui"]["sprite"], "sound_on_round");
    Click("sound");
    Frames(1);
    EXPECT_EQ(eng::AudioListener::volume(), 1.0f);
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "sound"}})["ui"]["sprite"], "sound_off_round");
}

TEST_F(MenuTest, TheExitPanelOpensByScaleAndNoClosesIt) {
    StartMenu();
    EXPECT_FALSE(Click("yes")); // hidden at scale 0
    ASSERT_TRUE(Click("exit"));
    Frames(1);
    // One frame is enough either way, as the panel jumps between scale 1.2 (open) and 0 (closed).
    EXPECT_NEAR(Send({{"cmd", "inspect"}, {"object", "exitobj"}})["scale"][0].get<double>(), 1.2, 1e-6);
    ASSERT_TRUE(Click("no"));
    Frames(1);
    EXPECT_EQ(Send({{"cmd", "inspect"}, {"object", "exitobj"}})["scale"][0], 0.0);
    EXPECT_FALSE(world().quitRequested);
}

TEST_F(MenuTest, TheBackKeyOpensTheExitPanelAndClosesWhatIsOpen) {
    StartMenu();
    auto exitScale = [&] {
        return Send({{"cmd", "inspect"}, {"object", "exitobj"}})["scale"][0].get<double>();
    };
    auto back = [&] {
        Send({{"cmd", "key"}, {"key", "back"}});
        Frames(3); // pressed and released
    };
    back();
    EXPECT_NEAR(exitScale(), 1.2, 1e-6) << "on the bare menu it asks whether to leave";
    back();
    EXPECT_EQ(exitScale(), 0.0) << "on the exit panel it closes it";
    EXPECT_FALSE(world().quitRequested);

    ASSERT_TRUE(Click("store"));
    Seconds(1);
    ASSERT_TRUE(Send({{"cmd", "inspect"}, {"object", "Store"}})["shown"].get<bool>());
    back();
    Seconds(1);
    EXPECT_FALSE(Send({{"cmd", "inspect"}, {"object", "Store"}})["shown"].get<bool>())
        << "it closes the coins panel";
    EXPECT_EQ(exitScale(), 0.0) << "and does not also open the exit panel";
}

TEST_F(MenuTest, ShareTextSendsThePlainTextIntentWithTheStoreLink) {
    StartMenu();
    // The list of started intents is shared, so it is emptied first; then the size of 1 and index
    // 0 refer to this share alone.
    eng::AndroidActivity::ClearStarted();
    ASSERT_TRUE(Send({{"cmd", "call"}, {"component", "Menu"}, {"method", "shareText"}})["ok"].get<bool>());
    ASSERT_EQ(eng::AndroidActivity::Started().size(), 1u);
    const auto& intent = eng::AndroidActivity::Started()[0];
    EXPECT_EQ(intent.action, eng::kActionSend);
    EXPECT_EQ(intent.type, "text/plain");
    EXPECT_EQ(intent.extras.at(eng::kExtraSubject), "Jolt Jar Dare");
    EXPECT_EQ(intent.extras.at(eng::kExtraText),
              "https://play.google.com/store/apps/details?id=com.vexogames.joltjardare");
}
