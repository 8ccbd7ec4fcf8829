// SPDX-License-Identifier: MIT
// Share and subscribe rewards, decided when the app gets the focus back.
#include "platform/storage/StoredSettings.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoShare.h"
#include "publisher/VexoUI.h"

using nlohmann::json;

namespace {

// Rewards go to the stored "Coins" value, which lasts through a test, so the tests compare the
// balance before and after a return instead of expecting a total.
class Share : public pubtest::PublisherTest {
protected:
    // The closed address makes the settings fetch fail. Waiting until the ear hears that failure
    // means the publisher's own listeners, enabled before it, have had the message too, so it
    // can't arrive in the middle of a share.
    void SetUp() override {
        PublisherTest::SetUp();
        StartAt(sdktest::ClosedAddress());
        ASSERT_TRUE(PumpUntilHeard());
        Frames(1);
    }
    int Coins() { return eng::StoredSettings::GetInt("Coins"); }
    // Text left in a hidden toast doesn't count: the result is empty unless the toast object is
    // shown at this moment.
    std::string Toast() {
        VexoUI& ui = *VexoUI::instance(world()).Get();
        return ui.objToastMsg->shownFlag() ? ui.textToastMsg->text : "";
    }
    // Leaves the app now and comes back `seconds` of game time later.
    void AwayFor(double seconds) {
        Send({{"cmd", "focus"}, {"value", false}});
        Seconds(seconds);
        Send({{"cmd", "focus"}, {"value", true}});
        Frames(1);
    }
    int runs = 0;
    // The callback holds this fixture and adds to one total for the whole test, so callers compare
    // differences or expect the sum.
    std::function<void()> Counter() {
        return [this] { ++runs; };
    }
};

struct Return {
    // Game seconds without focus; the frames run between the share call and the loss of focus come
    // on top.
    double away;
    int coins;         // paid on this return
    const char* toast; // shown on this return
};
struct Path {
    const char* name;
    const char* kind; // "G", "N" or "YouTube"
    // Each entry starts a new share in the same running app, so what an earlier return left behind
    // still counts. In the "N" row the first return after 1 s pays nothing and the second one,
    // just as quick, pays 200.
    std::vector<Return> returns;
    const char* mark; // the stored mark afterwards
};
const Path kPaths[] = {
    {"GroupShareLongReturn", "G", {{10, 25, "Successfully Rewarded 25 Coins"}}, "IsWhatAppShareG"},
    {"ContactShareQuickThenQuick",
     "N",
     {{1, 0, "Must Share With Group, Try Again"}, {1, 200, "Successfully Rewarded 200 Coins"}},
     "IsWhatAppShareN"},
    {"GroupShareQuickThenLong",
     "G",
     {{1, 0, "Must Share With Group, Try Again"}, {4, 25, "Successfully Rewarded 25 Coins"}},
     "IsWhatAppShareG"},
    {"SubscribeQuickThenQuick",
     "YouTube",
     {{1, 0, "Must subscribe to channel, Try Again"},
      {1, 1000, "You just rewarded 1,000 coins for subscribing our channel"}},
     "IsSubscribeChannel"},
    // Away 3.0 s of game time from the share (two frames pass before the app loses the focus) is long
    // enough; 2.9 s is not.
    {"GroupShareJustUnderThenAtTheThreshold",
     "G",
     {{2.9 - 2.0 / 60, 0, "Must Share With Group, Try Again"},
      {3.0 - 2.0 / 60, 25, "Successfully Rewarded 25 Coins"}},
     "IsWhatAppShareG"},
    {"SubscribeLongReturn",
     "YouTube",
     {{3.5, 1000, "You just rewarded 1,000 coins for subscribing our channel"}},
     "IsSubscribeChannel"},
};

class SharePaths : public Share, public ::testing::WithParamInterface<Path> {};

TEST_P(SharePaths, EachReturnPaysOrAsksAgainAndThePaidKindIsMarked) {
    const Path& p = GetParam();
    for (const Return& r : p.returns) {
        const int before = Coins();
        const int runsBefore = runs;
        if (std::string(p.kind) == "YouTube")
            VexoShare::OnYoutubeSubscribeBy(Counter());
        else
            VexoShare::WhatsAppShare(p.kind, Counter());
        // The threshold row subtracts exactly these two frames: 2.9 - 2/60 s away plus 2/60 s here
        // makes 2.9 s. Change the count and that row must change with it.
        Frames(2);
        AwayFor(r.away);
        EXPECT_EQ(Coins() - before, r.coins) << p.name << " away " << r.away;
        EXPECT_EQ(Toast(), r.toast) << p.name;
        // The callback belongs to the payment: it runs once on a paid return and not at all on one
        // that asks to try again.
        EXPECT_EQ(runs - runsBefore, r.coins > 0 ? 1 : 0);
        // The pending kind is cleared after a refused return as well, so trying again takes a new
        // share call.
        EXPECT_EQ(VexoShare::freeCreditType(world()), "");
    }
    // The mark is stored as the text "true", not as a number, and is read only after the last
    // return.
    EXPECT_EQ(eng::StoredSettings::GetString(p.mark), "true");
    EXPECT_EQ(VexoShare::subscriptionCount(world()), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, SharePaths, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<Path>& p) { return std::string(p.param.name); });

TEST_F(Share, ASecondGroupShareOnlySaysAlreadyRewardedAndStillOpensTheSheet) {
    VexoShare::WhatsAppShare("G", Counter());
    Frames(2);
    AwayFor(10);
    const int coins = Coins();
    // Takes the first share off the list, so that the count of 1 below can only be the second
    // call's sheet.
    Send({{"cmd", "shares"}});
    VexoShare::WhatsAppShare("G", Counter());
    // Read before any frame runs: the toast is set within the call itself, not on the return.
    EXPECT_EQ(Toast(), "Already Rewarded for sharing");
    Frames(2);
    EXPECT_EQ(Send({{"cmd", "shares"}})["shares"].size(), 1u);
    AwayFor(10);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(runs, 1);
}

TEST_F(Share, FocusWithNothingPendingPaysNothingAndShowsNoToast) {
    const int coins = Coins();
    // Ten seconds would be long enough to pay for a group share, so only the lack of a pending one
    // explains the unchanged balance.
    AwayFor(10);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Toast(), "");
}

