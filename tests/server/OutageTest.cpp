// SPDX-License-Identifier: MIT
// A database that cannot be reached: every answer that needs it says so (503), none passes for "no row",
// and the server comes back by itself once the database does.
#include <atomic>
#include <chrono>

#include "server/DemoSeed.h"
#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// Cuts a running server off from its database and restores it, asking the same six questions
// before, during and after. The first round shows that each works, the second that each turns into
// 503 with Retry-After, the third that they recover without a restart. The clock is moved by hand
// so that answers kept from the first round are too old to hide the outage.
class ServerOutage : public ServerTest {
protected:
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.dbPath = Schema().OwnRoleUri();
        options.seedDemo = true;
        // Milliseconds here, so adding 1000 to the counter moves the server on by one second.
        options.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(now.load()));
        };
        return options;
    }
    std::atomic<long long> now{3600000};
};

TEST_P(ServerOutage, EveryAnswerThatNeedsTheDatabaseIs503UntilItIsBack) {
    // Fetched while the database is up, since signing in is itself one of the answers that fail
    // during the outage.
    auto signIn = client->Post("/cloud/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(signIn);
    ASSERT_EQ(signIn->status, 200);
    httplib::Headers bearer = {{"Authorization", "Bearer " + Json(signIn)["accessToken"].get<std::string>()}};
    const std::string package = jjserver::DefaultDemoPackage;
    // A name not listed here falls through to the health check, so a misspelt entry would quietly
    // test that instead.
    auto ask = [&](const std::string& what) -> httplib::Result {
        if (what == "settings")
            return PostForm("/vexo/mobile/db/getgamesettings.php",
                            {{"tablename", "basicsettings"}, {"packageName", package}});
        if (what == "moregames")
            return PostForm("/vexo/mobile/db/getmoregames.php", {{"tablename", "gamesdata"}});
        if (what == "picture")
            return client->Get("/mobilegames/datagames/imgads/bigadlandscape/com.vexogames.skyhopper.jpg");
        if (what == "sign-in") return client->Post("/cloud/auth/anonymous", "{}", "application/json");
        if (what == "remote-config")
            return client->Post("/cloud/remote-config", bearer, "{}", "application/json");
        return client->Get("/health");
    };
    const std::vector<std::string> answers = {"settings", "moregames",     "picture",
                                              "sign-in",  "remote-config", "health"};
    for (const auto& what : answers) {
        auto res = ask(what);
        ASSERT_TRUE(res) << what;
        EXPECT_EQ(res->status, 200) << what;
    }

    Schema().LockOut(true);
    now += 1000; // past the time kept answers are vouched for
    for (const auto& what : answers) {
        auto res = ask(what);
        ASSERT_TRUE(res) << what;
        EXPECT_EQ(res->status, 503) << what << ": " << res->body;
        EXPECT_EQ(res->get_header_value("Retry-After"), "1") << what;
        // A lost database must not look like a missing row, which a client could take as a final
        // answer.
        EXPECT_EQ(res->body.find("Not Found"), std::string::npos) << what;
    }

    // The same server, client and bearer token carry on, and the clock stays put: recovery may not
    // depend on any of them being renewed.
    Schema().LockOut(false);
    for (const auto& what : answers) {
        auto res = ask(what);
        ASSERT_TRUE(res) << what;
        EXPECT_EQ(res->status, 200) << what << ": " << res->body;
    }
    // A 200 could still hold an empty list, so this checks that the seeded row is really back.
    EXPECT_EQ(Json(ask("settings"))[0]["packageName"], package);
}

// Postgres alone, since the outage is made by locking out the role the server connects with.
INSTANTIATE_TEST_SUITE_P(Store, ServerOutage, ::testing::Values(jjtest::Store::Postgres), jjtest::StoreName);

} // namespace
