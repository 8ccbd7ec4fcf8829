// SPDX-License-Identifier: MIT
// Headless frames and the network: game time given to the drive is wall time for the requests under way.
#include "platform/net/ImageEncode.h"
#include "publisher/PublisherFixture.h"

#include <atomic>
#include <thread>

using nlohmann::json;

namespace {

// The servers outlive the app (members go after TearDown), so its kept-alive connections are closed first.
class NetworkPace : public pubtest::PublisherTest {
protected:
    jjtest::LoopbackServer quick, slow;
};

// What a server on loopback sends after thinking for `delay`; it counts what it answered.
void AnswerAfter(httplib::Server& http, std::chrono::milliseconds delay, std::atomic<int>& answered) {
    http.Post("/vexo/mobile/db/getgamesettings.php",
              [delay, &answered](const httplib::Request&, httplib::Response& res) {
                  std::this_thread::sleep_for(delay);
                  res.set_content(
                      R"([{"sno":41,"adsVisibility":1,"bigAd":"com.paced.big","smallAd":"com.paced.small"}])",
                      "application/json");
                  ++answered;
              });
    http.Get(R"(/mobilegames/datagames/imgads/.*)",
             [delay, &answered](const httplib::Request&, httplib::Response& res) {
                 std::this_thread::sleep_for(delay);
                 const std::vector<uint8_t> pixels(8 * 8 * 3, 200);
                 const std::vector<uint8_t> jpeg = eng::EncodeJpeg(8, 8, 3, pixels, 90);
                 res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
                 ++answered;
             });
}

TEST_F(NetworkPace, OneSecondOfAdvanceHearsAServerThatAnswersIn5MsAndOneThatAnswersIn200Ms) {
    std::atomic<int> quickAnswers = 0, slowAnswers = 0;
    AnswerAfter(quick.http, std::chrono::milliseconds(5), quickAnswers);
    AnswerAfter(slow.http, std::chrono::milliseconds(200), slowAnswers);
    quick.Start();
    slow.Start();
    // The settings from the quick one, the pictures they name from the slow one.
    StartAt(quick.Url(""), {{"imglink", slow.Url("/mobilegames/datagames/imgads/")}});

    const json advanced = Send({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_TRUE(advanced["ok"].get<bool>()) << advanced.dump();

    EXPECT_EQ(quickAnswers, 1);
    EXPECT_EQ(VexoSettings::basicSettings(world()).sno, 41);
    EXPECT_EQ(ear->heard, std::vector<std::string>{"Success"});
    EXPECT_GE(slowAnswers, 1);
    ASSERT_TRUE(inHouse().bigAdData);
    EXPECT_EQ(inHouse().bigAdData->appId, "com.paced.big");
    EXPECT_TRUE(inHouse().bigAdData->sprite.has_value());
    ASSERT_TRUE(inHouse().smallAdData);
    EXPECT_TRUE(inHouse().smallAdData->sprite.has_value());
}

} // namespace
