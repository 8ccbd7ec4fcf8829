// SPDX-License-Identifier: MIT
// The Java bridge stand-in, the web-view flags, the social follows and strip, and sign-in bookkeeping.
#include "LegacyFixture.h"
#include "legacy/PlayServicesController.h"
#include "legacy/SocialBtnsController.h"
#include "legacy/WebViewController.h"
#include "platform/android/JavaStandIns.h"

using eng::StoredSettings;
using legacytest::LegacyTest;

// A handle lives as long as its AndroidJavaClass object, so each inner block ends one. Two objects
// are made, one of them for a class that does not exist, and both must be counted as released with
// none left open.
TEST_F(LegacyTest, EveryJavaCallReleasesItsHandleAlsoWhenItFails) {
    {
        eng::AndroidJavaClass plugin(eng::kWebViewActivityClass);
        EXPECT_EQ(bridge().openHandles(), 1);
        EXPECT_TRUE(plugin.CallStatic("ShowToastMessage", {"hi"}));
        EXPECT_FALSE(plugin.CallStatic("noSuchMethod"));
        EXPECT_TRUE(Logged("NoSuchMethodError: no static method \"noSuchMethod\"", eng::LogLevel::Error));
    }
    {
        eng::AndroidJavaClass missing("com.example.Missing");
        EXPECT_FALSE(missing.CallStatic("anything", {"a", "b"}));
        EXPECT_TRUE(Logged("ClassNotFoundException: com.example.Missing", eng::LogLevel::Error));
    }
    EXPECT_EQ(bridge().openHandles(), 0);
    EXPECT_EQ(bridge().handlesReleased(), 2);
    const auto calls = bridge().TakeCalls();
    // Failed calls are recorded too: the toast, the unknown method and the call on the missing
    // class make three, so index 2 is the last of these. Taking the calls also empties the record.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(bridge().TakeCalls().empty());
}

TEST_F(LegacyTest, AFailingShareGrantsNoCoins) {
    AdManager& m = BareManager();
    m.ShareUrl = "https://short.link/x";
    StoredSettings::SetInt("Coins", 0);
    m.FacebookShare(40);
    // The reward comes after a delay, so the test waits just over two seconds before reading the
    // coins.
    Seconds(2.1);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 40);
    auto calls = bridge().TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "FBShare");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{"https://short.link/x"});

    // From here the plug-in call fails. The balance must stay at 40 instead of reaching 80, even
    // after the full wait, and the failed call must still give back its handle.
    bridge().FailMethod("FBShare");
    m.FacebookShare(40);
    Seconds(2.1);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 40);
    EXPECT_EQ(bridge().openHandles(), 0);
}

TEST_F(LegacyTest, TheShareCallHandsThePluginTheShareKindsNumber) {
    BareManager().ShareIT();
    auto calls = bridge().TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "shareIt");
    EXPECT_EQ(calls.back().args, std::vector<std::string>{"2"}) << "RewardDescType Sharing is 2";
}

TEST_F(LegacyTest, FollowsWriteTheirKeyFirstAndPayTwoSecondsLater) {
    AdManager& m = BareManager();
    m.FacebookPageUrl = "https://facebook.example/maker";
    StoredSettings::SetInt("Coins", 0);
    // A reward of 0 lets the key and the opened page be checked without changing the balance. No
    // time passes before the checks, so both must happen inside the call itself.
    m.FBLike(0);
    EXPECT_EQ(StoredSettings::GetString("FacebookUsed"), "true");
    auto* opener = dynamic_cast<eng::RecordingUrlOpener*>(world().Get<eng::AppService>().opener.get());
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->opened.back(), "https://facebook.example/maker");
    m.FBLike(50);
    // The waits bracket the payout: nothing has arrived at 1.9 s, and the 50 coins are there by
    // 2.1 s.
    Seconds(1.9);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 0);
    Seconds(0.2);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 50);
    m.InstagramFollow(10);
    Seconds(2.1);
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 60) << "repeating pays again";
}

