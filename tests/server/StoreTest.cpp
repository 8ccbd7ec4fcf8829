// SPDX-License-Identifier: MIT
// The store behind the routes: what survives, what is purged, and several servers on one database.
#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "server/AnswerCache.h"
#include "server/Database.h"
#include "server/DemoPictures.h"
#include "server/ServerFixture.h"

namespace {

using jjtest::ServerTest;

// Cases that need a database outliving a single server, run on both stores. They write rows
// directly or through one server, then read them back through the same database, a server started
// later or a second server running alongside. PersistentDatabase() gives the same place each time
// within a test, which is what lets the parts meet.
class ServerStore : public ServerTest {
protected:
    // Opens the test's database with no server in front of it. A failure is recorded and comes
    // back as null, so callers must assert the pointer before they use it.
    std::unique_ptr<jjserver::Database> OpenDirectly() {
        auto db = jjserver::Database::Open(PersistentDatabase(), 2);
        EXPECT_TRUE(testsupport::Succeeded(db));
        return std::move(db).value_or(nullptr);
    }
};

// Times here are plain numbers handed in by the test. With a cutoff of 2000, p-old (1000) goes,
// p-fetched (also 1000) stays because its token was used, and p-new (5000) stays because it is
// younger.
TEST_P(ServerStore, PlayersThatNeverFetchedArePurgedOnceOlderThanTheCutoff) {
    auto db = OpenDirectly();
    ASSERT_TRUE(db);
    ASSERT_TRUE(testsupport::Succeeded(db->AddPlayer("p-old", "t-old", 1000)));
    ASSERT_TRUE(testsupport::Succeeded(db->AddPlayer("p-fetched", "t-fetched", 1000)));
    ASSERT_TRUE(testsupport::Succeeded(db->AddPlayer("p-new", "t-new", 5000)));
    // A failed lookup becomes "?", which keeps it apart from nullopt, the answer for a token
    // nobody has.
    auto player = [&](const char* token, long long now) {
        return db->PlayerForToken(token, now).value_or("?");
    };
    // The lookup itself counts as the fetch, so it has to come before the purge.
    EXPECT_EQ(player("t-fetched", 1200), "p-fetched");

    // A failed purge would give -1 and so cannot pass for a count. The second call finds nothing
    // left to remove.
    EXPECT_EQ(db->PurgeUnfetchedPlayers(2000).value_or(-1), 1);
    EXPECT_EQ(db->PurgeUnfetchedPlayers(2000).value_or(-1), 0);
    EXPECT_EQ(player("t-old", 3000), std::nullopt);
    EXPECT_EQ(player("t-fetched", 3000), "p-fetched");
    EXPECT_EQ(player("t-new", 3000), "p-new");
}

TEST_P(ServerStore, AServerStartingUpPurgesPlayersPastTheirAge) {
    {
        // The inner scope closes this database before the server opens the same one.
        auto db = OpenDirectly();
        ASSERT_TRUE(db);
        long long twoDaysAgo = static_cast<long long>(std::time(nullptr)) - 2 * 24 * 3600;
        ASSERT_TRUE(testsupport::Succeeded(db->AddPlayer("p-stale", "t-stale", twoDaysAgo)));
        ASSERT_TRUE(testsupport::Succeeded(db->AddPlayer("p-kept", "t-kept", twoDaysAgo)));
        // Marks p-kept as fetched five seconds after it was added. Both players are equally old,
        // so this is the one difference between them when the server starts.
        ASSERT_TRUE(db->PlayerForToken("t-kept", twoDaysAgo + 5).value_or(std::nullopt));
    }
    // Options() would give SQLite a new in-memory database, so the path is replaced with the one
    // written above.
    auto options = Options();
    options.dbPath = PersistentDatabase(); // default age: one day
    StartServer(options);
    for (auto [token, status] : {std::pair{"t-stale", 401}, std::pair{"t-kept", 200}}) {
        auto res = client->Post("/cloud/remote-config", {{"Authorization", std::string("Bearer ") + token}},
                                "{}", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status) << token;
    }
}

TEST_P(ServerStore, AWriteThroughOneServerIsReadBackThroughAnotherWithinASecond) {
    auto options = Options();
    options.dbPath = PersistentDatabase();
    StartServer(options);
    // The other server keeps its answers; it looks for writes of others at most every half second.
    auto now = std::make_shared<std::atomic<long long>>(0);
    // The lambda holds its own share of the counter, so the clock stays valid for as long as the
    // server keeps it. The first server was started before this line and runs without this clock.
    options.clock = [now] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(*now)); };
    jjserver::PublisherServer other(options);
    ASSERT_TRUE(testsupport::Succeeded(other.Start()));
    httplib::Client second("127.0.0.1", other.Port());

    auto form = httplib::Params{{"tablename", "basicsettings"}, {"packageName", "com.fleet.app"}};
    // Asked before any row exists, so the other server may already keep this miss; the first write
    // below has to replace it too.
    ASSERT_EQ(second.Post("/vexo/mobile/db/getgamesettings.php", form)->body, "Not Found");
    // Each round writes through the first server and then moves the other's clock on by 1000 ms,
    // past its half second. Without that step its time would stand still and it would have no
    // reason to look again.
    for (int delay : {5, 9, 13}) {
        AdminPut("/admin/settings",
                 R"({"packageName":"com.fleet.app","delayInAds":)" + std::to_string(delay) + "}");
        *now += 1000;
        auto res = second.Post("/vexo/mobile/db/getgamesettings.php", form);
        ASSERT_TRUE(res);
        EXPECT_EQ(Json(res)[0]["delayInAds"], delay);
    }
    // Pictures are kept too.
    const char* picturePath = "/mobilegames/datagames/imgads/icons/com.fleet.app.jpg";
    // Two sizes give two different pictures, so the second round shows that a kept picture is
    // replaced.
    for (int side : {8, 9}) {
        std::string picture = jjserver::MakeDemoJpeg(side, side, "fleet"); // uploads are decoded
        auto put = client->Put("/admin/images/icons/com.fleet.app.jpg", Admin(), picture, "image/jpeg");
        ASSERT_TRUE(put);
        ASSERT_EQ(put->status, 200);
        *now += 1000;
        auto got = second.Get(picturePath);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->body, picture);
    }
    // A token handed out by one server must be accepted by the other, since players live in the
    // shared database.
    auto signIn = second.Post("/cloud/auth/anonymous", "{}", "application/json");
    ASSERT_TRUE(signIn);
    std::string token = Json(signIn)["accessToken"];
    auto fetched = client->Post("/cloud/remote-config", {{"Authorization", "Bearer " + token}}, "{}",
                                "application/json");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->status, 200);
}

