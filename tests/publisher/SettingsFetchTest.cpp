// SPDX-License-Identifier: MIT
// The settings fetch as the service answers it: what the record becomes and what every listener hears.
#include "publisher/GoogleAdMobController.h"
#include "publisher/PublisherFixture.h"
#include "publisher/VexoBridge.h"

#include <atomic>
#include <mutex>

using nlohmann::json;

namespace {

struct Answer {
    const char* name;
    int status;
    const char* body;
    std::vector<std::string> heard; // empty: no listener is told
    int sno;                        // of the current record afterwards
    const char* bigAd;
    const char* smallAd;
};

// The installation's default record (AppConfig) has sno 0, bigAd "com.vexogames.skyhopper", smallAd
// "com.vexogames.tilerush".
const Answer kAnswers[] = {
    {"an array of one row",
     200,
     R"([{"sno":7,"adsVisibility":1,"bigAd":"com.a","delayInAds":12}])",
     {"Success"},
     7,
     "com.a",
     ""},
    {"the bare object of one row",
     200,
     R"({"sno":8,"bigAd":"com.b","smallAd":"com.c"})",
     {"Success"},
     8,
     "com.b",
     "com.c"},
    {"two rows",
     200,
     R"([{"sno":1,"bigAd":"x"},{"sno":2,"bigAd":"y"}])",
     {},
     0,
     "com.vexogames.skyhopper",
     "com.vexogames.tilerush"},
    {"\"Not Found\" inside a longer text",
     200,
     "<p>Row Not Found for this package</p>",
     {"Success"},
     0,
     "com.vexogames.skyhopper",
     "com.vexogames.tilerush"},
    {"brackets inside texts",
     200,
     R"([{"sno":3,"bigAd":"com.[x]y","unknown":{"a":1}}])",
     {"Success"},
     3,
     "com.xy",
     ""},
    // What a PHP script over MySQL sends by default: every column as text. Integer fields read the whole
    // numbers; a text that holds none keeps the field's value.
    {"integers written as text",
     200,
     R"([{"sno":"9","adsVisibility":"1","delayInAds":"30","bigAd":"com.t"}])",
     {"Success"},
     9,
     "com.t",
     ""},
    {"an integer field whose text holds no whole number",
     200,
     R"([{"sno":" 9","bigAd":"com.u"}])",
     {"Success"},
     0,
     "com.u",
     ""},
    {"an HTTP error whose body says Not Found",
     500,
     "Not Found",
     {"HTTP/1.1 500 Internal Server Error"},
     0,
     "com.vexogames.skyhopper",
     "com.vexogames.tilerush"},
};

class SettingsFetch : public pubtest::PublisherTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(SettingsFetch, TheRecordAndTheListenersFollowTheAnswer) {
    const Answer& a = GetParam();
    jjtest::LoopbackServer server;
    std::mutex formLock; // written on the server's thread, read on the test's
    std::string form;
    auto sent = [&] {
        std::lock_guard guard(formLock);
        return form;
    };
    server.http.Post("/vexo/mobile/db/getgamesettings.php",
                     [&](const httplib::Request& req, httplib::Response& res) {
                         std::lock_guard guard(formLock);
                         form = req.body;
                         res.status = a.status;
                         res.set_content(a.body, "application/json");
                     });
    server.Start();
    StartAt(server.Url(""));
    // Long enough for any answer to have been read and told.
    ASSERT_TRUE(Pump([&] { return !sent().empty(); }));
    // The answer has been handled once a listener heard it or, for text that is not one row, once the
    // parse error is logged; then a few frames more for anything that would wrongly follow.
    ASSERT_TRUE(Pump([&] {
        return a.heard.empty() ? Logged("JSON parse error", eng::LogLevel::Error) : !ear->heard.empty();
    }));
    Frames(30);