TEST_F(Share, ThePlainShareSheetCarriesTheNameTheSentenceAndTheAppsStoreLink) {
    Send({{"cmd", "shares"}});
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "share"}})["ok"].get<bool>()); // the menu's button
    Frames(2);
    json shares = Send({{"cmd", "shares"}})["shares"];
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["subject"], "Jolt Jar Dare");
    EXPECT_EQ(shares[0]["text"], "Hey! I'm playing this This awesome Game! Try this out \n"
                                 "https://play.google.com/store/apps/details?id=com.vexogames.joltjardare");
    EXPECT_TRUE(Send({{"cmd", "inspect"}, {"object", "ShareSheet"}})["shown"].get<bool>());
    // Any tap on the sheet closes it; nothing is reported back. WhatsApp opens its share page with the text.
    Opened();
    ASSERT_TRUE(Send({{"cmd", "click"}, {"button", "shareWhatsApp"}})["ok"].get<bool>());
    Frames(1);
    EXPECT_FALSE(Send({{"cmd", "inspect"}, {"object", "ShareSheet"}})["shown"].get<bool>());
    // The text is form-encoded: a space becomes "+" and the line break "%0A", so "out \n" turns
    // into "out+%0A". The list has one entry because the earlier call to Opened took whatever was
    // there.
    EXPECT_EQ(Opened(),
              std::vector<std::string>{
                  "https://api.whatsapp.com/send?text=Hey%21+I%27m+playing+this+This+awesome+Game%21+Try+"
                  "this+out+%0Ahttps%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom."
                  "vexogames.joltjardare"});
}

TEST_F(Share, TheDriveHandsCountingCallbacksToRewardOperations) {
    json answer =
        Send({{"cmd", "call"}, {"component", "VexoShare"}, {"method", "WhatsAppShare"}, {"args", {"N"}}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    // The answer gives the callback's number, but the table of runs is keyed by text, hence the
    // conversion.
    const std::string id = std::to_string(answer["callback"].get<int>());
    Frames(2);
    AwayFor(5);
    json runsAnswer = Send({{"cmd", "callbacks"}});
    EXPECT_EQ(runsAnswer["runs"][id], 1) << runsAnswer.dump();
}

} // namespace
