// SPDX-License-Identifier: MIT
// The cloud stand-in: anonymous sign-in and the remote configuration behind its bearer token.
#include <unistd.h>

#include <filesystem>

#include "server/RateLimiter.h"
#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// These tests sign in anonymously over HTTP and use the returned token to fetch the advert
// switches stored for a package, checking tokens, bodies and defaults on the way. SignIn yields
// the token that Fetch puts in the Authorization header, while AdminPut fills the rows that Fetch
// reads back. A derived fixture adds a small sign-in limit on a clock the tests move by hand, so
// refills need no real waiting. The last tests call the rate limiter directly, to check its
// address keys and the size of its table.
class ServerCloud : public ServerTest {
protected:
    // Signs in and returns the access token.
    std::string SignIn() {
        // The checks here are non-fatal because a fatal one cannot be used in a function that
        // returns a value. On failure the token comes back empty, and Fetch then sends no
        // Authorization header.
        auto res = client->Post("/cloud/auth/anonymous", "{}", "application/json");
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, 200);
        return Json(res).value("accessToken", std::string());
    }
    httplib::Result Fetch(const std::string& token, const std::string& body) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client->Post("/cloud/remote-config", headers, body, "application/json");
    }
};

TEST_P(ServerCloud, EachSignInGetsItsOwnRandomPlayerAndToken) {
    // One sign-in has an empty body and the other an empty object; both are valid.
    auto first = client->Post("/cloud/auth/anonymous", "", "application/json");
    auto second = client->Post("/cloud/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(first && second);
    auto a = Json(first), b = Json(second);
    for (const auto& reply : {a, b}) {
        ASSERT_TRUE(reply["playerId"].is_string());
        ASSERT_TRUE(reply["accessToken"].is_string());
        // The token is 64 lowercase hexadecimal digits, which is room for 32 bytes.
        EXPECT_EQ(reply["accessToken"].get<std::string>().size(), 64u);
        EXPECT_EQ(reply["accessToken"].get<std::string>().find_first_not_of("0123456789abcdef"),
                  std::string::npos);
    }
    EXPECT_NE(a["playerId"], b["playerId"]);
    EXPECT_NE(a["accessToken"], b["accessToken"]);
}

TEST_P(ServerCloud, ASignedInPlayerGetsThePackagesConfigurationOrTheDefault) {
    AdminPut("/admin/remote-config",
             R"({"packageId":"*","settings":{"BannerAd":true,"InterstitialAd":true,"MrecAd":true}})");
    AdminPut("/admin/remote-config", R"({"packageId":"com.demo.app","settings":{"BannerAd":false}})");
    std::string token = SignIn();

    auto own = Fetch(token, R"({"userAttributes":{},"appAttributes":{},"packageId":"com.demo.app"})");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    // The package's own row replaces the "*" row completely. The two are not merged, or
    // InterstitialAd and MrecAd would show up here.
    EXPECT_EQ(own->body, R"({"configs":{"settings":{"BannerAd":false}}})");

    auto other = Fetch(token, R"({"userAttributes":{},"appAttributes":{},"packageId":"com.other"})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body,
              R"({"configs":{"settings":{"BannerAd":true,"InterstitialAd":true,"MrecAd":true}}})");

    // A body without packageId is valid and gets the three settings of the "*" row.
    auto noPackage = Fetch(token, "{}");
    ASSERT_TRUE(noPackage);
    EXPECT_EQ(Json(noPackage)["configs"]["settings"].size(), 3u);
}

TEST_P(ServerCloud, WithNothingStoredTheConfigurationIsEmpty) {
    auto res = Fetch(SignIn(), R"({"userAttributes":{},"appAttributes":{},"packageId":"com.demo.app"})");
    ASSERT_TRUE(res);
    // No row is not an error: the client still gets the usual structure, with an empty settings
    // object.
    EXPECT_EQ(res->body, R"({"configs":{"settings":{}}})");
}

TEST_P(ServerCloud, TheConfigurationNeedsAKnownBearerToken) {
    // The result is dropped on purpose. One valid token now exists, so the refusals below cannot
    // come from an empty token table.
    SignIn();
    std::string body = R"({"userAttributes":{},"appAttributes":{},"packageId":"com.demo.app"})";
    struct Case {
        const char* name;
        httplib::Headers headers;
    };
    std::vector<Case> cases = {
        {"no header", {}},
        {"unknown token", {{"Authorization", "Bearer 0123456789abcdef"}}},
        {"other scheme", {{"Authorization", "Basic dXNlcjpwYXNz"}}},
        {"empty bearer", {{"Authorization", "Bearer "}}},
        {"admin token", {{"Authorization", std::string("Bearer ") + jjtest::TestAdminToken}}},
    };
    // The admin token is among the cases: it opens the admin routes but does not make its holder a
    // signed-in player.
    for (const auto& c : cases) {
        auto res = client->Post("/cloud/remote-config", c.headers, body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, 401) << c.name;
        EXPECT_EQ(res->get_header_value("WWW-Authenticate"), "Bearer") << c.name;
        EXPECT_TRUE(Json(res).contains("error")) << c.name;
    }
}

TEST_P(ServerCloud, MalformedBodiesAre400) {
    std::string token = SignIn();
    // The list goes from no body and broken JSON, through valid JSON that is not an object, to
    // objects with a field of the wrong type. The last one lacks its closing brace.
    for (const char* body : {"", "not json", "[]", "\"text\"", R"({"userAttributes":[]})",
                             R"({"appAttributes":1})", R"({"packageId":42})", R"({"packageId":"a")"}) {
        auto res = Fetch(token, body);
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 400) << body;
        EXPECT_TRUE(Json(res)["error"].is_string()) << body;
    }
    // An empty body is missing here because sign-in accepts it; anything that is sent must be a
    // JSON object.
    for (const char* body : {"not json", "[1]"}) {
        auto res = client->Post("/cloud/auth/anonymous", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
    }
}

TEST_P(ServerCloud, TokensAndRowsOutliveARestartWithAPersistentDatabase) {
    auto options = Options();
    options.dbPath = PersistentDatabase();
    StartServer(options);
    AdminPut("/admin/remote-config", R"({"packageId":"*","settings":{"RewardedAd":false}})");
    std::string token = SignIn();

    // Same options, same database file, new server. The old token is used without signing in
    // again, so it must have been read back from storage.
    StartServer(options);
    auto res = Fetch(token, "{}");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"configs":{"settings":{"RewardedAd":false}}})");
}