// Every write keeps one rule: bigAd is "ad" followed by delayInAds. A reader that finds delay 7
// beside "ad6" has seen parts of two writes.
TEST_P(ServerStore, ReadsOnManyThreadsBesideAWriterSeeWholeRows) {
    auto db = OpenDirectly();
    ASSERT_TRUE(db);
    jjserver::SettingsRecord record;
    record.packageName = "com.busy";
    record.bigAd = "ad0";
    ASSERT_TRUE(testsupport::Succeeded(db->UpsertSettings(record)));
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0}, failed{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (writing) {
                auto row = db->FindSettings("com.busy");
                // An error and a missing row both count as failures, because the row was stored
                // before the readers started.
                if (!row || !*row) {
                    ++failed;
                    continue;
                }
                if ((*row)->bigAd != "ad" + std::to_string((*row)->delayInAds)) ++torn;
                ++reads;
            }
        });
    for (int i = 1; i <= 200; ++i) {
        record.delayInAds = i;
        record.bigAd = "ad" + std::to_string(i);
        ASSERT_TRUE(testsupport::Succeeded(db->UpsertSettings(record)));
    }
    // Ends the readers' loops; they are joined before the counters are judged.
    writing = false;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failed, 0);
    // Without this, zero torn and failed reads could simply mean that no reader got a turn.
    EXPECT_GT(reads, 0);
    auto last = db->FindSettings("com.busy");
    ASSERT_TRUE(last && *last);
    EXPECT_EQ((*last)->delayInAds, 200); // a read after the write sees it, on whichever connection
}

JJ_ON_EVERY_STORE(ServerStore);

// Cases about pooled connections and table locks, which need a real PostgreSQL server; they are
// skipped when none is configured.
class ServerPostgres : public ServerTest {};