    EXPECT_EQ(sent(), "tablename=basicsettings&packageName=com.vexogames.joltjardare");
    EXPECT_EQ(ear->heard, a.heard);
    const VexoBasicGameSettingsData& record = VexoSettings::basicSettings(world());
    EXPECT_EQ(record.sno, a.sno);
    EXPECT_EQ(record.bigAd, a.bigAd);
    EXPECT_EQ(record.smallAd, a.smallAd);
    if (a.heard.empty()) {
        EXPECT_TRUE(Logged("JSON parse error", eng::LogLevel::Error));
        EXPECT_FALSE(GoogleAdMobController::instance(world())->disableAds);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsFetch, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<Answer>& p) {
                             std::string n;
                             for (char c : std::string(p.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                             return n;
                         });

class SettingsFetchFailures : public pubtest::PublisherTest {};

TEST_F(SettingsFetchFailures, WithoutANetworkTheListenersHearTheErrorOnceAndRunOnTheDefaults) {
    StartAt(sdktest::ClosedAddress(),
            {{"basicSettings", {{"adsVisibility", 1}, {"delayInAds", 45}, {"bigAd", "com.d"}}}});
    ASSERT_TRUE(PumpUntilHeard());
    Frames(30);
    ASSERT_EQ(ear->heard.size(), 1u);
    EXPECT_NE(ear->heard[0].find("connect"), std::string::npos) << ear->heard[0];
    // The listeners worked on the installation's record: the delay, the switch, the in-house set-up.
    EXPECT_FLOAT_EQ(VexoBridge::delayInAds(world()), 45.0f);
    EXPECT_FALSE(GoogleAdMobController::instance(world())->disableAds);
    EXPECT_EQ(inHouse().bigAdData->appId, "com.d");
}

TEST_F(SettingsFetchFailures, AnAnswerTooLargeToBeARowIsAnErrorAndKeepsTheRecord) {
    jjtest::LoopbackServer server;
    server.http.Post(
        "/vexo/mobile/db/getgamesettings.php", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content("[{\"bigAd\":\"" + std::string(2u << 20, 'a') + "\"}]", "application/json");
        });
    server.Start();
    StartAt(server.Url(""));
    ASSERT_TRUE(PumpUntilHeard());
    EXPECT_NE(ear->heard[0].find("more than the"), std::string::npos) << ear->heard[0];
    EXPECT_EQ(VexoSettings::basicSettings(world()).bigAd, "com.vexogames.skyhopper");
}

TEST_F(SettingsFetchFailures, ARowWithANumberThatDoesNotFitItsFieldIsRefusedWhole) {
    jjtest::LoopbackServer server;
    std::mutex bodyLock; // the body is read on the server's thread
    std::string body = R"([{"sno":3000000000,"bigAd":"com.e","delayInAds":5}])";
    server.http.Post("/vexo/mobile/db/getgamesettings.php",
                     [&](const httplib::Request&, httplib::Response& res) {
                         std::lock_guard guard(bodyLock);
                         res.set_content(body, "application/json");
                     });
    server.Start();
    StartAt(server.Url(""));
    // The same number written as text, and one beyond 64 bits, are refused alike.
    const char* asText[] = {R"([{"sno":"3000000000","bigAd":"com.e"}])",
                            R"([{"sno":"99999999999999999999","bigAd":"com.e"}])"};
    for (size_t round = 0; round <= std::size(asText); ++round) {
        if (round > 0) {
            {
                std::lock_guard guard(bodyLock);
                body = asText[round - 1];
            }
            ASSERT_TRUE(Send({{"cmd", "call"},
                              {"component", "VexoSettings"},
                              {"method", "FetchGameData"},
                              {"args", {"com.vexogames.joltjardare"}}})["ok"]
                            .get<bool>());
        }
        // The answer has been read once the refusal is logged, however long the request took.
        ASSERT_TRUE(Pump([&] { return Logged("nothing was read", eng::LogLevel::Error); })) << round;
        eng::Log::TakeCaptured();
        Frames(30);
        // As for any text that is not one row: nothing assigned, nobody told, the installation's record kept.
        EXPECT_TRUE(ear->heard.empty()) << round;
        EXPECT_EQ(VexoSettings::basicSettings(world()).sno, 0);
        EXPECT_EQ(VexoSettings::basicSettings(world()).bigAd, "com.vexogames.skyhopper");
    }
}

TEST_F(SettingsFetchFailures, ListenersAreToldInTheOrderTheyWereEnabledAndADisabledOneHearsNothing) {
    jjtest::LoopbackServer server;
    server.Start();
    StartAt(server.Url(""));
    json listeners =
        Send({{"cmd", "inspect"}, {"component", "VexoSettings"}})["static"]["GameSettingsFetchNotifies"];
    EXPECT_EQ(listeners, json({"VexoBridge.GameSettingsFetchNotifies", "VexoInHouseAds.ServerCallBack",
                               "GoogleAdMobController.ServerCallBack", "SettingsEar.Heard"}));
    ear->SetEnabled(false);
    listeners =
        Send({{"cmd", "inspect"}, {"component", "VexoSettings"}})["static"]["GameSettingsFetchNotifies"];
    EXPECT_EQ(listeners.size(), 3u);
    ASSERT_TRUE(Pump([&] { return Logged("Server Call Back "); }));
    EXPECT_TRUE(ear->heard.empty());
}

} // namespace