// A sign-in limit small enough to reach, on a clock the test moves.
class ServerSignInLimit : public ServerCloud {
protected:
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.signInPerMinute = 60; // one a second
        options.signInBurst = 5;
        options.trustProxy = trustProxy;
        options.newPlayersPerMinute = newPlayersPerMinute;
        options.clock = [this] { return now; };
        return options;
    }
    int SignInStatus(const std::string& address, std::string* retryAfter = nullptr) {
        httplib::Headers headers;
        if (!address.empty()) headers.emplace("X-Real-IP", address);
        auto res = client->Post("/cloud/auth/anonymous", headers, "{}", "application/json");
        if (!res) return 0;
        if (retryAfter) *retryAfter = res->get_header_value("Retry-After");
        if (res->status == 429) {
            EXPECT_FALSE(Json(res).contains("accessToken"));
        }
        return res->status;
    }
    bool trustProxy = false;
    int newPlayersPerMinute = 600;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_P(ServerSignInLimit, AFloodFromOneAddressGets429WithRetryAfterUntilTheBucketRefills) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SignInStatus(""), 200) << i;
    std::string retryAfter;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(SignInStatus("", &retryAfter), 429) << i;
    // The clock stood still during the 50 refusals, so the next permit is still one second away:
    // being refused does not lengthen the wait.
    EXPECT_EQ(retryAfter, "1");
    // A claimed address changes nothing unless the proxy in front is trusted.
    EXPECT_EQ(SignInStatus("203.0.113.9"), 429);

    // At 60 a minute one second earns one permit, so the first sign-in passes and the second does
    // not.
    now += std::chrono::seconds(1);
    EXPECT_EQ(SignInStatus(""), 200);
    EXPECT_EQ(SignInStatus(""), 429);
    // Ten minutes would earn 600 permits, but the bucket holds no more than its burst of 5.
    now += std::chrono::minutes(10);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SignInStatus(""), 200) << i; // refilled to the burst, no more
    EXPECT_EQ(SignInStatus(""), 429);
}

