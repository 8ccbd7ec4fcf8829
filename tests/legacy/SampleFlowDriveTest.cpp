// SPDX-License-Identifier: MIT
// The sample flow played through the drive interface, and the drive's legacy commands.
#include "support/AppFixture.h"

using nlohmann::json;
using testsupport::AppFixture;

namespace {
// Plays the sample flow by sending JSON commands and judges it by the answers and the log. Ok
// carries the other helpers: it sends a command, fails the test if the answer's ok is false and
// hands the answer on, so Call, Fields, TextOf, Scene and Step check themselves. Send is used
// directly where a refusal is the expected result. Settings that the start must already see, such
// as the gift mark, a failing Java method or the screen size, are sent before the start command,
// and time moves by Step before timed results are read.
class SampleFlow : public AppFixture {
protected:
    // The check does not stop the test: a refused answer is still returned, and a helper that then
    // reads a missing string from it throws a JSON type error.
    json Ok(const json& cmd) {
        json answer = Send(cmd);
        EXPECT_TRUE(answer["ok"].get<bool>()) << cmd << " -> " << answer;
        return answer;
    }
    json Call(const std::string& component, const std::string& method, json args = json::array()) {
        return Ok({{"cmd", "call"}, {"component", component}, {"method", method}, {"args", args}});
    }
    json Fields(const std::string& component) {
        return Ok({{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    std::string TextOf(const std::string& object) {
        return Ok({{"cmd", "inspect"}, {"object", object}})["ui"]["text"].get<std::string>();
    }
    std::string Scene() { return Ok({{"cmd", "scene"}})["name"].get<std::string>(); }
    void Step(double seconds) { Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
};
} // namespace

TEST_F(SampleFlow, ThePlayerGoesFromTheMenuToALevelAndBackWithItsOwnCoins) {
    Ok({{"cmd", "prefs"}, {"set", "IsGotWelcomeGift"}, {"string", "true"}});
    Ok({{"cmd", "start"}, {"scene", "MenuSample"}});
    Step(0.5);
    EXPECT_EQ(Scene(), "MenuSample");
    EXPECT_EQ(TextOf("CoinsTxt"), "Coins:100");
    // The sample keeps its own balance: 100 at the start plus the 1000 reward gives 1100, while
    // the stored Coins setting still reads null below.
    Call("MenuSample", "CallBackWatchVideo");
    EXPECT_EQ(TextOf("CoinsTxt"), "Coins:1100");
    EXPECT_EQ(TextOf("CoinsAddedReward"), "Your reward 1000 Coins");
    EXPECT_EQ(Ok({{"cmd", "prefs"}, {"get", "Coins"}})["value"], nullptr) << "the game's balance is apart";

    Call("MenuSample", "PlayClick");
    Step(0.1);
    EXPECT_EQ(Scene(), "LevelSelectionSample");
    Call("LevelSelectionSample", "LevelClick", {4});
    Step(0.1);
    EXPECT_EQ(Scene(), "UpgradeSample");
    Call("UpgradeSample", "CarClick", {0});
    Step(0.1);
    EXPECT_EQ(Scene(), "InGameSample");
    EXPECT_EQ(TextOf("LvlNo"), "Level4");
    EXPECT_FALSE(Ok({{"cmd", "inspect"}, {"object", "LCBtn"}})["ui"]["interactable"].get<bool>());
    EXPECT_FALSE(Send({{"cmd", "click"}, {"button", "LCBtn"}})["ok"].get<bool>())
        << "no press in the first 3 s";
    // With the 0.1 s already stepped in this scene the total is 3.1 s, just past the time in which
    // the button refuses a press.
    Step(3);
    Ok({{"cmd", "click"}, {"button", "LCBtn"}});
    Step(0.2);
    EXPECT_EQ(TextOf("LevelCompleteCoins"), "Reward:1000");
    // The size is read from the catalogue, not written as a number, so the strip's count can
    // follow it; it must be above 0, as the strip stays closed without entries.
    const size_t entries = Fields("VexoInHouseAds")["moregamesAdData"].size();
    ASSERT_GT(entries, 0u);
    EXPECT_TRUE(Ok({{"cmd", "inspect"}, {"object", "LCMoreGames"}})["shown"].get<bool>())
        << "the level-complete page opens its more-games strip";
    EXPECT_EQ(Fields("LCMoreGames")["MgListCount"], entries) << "built for the entries the catalogue holds";
    Call("LevelCompleteSample", "NextBtnClick");
    Step(0.1);
    EXPECT_EQ(Scene(), "InGameSample");
    EXPECT_FALSE(Ok({{"cmd", "inspect"}, {"object", "LCMoreGames"}})["shown"].get<bool>())
        << "the strip goes with the page";
    EXPECT_EQ(TextOf("LvlNo"), "Level5");

    // The next level is a new run of the scene, so its buttons have to be waited for again.
    Step(3.1);
    Ok({{"cmd", "click"}, {"button", "LFBtn"}});
    Step(0.2);
    EXPECT_EQ(TextOf("PreLFDesc"), "Click To Continue To Resume.");
    Call("PreLFPage", "Close");
    Step(0.2);
    EXPECT_TRUE(Ok({{"cmd", "inspect"}, {"object", "LevelFailSample"}})["shown"].get<bool>());
    Call("LevelFailSample", "Close");
    Step(0.1);
    EXPECT_EQ(Scene(), "MenuSample");
}

TEST_F(SampleFlow, TheDriveSeesTheJavaCallsAndMakesOneFail) {
    Ok({{"cmd", "java"}, {"fail", "ShowToastMessage"}});
    Ok({{"cmd", "start"}, {"scene", "MenuSample"}});
    Step(0.2);
    json calls = Ok({{"cmd", "java"}})["calls"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], (json{{"class", "com.korvel.webviewhandler.WebViewActivity"},
                              {"method", "SetToastObj"},
                              {"args", json::array()}}));
    Call("AdManager", "ShowToast", {"hello"});
    // Asking for the calls also empties the record: the start-up calls are gone and the toast is
    // the one left, recorded although it was made to fail.
    calls = Ok({{"cmd", "java"}})["calls"];
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["args"], json::array({"hello"}));
    EXPECT_TRUE(Logged("NoSuchMethodError", eng::LogLevel::Error));
    EXPECT_EQ(Fields("AdManager")["Game_Category"], 4) << "enumerations inspect as integers";
}

TEST_F(SampleFlow, XmlDocumentsReachTheReaderAndBadOnesAnswerAnError) {
    Ok({{"cmd", "start"}, {"scene", "MenuSample"}});
    json bad = Send({{"cmd", "xml"}, {"target", "MainNode"}, {"text", "<a><b></a>"}});
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_FALSE(Send({{"cmd", "xml"}, {"target", "Other"}, {"text", "<a/>"}})["ok"].get<bool>());
    // 5000 elements opened and none closed: the drive has to answer ok false and still take the
    // good document that follows.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<d>";
    EXPECT_FALSE(Send({{"cmd", "xml"}, {"target", "MainNode"}, {"text", deep}})["ok"].get<bool>());
    Ok({{"cmd", "xml"},
        {"target", "MainNode"},
        {"text",
         "<s><PopUpLvls RateInLvls='1' ShareInLvls='2'/><Coins RateCoins='1' ShareCoins='2'/><AdType "
         "RotationType='1' RotationRewardType='2'/><Desc/><shareLink/><AdIn pages='1'/><moregames/></s>"}});
    Call("XMLReader", "ReadAllCommonXmlData");
    EXPECT_EQ(Fields("XMLReader")["MoreGamesNode"], "moregames");
}

TEST_F(SampleFlow, TheGuiCommandMeasuresTheCloseButtonAtTheSetScreenSize) {
    Ok({{"cmd", "screen"}, {"width", 1080}, {"height", 1920}});
    Ok({{"cmd", "start"}, {"scene", "MenuSample"}});
    Step(0.2);
    json elements = Ok({{"cmd", "gui"}})["elements"];
    ASSERT_EQ(elements.size(), 1u) << elements;
    EXPECT_EQ(elements[0]["kind"], "button");
    // At a width of 1080 the side is 1080 / 15 = 72 and the left edge 1080 - 1080 / 12 = 990.
    EXPECT_EQ(elements[0]["rect"], json::array({990, 10, 72, 72}));
    EXPECT_FALSE(Send({{"cmd", "screen"}, {"width", 0}, {"height", 10}})["ok"].get<bool>());
}
