// SPDX-License-Identifier: MIT
// The drive interface's ads, consent and remote commands on the whole app.
#include "support/AppFixture.h"

using nlohmann::json;

namespace {

// Sends JSON commands to the whole app and checks the answers about ads, consent and the remote
// switches. Ok is for commands that must succeed, and State and UntilPreloaded are built on it;
// bare Send is used where a refusal is the expected result. Where a test starts the app, its
// scripts go in before the start command, and it then moves time with advance or step before
// reading what happened.
class DriveAds : public testsupport::AppFixture {
public:
    // A missing "ok" counts as failure. The check is an EXPECT, so a refused command is recorded
    // with its answer and the test still runs on.
    json Ok(const json& cmd) {
        json answer = Send(cmd);
        EXPECT_TRUE(answer.value("ok", false)) << cmd.dump() << " -> " << answer.dump();
        return answer;
    }
    json State() { return Ok({{"cmd", "ads"}, {"state", true}})["state"]; }
    // Advances until the ad stack has preloaded (bounded).
    void UntilPreloaded() {
        // Looks before each half-second step, so nothing is advanced when the interstitial is
        // already held, and gives up after 20 steps, 10 seconds in all. Running out is not
        // reported here; the caller's next assertion has to catch it.
        for (int i = 0; i < 20 && !State()["slots"]["interstitial"].value("held", false); ++i)
            Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    }
};

TEST_F(DriveAds, ScriptsSetBeforeStartShapeTheRun) {
    Ok({{"cmd", "remote"}, {"config", {{"BannerAd", false}}}});
    Ok({{"cmd", "consent"}, {"required", true}, {"answer_after", 0.5}});
    // The order matters: "all" sets every format first, then the next line takes the fill away
    // from rewarded alone. That is why the interstitial can show later while the rewarded slot
    // stays empty.
    Ok({{"cmd", "ads"}, {"format", "all"}, {"latency", 0.1}});
    Ok({{"cmd", "ads"}, {"format", "rewarded"}, {"fill", false}});
    Ok({{"cmd", "start"}});
    // Three seconds leave room for the consent answer at 0.5 s and then the ad loads with their
    // 0.1 s latency.
    Ok({{"cmd", "advance"}, {"seconds", 3}});

    json consent = Ok({{"cmd", "consent"}});
    EXPECT_EQ(consent["formsShown"], 1);
    EXPECT_TRUE(consent["formOnScreen"].is_null());
    json remote = Ok({{"cmd", "remote"}});
    EXPECT_EQ(remote["signedIn"], true);
    EXPECT_EQ(remote["appConfig"], (json{{"BannerAd", false}}));
    json switches = Ok({{"cmd", "inspect"}, {"component", "RemoteConfigHandler"}});
    EXPECT_EQ(switches["fields"]["BannerAd"], false);
    EXPECT_EQ(switches["fields"]["isInitialized"], true);
    EXPECT_EQ(switches["static"]["Instance"], "RemoteConfigHandler");

    json state = State();
    EXPECT_EQ(state["initialized"], true);
    EXPECT_EQ(state["eventsOnMainThread"], true);
    EXPECT_EQ(state["slots"]["interstitial"]["canShow"], true);
    EXPECT_EQ(state["slots"]["rewarded"]["held"], false) << "no fill";
    EXPECT_EQ(Ok({{"cmd", "inspect"}, {"component", "AD_Wrapper"}})["fields"]["adsInitialized"], true);

    // The call itself succeeds although banners are switched off; the switch shows only in the
    // empty banner list a second later.
    Ok({{"cmd", "call"}, {"component", "AD_Wrapper"}, {"method", "ShowBanner"}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_TRUE(State()["banners"].empty()) << "the banner switch is off";
    EXPECT_EQ(Ok({{"cmd", "prefs"}, {"get", "GDPRConsent"}})["value"], 1);
}

TEST_F(DriveAds, UserActionsAndPaidEventsActOnTheAdvertOnScreen) {
    Ok({{"cmd", "remote"}, {"config", json::object()}});
    Ok({{"cmd", "start"}});
    UntilPreloaded();
    Ok({{"cmd", "call"}, {"component", "AD_Wrapper"}, {"method", "ShowInterstitial"}});
    json onScreen = State()["onScreen"];
    ASSERT_TRUE(onScreen.is_object());
    EXPECT_EQ(onScreen["format"], "interstitial");
    EXPECT_EQ(onScreen["label"], "Test Ad");
    EXPECT_EQ(onScreen["closeAllowed"], false);

    // The advert has only just opened, so closing is refused. The same command succeeds further
    // down, after 5 more seconds.
    EXPECT_NE(
        Send({{"cmd", "ads"}, {"user", "close"}})["error"].get<std::string>().find("cannot be closed yet"),
        std::string::npos);
    EXPECT_NE(Send({{"cmd", "ads"}, {"user", "reward"}})["error"].get<std::string>().find("no reward"),
              std::string::npos);
    // The amount stays in micros all the way: 1500 goes in and the log line is expected to say
    // 1500, not 0.0015.
    Ok({{"cmd", "ads"}, {"paid", {{"format", "interstitial"}, {"currency", "USD"}, {"micros", 1500}}}});
    Ok({{"cmd", "ads"}, {"user", "click"}});
    Ok({{"cmd", "step"}});
    EXPECT_TRUE(Logged("Interstitial ad received a paid event. (currency: USD, value: 1500"));
    EXPECT_TRUE(Logged("Interstitial ad recorded a click."));
    EXPECT_EQ(Ok({{"cmd", "opened"}})["opened"].size(), 1u);

    Ok({{"cmd", "advance"}, {"seconds", 5}});
    Ok({{"cmd", "ads"}, {"user", "close"}});
    EXPECT_TRUE(State()["onScreen"].is_null());
    EXPECT_NE(
        Send({{"cmd", "ads"}, {"user", "close"}})["error"].get<std::string>().find("no full-screen advert"),
        std::string::npos);
}

TEST_F(DriveAds, BadCommandsGetErrorAnswers) {
    // Each part is a piece of the error text that names the cause. The two paid banner cases show
    // the order of checks: micros 1 is well formed and fails for want of a live banner, while 1.5
    // is refused for "micros" itself, though no banner is live then either.
    struct Case {
        json cmd;
        const char* part;
    } cases[] = {
        {{{"cmd", "ads"}, {"format", "video"}}, "\"format\""},
        {{{"cmd", "ads"}, {"format", "banner"}, {"latency", -1}}, "\"latency\""},
        {{{"cmd", "ads"}, {"format", "banner"}, {"fill", "yes"}}, "\"fill\""},
        {{{"cmd", "ads"}, {"colour", "red"}}, "unknown key"},
        {{{"cmd", "ads"}, {"paid", {{"format", "banner"}, {"micros", 1}}}}, "no live banner"},
        {{{"cmd", "ads"}, {"paid", {{"format", "banner"}, {"micros", 1.5}}}}, "\"micros\""},
        {{{"cmd", "consent"}, {"answer_after", "soon"}}, "\"answer_after\""},
        {{{"cmd", "consent"}, {"answer", true}}, "no consent form"},
        {{{"cmd", "remote"}, {"fail", "everything"}}, "\"fail\""},
        {{{"cmd", "remote"}, {"config", 3}}, "\"config\""},
    };
    for (const auto& c : cases) {
        json answer = Send(c.cmd);
        // The default is true here, so an answer without "ok" fails the test instead of passing as
        // a refusal.
        EXPECT_FALSE(answer.value("ok", true)) << c.cmd.dump();
        EXPECT_NE(answer.value("error", std::string()).find(c.part), std::string::npos)
            << c.cmd.dump() << " -> " << answer.dump();
    }
}

TEST_F(DriveAds, AFailingRemoteStepKeepsTheInstalledSwitches) {
    // The configuration would turn interstitials off, so finding the switch still on at the end
    // proves that nothing from it was applied.
    Ok({{"cmd", "remote"}, {"config", {{"InterstitialAd", false}}}, {"fail", "signin"}});
    Ok({{"cmd", "start"}});
    Ok({{"cmd", "advance"}, {"seconds", 2}});
    json remote = Ok({{"cmd", "remote"}});
    EXPECT_EQ(remote["signedIn"], false);
    EXPECT_EQ(remote["fetches"], 0);
    // The failure must end as a warning from the start-up itself. An unhandled routine error would
    // mean it had escaped.
    EXPECT_TRUE(Logged("Remote switches keep the installed values: Anonymous sign-in failed",
                       eng::LogLevel::Warning));
    EXPECT_FALSE(Logged("Unhandled error in a routine", eng::LogLevel::Error));
    json fields = Ok({{"cmd", "inspect"}, {"component", "RemoteConfigHandler"}})["fields"];
    EXPECT_EQ(fields["InterstitialAd"], true);
    EXPECT_EQ(fields["isInitialized"], false);
}

} // namespace