TEST_F(LegacyTest, TheBackKeyBookkeepingOfTheWebView) {
    auto* o = world().CreateObject("WebViewController");
    auto* wv = o->AddComponent<WebViewController>();
    Frames(1);
    bridge().TakeCalls(); // SetToastObj
    // With no web view up, the first back press only sets the exit flag and calls nothing in Java.
    // The second clears the flag and asks the plug-in to hide its view.
    wv->BackPressedAction();
    EXPECT_TRUE(wv->showExitView);
    EXPECT_TRUE(bridge().TakeCalls().empty());
    wv->BackPressedAction();
    EXPECT_FALSE(wv->showExitView);
    auto calls = bridge().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "hideWebView");

    // The more-games web view: the plug-in shows it, the back key hides it, and the plug-in says so.
    wv->ShowMoreGames();
    EXPECT_TRUE(wv->showWebView);
    EXPECT_TRUE(world().FindAny("JavaWebView"));
    EXPECT_TRUE(bridge().TakeCalls().empty()) << "attaching calls no method";
    bridge().FailMethod("hideWebView");
    wv->BackPressedAction();
    EXPECT_TRUE(wv->showWebView) << "a failed call ends the operation";
    // The relaunch drops the forced failure along with the old world, so the object and its
    // controller have to be created again before the pointers are used.
    Launch();
    o = world().CreateObject("WebViewController");
    wv = o->AddComponent<WebViewController>();
    Frames(1);
    wv->ShowMoreGames();
    // The exit flag is set by hand so that its clearing can be observed. The press itself drops
    // showWebView at once, while the plug-in's message needs frames to arrive.
    wv->showExitView = true;
    wv->BackPressedAction();
    EXPECT_FALSE(wv->showWebView);
    Frames(2);
    EXPECT_FALSE(wv->showExitView) << "the plug-in's hide message clears both flags";
    EXPECT_FALSE(world().FindAny("JavaWebView"));

    eng::World& w = world();
    // Messages are addressed by object name and method name and are handled by the next frame. The
    // bare package id comes out as a market link, and an unknown object name only logs a warning.
    w.Get<eng::JavaBridge>().SendMessage("WebViewController", "OpenLink", "com.other.game");
    Frames(1);
    auto* opener = dynamic_cast<eng::RecordingUrlOpener*>(w.Get<eng::AppService>().opener.get());
    EXPECT_EQ(opener->opened.back(), "market://details?id=com.other.game");
    w.Get<eng::JavaBridge>().SendMessage("Nobody", "OpenLink", "x");
    Frames(1);
    EXPECT_TRUE(Logged("no object named 'Nobody'", eng::LogLevel::Warning));
}

// The stored type is the network shown last, from 1 for Facebook to 4 for Instagram, with 0 for
// none. The search starts at the following one, skips used networks and wraps round: stored 3 with
// Instagram used passes over 4 and lands on Facebook, 1. With all four used, no button shows and
// the stored type stays as it was.
TEST_F(LegacyTest, TheSocialStripOffersTheNextUnusedNetwork) {
    struct Case {
        std::vector<const char*> used; // keys set to "true"
        int storedType;
        const char* shown; // nullptr: none
        int storedAfter;
    };
    const Case cases[] = {
        {{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 0, nullptr, 0},
        {{"FacebookUsed"}, 0, "YoutubeBtn", 2},
        {{"InstagramUsed"}, 3, "FacebookBtn", 1},
        {{}, 4, "FacebookBtn", 1},
        {{"FacebookUsed", "YoutubeUsed"}, 1, "TwitterBtn", 3},
    };
    for (const Case& c : cases) {
        Launch();
        // Settings outlive a launch, so the keys of the previous case must be wiped or its
        // networks would still count as used.
        StoredSettings::DeleteAll();
        for (const char* key : c.used)
            StoredSettings::SetString(key, "true");
        StoredSettings::SetInt("ScocialBtnType", c.storedType);
        // Enabling the strip opens it: its buttons are in place first.
        world().BeginBuild();
        auto* strip = world().CreateObject("Strip")->AddComponent<SocialBtnsController>();
        const char* names[] = {"FacebookBtn", "YoutubeBtn", "TwitterBtn", "InstagramBtn"};
        strip->FacebookBtn = world().CreateObject(names[0]);
        strip->YoutubeBtn = world().CreateObject(names[1]);
        strip->TwitterBtn = world().CreateObject(names[2]);
        strip->InstagramBtn = world().CreateObject(names[3]);
        world().EndBuild();
        int shownCount = 0;
        for (const char* n : names)
            if (world().FindAny(n)->shownFlag()) {
                ++shownCount;
                // When no button is expected, c.shown is null and this comparison fails for
                // whichever button is showing.
                EXPECT_STREQ(n, c.shown);
            }
        EXPECT_EQ(shownCount, c.shown ? 1 : 0) << "stored type " << c.storedType;
        EXPECT_EQ(StoredSettings::GetInt("ScocialBtnType"), c.storedAfter) << "stored type " << c.storedType;
    }
}

TEST_F(LegacyTest, TheSignInCheckRunsOncePerProcess) {
    auto* ps = world().CreateObject("PlayServices")->AddComponent<PlayServicesController>();
    ps->CheckAutoSignIn();
    EXPECT_TRUE(Logged("----------------CheckAutoSignIn 222222222"));
    // The first check's line would otherwise still match and hide whether the second call logged
    // anything.
    ClearLog();
    ps->CheckAutoSignIn();
    EXPECT_FALSE(Logged("CheckAutoSignIn"));
    ps->SignInCallback(true);
    EXPECT_EQ(StoredSettings::GetString("IsGoogleAuthenticate"), "true");
    // A launch stands for a new process, so the check runs again. The stored sign-in result
    // survives it, which is why the check now takes the background sign-in path.
    Launch();
    ps = world().CreateObject("PlayServices")->AddComponent<PlayServicesController>();
    ps->CheckAutoSignIn();
    EXPECT_TRUE(Logged("------------ Google Authenticating in background"));
}