TEST_P(ServerPostgres, ConnectionsDroppedByTheDatabaseAreRemadeOnTheirNextUse) {
    AdminPut("/admin/settings", R"({"packageName":"com.kept","delayInAds":7})");
    EXPECT_EQ(Schema().DropConnections(), 2); // the server's whole pool
    auto form = httplib::Params{{"tablename", "basicsettings"}, {"packageName", "com.kept"}};
    for (int i = 0; i < 6; ++i) { // more requests than pooled connections, so each one is remade
        auto res = PostForm("/vexo/mobile/db/getgamesettings.php", form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(Json(res)[0]["delayInAds"], 7) << res->body;
    }
    // A write must work after the drop as well as the reads above.
    AdminPut("/admin/settings", R"({"packageName":"com.kept","delayInAds":8})");
}

TEST_P(ServerPostgres, RequestsStuckOnTheDatabaseHoldUpNoServingThread) {
    // A clock that stands still: the kept answer stays vouched for while the database is stuck.
    auto options = Options();
    options.clock = [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); };
    StartServer(options);
    AdminPut("/admin/settings", R"({"packageName":"com.quick","delayInAds":3})");
    auto form = httplib::Params{{"tablename", "basicsettings"}, {"packageName", "com.quick"}};
    // This read makes the server keep the answer; otherwise the requests further down would need
    // the database themselves.
    ASSERT_EQ(Json(PostForm("/vexo/mobile/db/getgamesettings.php", form))[0]["delayInAds"], 3);
    // Another client holds the players table: every sign-in waits on the database.
    PGconn* holder = PQconnectdb(Schema().Uri().c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    PQclear(PQexec(holder, "BEGIN"));
    // This mode conflicts with every other lock on the table, plain reads included, and is held
    // until the COMMIT.
    PQclear(PQexec(holder, "LOCK TABLE players IN ACCESS EXCLUSIVE MODE"));
    std::vector<std::thread> signIns;
    std::atomic<int> signedIn{0};
    for (int i = 0; i < 4; ++i) // more than the server's threads and its pool
        signIns.emplace_back([&] {
            httplib::Client waiting("127.0.0.1", server->Port());
            // Long enough for a sign-in to outlast the time the lock is held.
            waiting.set_read_timeout(30, 0);
            auto res = waiting.Post("/cloud/auth/anonymous", "{}", "application/json");
            if (res && res->status == 200) ++signedIn;
        });
    // Until both of the server's database connections wait on the lock.
    for (int i = 0; i < 500; ++i) {
        PGresult* waiting =
            PQexec(holder, ("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                            "AND application_name = '" +
                            Schema().Name() + "'")
                               .c_str());
        // The count comes back as text in a single row; 2 is the pool size set in Options().
        bool stuck = PQntuples(waiting) == 1 && std::atoi(PQgetvalue(waiting, 0, 0)) >= 2;
        PQclear(waiting);
        if (stuck) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The kept answer is served meanwhile, at once.
    httplib::Client other("127.0.0.1", server->Port());
    // A short limit turns a held serving thread into an empty result instead of a long wait.
    other.set_read_timeout(2, 0);
    for (int i = 0; i < 20; ++i) {
        auto res = other.Post("/vexo/mobile/db/getgamesettings.php", form);
        ASSERT_TRUE(res) << "a serving thread is held by a request waiting on the database";
        EXPECT_EQ(res->status, 200);
    }
    // Checked before the COMMIT: it shows that the sign-ins really were waiting while the kept
    // answer was served.
    EXPECT_EQ(signedIn, 0);
    PQclear(PQexec(holder, "COMMIT"));
    PQfinish(holder);
    for (auto& thread : signIns)
        thread.join();
    // Once the lock is released, each waiting request still finishes, including the two beyond the
    // pool.
    EXPECT_EQ(signedIn, 4);
}

INSTANTIATE_TEST_SUITE_P(Store, ServerPostgres, ::testing::Values(jjtest::Store::Postgres),
                         jjtest::StoreName);

// Cases for SQLite alone: one builds an old file by hand, the other needs just one store to
// exercise the cache.
class ServerSqliteFile : public ServerTest {};

TEST_P(ServerSqliteFile, AFileFromTheFirstVersionGetsTheNewColumnsAndKeepsItsRows) {
    std::string path = PersistentDatabase();
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &old), SQLITE_OK);
    const char* firstSchema =
        "CREATE TABLE remote_config (packageId TEXT NOT NULL, key TEXT NOT NULL, value INTEGER NOT NULL, "
        "PRIMARY KEY (packageId, key));"
        "CREATE TABLE players (playerId TEXT PRIMARY KEY, accessToken TEXT NOT NULL UNIQUE, createdAt "
        "INTEGER NOT NULL);"
        "INSERT INTO remote_config VALUES ('*', 'MrecAd', 0), ('*', 'BannerAd', 1);"
        "INSERT INTO players VALUES ('p1', 'token-1', 100);";
    ASSERT_EQ(sqlite3_exec(old, firstSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed first, so that Database::Open has the file to itself when it adds the columns.
    sqlite3_close(old);

    auto opened = jjserver::Database::Open(path, 1);
    ASSERT_TRUE(testsupport::Succeeded(opened));
    std::unique_ptr<jjserver::Database> db = std::move(opened).value();
    // Rows stored under '*' answer for com.any, which has none of its own, and the integers 0 and
    // 1 come back as false and true.
    jjserver::RemoteConfigValues expected = {{"MrecAd", false}, {"BannerAd", true}};
    EXPECT_EQ(db->RemoteConfig("com.any").value_or({}), expected);
    // The player was created at 100, under the cutoff of 1000 used next, so this lookup is what
    // saves it from the purge.
    EXPECT_EQ(db->PlayerForToken("token-1", 200).value_or(std::nullopt), "p1");
    EXPECT_EQ(db->PurgeUnfetchedPlayers(1000).value_or(-1), 0); // it has fetched now
}

// Serving threads read kept answers through views of their own: a dropped answer must be gone from every
// view at once, and an answer kept later must reach them.
TEST_P(ServerSqliteFile, NoServingThreadSeesAKeptAnswerOnceItIsDropped) {
    auto opened = jjserver::Database::Open(PersistentDatabase(), 1);
    ASSERT_TRUE(testsupport::Succeeded(opened));
    std::unique_ptr<jjserver::Database> db = std::move(opened).value();
    jjserver::AnswerCache cache(*db);
    // The body is the round number, so a reader can tell from the text alone when an answer was
    // made.
    auto keep = [&cache](int round) {
        auto kept = cache.Get("k", [round]() -> eng::Result<jjserver::AnswerCache::Answer> {
            return jjserver::AnswerCache::Answer{"text/plain", std::to_string(round)};
        });
        ASSERT_TRUE(kept) << kept.error().message;
    };
    keep(0);
    std::atomic<int> dropped{0}; // every answer kept before this round has been dropped
    std::atomic<bool> done{false};
    std::atomic<int> stale{0}, served{0}, newest{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (!done) {
                // Must be read before Fresh(). If it reads 5 and the answer is then "4", that
                // answer was dropped already and is stale. Read afterwards, it could have moved on
                // meanwhile and condemn an answer that was good when fetched.
                int before = dropped.load();
                auto answer = cache.Fresh("k");
                // Normal between Invalidate() and the next keep(), so it is not counted.
                if (!answer) continue;
                int round = std::stoi(answer->body);
                ++served;
                if (round < before) ++stale;
                if (round > newest) newest = round;
            }
        });
    constexpr int Rounds = 2000;
    // The order matters: dropped is raised only after Invalidate() has returned, since until then
    // a reader may rightly get the previous round. The new answer is kept last, so its number is
    // not below dropped.
    for (int round = 1; round <= Rounds; ++round) {
        cache.Invalidate();
        dropped = round;
        keep(round);
    }
    // Let the readers find the last answer before they stop.
    for (long spins = 0; newest < Rounds && spins < 10000000; ++spins)
        std::this_thread::yield();
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(stale, 0);
    // Shows that answers kept after a drop do reach the readers, which an always empty view would
    // also fail.
    EXPECT_EQ(newest, Rounds);
}

INSTANTIATE_TEST_SUITE_P(Store, ServerSqliteFile, ::testing::Values(jjtest::Store::Sqlite),
                         jjtest::StoreName);

} // namespace
