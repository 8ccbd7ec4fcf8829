// SPDX-License-Identifier: MIT
// What-if jobs: the app's simulator run by the server on the stored and a proposed row.
#include "server/PublisherServer.h"
#include "server/ServerFixture.h"

#include <chrono>
#include <thread>

namespace {

using jjtest::ServerTest;
using nlohmann::json;

// Submits a proposed settings row, polls the job by its id and checks the comparison with the
// stored row. Jobs run in a separate simulator process, so the tests wait for states to change
// rather than expect results at once. SetUp stores the row that serves as the "before" side.
class WhatIf : public ServerTest {
protected:
    // The base SetUp starts its server with these options. Six sessions keep a real simulator run
    // short.
    jjserver::ServerOptions FirstOptions() override {
        auto options = Options();
        options.simulator = JJ_APP_BINARY;
        options.whatIfScenario = std::string(JJ_SOURCE_DIR) + "/docs/scenarios/baseline.json";
        options.whatIfSessions = 6;
        return options;
    }

    // The base must run first, because AdminPut needs the running server and its client.
    void SetUp() override {
        ServerTest::SetUp();
        AdminPut("/admin/settings",
                 R"({"packageName":"com.vexogames.joltjardare","adsVisibility":1,"delayInAds":30,
            "bigAd":"com.vexogames.skyhopper","smallAd":"com.vexogames.tilerush"})");
    }

    // Repeats the stored row except for the delay, so the delay is the one setting that differs
    // between the two sides.
    httplib::Result Submit(int delay) {
        json row = {{"packageName", "com.vexogames.joltjardare"},
                    {"adsVisibility", 1},
                    {"delayInAds", delay},
                    {"bigAd", "com.vexogames.skyhopper"},
                    {"smallAd", "com.vexogames.tilerush"}};
        return client->Post("/admin/whatif", Admin(), json{{"row", row}}.dump(), "application/json");
    }

    json Job(long long id) {
        return Json(client->Get(("/admin/whatif/" + std::to_string(id)).c_str(), Admin()));
    }

    // The job once it has left the queue and the simulator, or as it stands after a minute.
    json Finished(long long id) {
        json job;
        // The simulator is another process: its progress is waited for, there is no clock to drive.
        for (int i = 0; i < 600; ++i) {
            // 600 rounds of 100 ms make the minute. A job still running then is returned as it is,
            // so callers have to check the state.
            job = Job(id);
            if (job["state"] != "queued" && job["state"] != "running") break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return job;
    }
};

TEST_P(WhatIf, AJobComparesTheStoredAndTheProposedRowOnTheSameSeeds) {
    auto started = Submit(5);
    // 202 means the job was accepted, not that it is finished; the result has to be polled for.
    ASSERT_EQ(started->status, 202) << started->body;
    long long id = Json(started)["id"];
    json job = Finished(id);
    ASSERT_EQ(job["state"], "done") << job.dump();
    EXPECT_EQ(job["account"], "admin token");
    EXPECT_EQ(job["before"]["delayInAds"], 30);
    EXPECT_EQ(job["after"]["delayInAds"], 5);
    const json& figures = job["result"]["figures"];
    for (const char* figure :
         {"revenue_per_session_micros", "runs_per_session", "interstitial_impressions_per_game_hour",
          "banner_impressions_per_game_hour"}) {
        ASSERT_TRUE(figures.contains(figure)) << figure;
        // A change may be negative, so just its type is checked, while a half width cannot fall
        // below zero.
        EXPECT_TRUE(figures[figure]["change"].is_number());
        EXPECT_GE(figures[figure]["halfWidth"].get<double>(), 0);
    }
    EXPECT_EQ(job["result"]["sessions"], 6);
    json list = Json(client->Get("/admin/whatif", Admin()));
    EXPECT_TRUE(list["enabled"].get<bool>());
    ASSERT_EQ(list["jobs"].size(), 1u);
    EXPECT_EQ(list["jobs"][0]["id"], id);
}

TEST_P(WhatIf, JobsRunOneAtATimeAndAreCancelledWaitingOrRunning) {
    // The new server gets a new in-memory database, so the row from SetUp is gone and has to be
    // stored again below.
    auto options = FirstOptions();
    options.whatIfSessions = 100000; // far longer than the test
    StartServer(options);
    AdminPut("/admin/settings", R"({"packageName":"com.vexogames.joltjardare","delayInAds":30})");
    long long first = Json(Submit(5))["id"], second = Json(Submit(10))["id"];
    json running;
    // Waits up to five seconds (100 times 50 ms) for the simulator to start, since a job is queued
    // first.
    for (int i = 0; i < 100 && (running = Job(first))["state"] != "running"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(running["state"], "running");
    EXPECT_EQ(Job(second)["state"], "queued") << "one job at a time";

    // The waiting job is cancelled first, while the running one still blocks it; the other way
    // round it could start in between.
    EXPECT_TRUE(
        Json(client->Delete(("/admin/whatif/" + std::to_string(second)).c_str(), Admin()))["cancelled"]);
    EXPECT_EQ(Job(second)["state"], "cancelled");
    EXPECT_TRUE(
        Json(client->Delete(("/admin/whatif/" + std::to_string(first)).c_str(), Admin()))["cancelled"]);
    // Stopping a running job involves another process, so its final state is waited for, unlike
    // that of the queued job.
    EXPECT_EQ(Finished(first)["state"], "cancelled");
    // A job that has already ended cannot be cancelled again, and the answer says so.
    EXPECT_FALSE(
        Json(client->Delete(("/admin/whatif/" + std::to_string(first)).c_str(), Admin()))["cancelled"]);
}

TEST_P(WhatIf, RowsTheServerWouldRefuseAndPackagesWithoutARowStartNoJob) {
    // The proposed row is held to the settings' own rules: a delay of -1 is refused and the answer
    // names the field.
    auto bad = client->Post("/admin/whatif", Admin(),
                            R"({"row":{"packageName":"com.vexogames.joltjardare","delayInAds":-1}})",
                            "application/json");
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(Json(bad)["field"], "delayInAds");
    // com.other has no stored row, so there would be nothing to compare with.
    auto unknown =
        client->Post("/admin/whatif", Admin(), R"({"row":{"packageName":"com.other"}})", "application/json");
    EXPECT_EQ(unknown->status, 400);
    EXPECT_EQ(client->Get("/admin/whatif/99", Admin())->status, 404);

    auto options = FirstOptions();
    // Without a simulator the feature is off: submitting gives 503, while the list still answers
    // and reports it as not enabled.
    options.simulator.clear();
    StartServer(options);
    AdminPut("/admin/settings", R"({"packageName":"com.vexogames.joltjardare","delayInAds":30})");
    EXPECT_EQ(Submit(5)->status, 503);
    EXPECT_FALSE(Json(client->Get("/admin/whatif", Admin()))["enabled"].get<bool>());
}

// The jobs do not depend on the store.
INSTANTIATE_TEST_SUITE_P(Store, WhatIf, ::testing::Values(jjtest::Store::Sqlite), jjtest::StoreName);

} // namespace
