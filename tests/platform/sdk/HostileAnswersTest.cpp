// SPDX-License-Identifier: MIT
// The cloud stand-in against a hostile server: a deeply nested configuration and a status line that is
// not UTF-8 end the step with one error; nothing crashes and the configuration keeps its value.
#include "platform/core/Log.h"
#include "platform/sdk/CloudServices.h"
#include "support/CapturedLog.h"
#include "support/RawHttpServer.h"
#include "tests/platform/sdk/CloudServer.h"

#include <gtest/gtest.h>

namespace {

// The status text goes in unchanged, so it may hold bytes that are not UTF-8. The length is taken
// from the body, which lets the client read a very long one to its end.
std::string Answer(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class HostileCloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fetch needs a signed-in player, so the sign-in is done here with a good answer. The
        // tests then replace that answer before they fetch.
        cloud.Configure(server.Url(""), "com.test.jar");
        server.Answer(Answer("200 OK", R"({"playerId":"p1","accessToken":"t1"})"));
        auto init = cloud.InitializeAsync();
        ASSERT_TRUE(Wait(init));
        auto signIn = cloud.SignInAnonymouslyAsync();
        ASSERT_TRUE(Wait(signIn));
        ASSERT_FALSE(signIn.IsFaulted()) << signIn.error();
    }
    bool Wait(const eng::CloudTask& task) {
        return sdktest::PumpUntil(world, [&] { return task.IsDone(); });
    }

    testsupport::CapturedLog log_;
    // Declared before the World, so it outlives the World and whatever requests are still held
    // there.
    testsupport::RawHttpServer server;
    eng::World world;
    eng::CloudServices& cloud = world.Get<eng::CloudServices>();
};

TEST_F(HostileCloudTest, AnAnswerNestedTwoHundredThousandDeepIsAFailedFetchNotACrash) {
    // The brackets balance, so the JSON is well formed and only its depth is at fault: 200,000
    // levels against the 64 named in the error.
    server.Answer(Answer("200 OK", R"({"configs":{"settings":{"BannerAd":)" + std::string(200000, '[') +
                                       std::string(200000, ']') + "}}}"));
    int notified = 0;
    auto sub = cloud.OnFetchCompleted([&](const eng::ConfigResponse&) { ++notified; });
    auto fetch = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(fetch));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_NE(fetch.error().find("nested deeper than 64 levels"), std::string::npos) << fetch.error();
    EXPECT_EQ(notified, 0);
    // No fetch has succeeded yet, so keeping the old value means the settings are still empty.
    EXPECT_TRUE(cloud.appConfig().settings().empty());

    // The next good answer is taken as usual.
    server.Answer(Answer("200 OK", R"({"configs":{"settings":{"BannerAd":false}}})"));
    // Uses the same sign-in as before, since a failed fetch does not sign the player out. The
    // listener is still subscribed, and its count goes from 0 to 1.
    auto again = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(again));
    EXPECT_FALSE(again.IsFaulted()) << again.error();
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(cloud.appConfig().GetBool("BannerAd", true));
}

TEST_F(HostileCloudTest, AStatusLineThatIsNotUtf8ReachesTheErrorTextReplaced) {
    // Byte E9 opens a multi-byte sequence that the space breaks off, and FF cannot occur in UTF-8.
    // Each becomes one replacement character, EF BF BD, and the space between them survives.
    server.Answer(Answer("503 Caf\xE9 \xFF", "{}"));
    auto fetch = cloud.FetchConfigsAsync({}, {});
    ASSERT_TRUE(Wait(fetch));
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_NE(fetch.error().find("503 Caf\xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos) << fetch.error();
}

} // namespace