TEST_P(ServerSignInLimit, BehindATrustedProxyEachClientAddressHasItsOwnBucket) {
    trustProxy = true;
    // The first server was started without trusting the header, so a new one has to take over the
    // changed option.
    StartServer(FirstOptions());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SignInStatus("203.0.113.9"), 200);
    EXPECT_EQ(SignInStatus("203.0.113.9"), 429);
    EXPECT_EQ(SignInStatus("203.0.113.10"), 200);
    // One IPv6 subscriber holds a whole /64.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SignInStatus("2001:db8:1:2::" + std::to_string(i + 1)), 200);
    // The five addresses above share their first four groups and emptied one bucket together. This
    // one differs only in the lower half, so it finds the same bucket empty, while a different
    // fourth group below gets a fresh one.
    EXPECT_EQ(SignInStatus("2001:db8:1:2:ffff::9"), 429);
    EXPECT_EQ(SignInStatus("2001:db8:1:3::1"), 200);
}

TEST_P(ServerSignInLimit, SignInsFromManyNetworksShareOneBudgetOfNewPlayers) {
    trustProxy = true;
    newPlayersPerMinute = 20;
    StartServer(FirstOptions());
    // One sign-in from each of 60 /64 networks: the first 20 make players, the rest wait.
    int made = 0;
    std::string retryAfter;
    for (int i = 0; i < 60; ++i)
        made += SignInStatus("2001:db8:" + std::to_string(i) + "::1", &retryAfter) == 200;
    EXPECT_EQ(made, 20);
    EXPECT_EQ(retryAfter, "3"); // one more every 3 s
    now += std::chrono::seconds(3);
    EXPECT_EQ(SignInStatus("2001:db8:ffff::1"), 200);
    EXPECT_EQ(SignInStatus("2001:db8:fffe::1"), 429);
}

TEST(ServerRateLimiter, KeysAddressesByHostOrIpv6Network) {
    struct Case {
        const char* address;
        const char* key;
    };
    // An IPv4 address written in IPv6 form gets the plain IPv4 key, so one host cannot have two
    // buckets. Text that does not parse is its own key.
    for (const Case& c : std::vector<Case>{{"203.0.113.9", "203.0.113.9"},
                                           {"::ffff:203.0.113.9", "203.0.113.9"},
                                           {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
                                           {"::1", "::/64"},
                                           {"not an address", "not an address"}})
        EXPECT_EQ(jjserver::RateLimiter::KeyFor(c.address), c.key) << c.address;
}

TEST(ServerRateLimiter, NewAddressesFillingTheTableGiveNoAddressItsBudgetBack) {
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    jjserver::RateLimiter limiter(
        60, 2, [&] { return now; }, 100);
    int retry = 0;
    EXPECT_TRUE(limiter.Allow("10.9.9.9", retry));
    EXPECT_TRUE(limiter.Allow("10.9.9.9", retry));
    EXPECT_FALSE(limiter.Allow("10.9.9.9", retry));
    // A rotating client: 10,000 new addresses within a tenth of a second.
    int allowed = 0;
    for (int i = 0; i < 10000; ++i) {
        allowed += limiter.Allow("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), retry);
        now += std::chrono::microseconds(10);
    }
    EXPECT_LE(limiter.Addresses(), 100u);
    EXPECT_FALSE(limiter.Allow("10.9.9.9", retry)) << "the victim's bucket was dropped and refilled";
    // The table's buckets and the one overflow bucket; not one budget per address.
    EXPECT_LE(allowed, 99 * 2 + 2 + 1);
}

JJ_ON_EVERY_STORE(ServerSignInLimit);
JJ_ON_EVERY_STORE(ServerCloud);

} // namespace
