// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/PublisherServer.h"
#include "support/ResultAssert.h"

namespace jjtest {

inline constexpr const char* TestAdminToken = "test-admin-7f3c";

// The stores a server test runs against. PostgreSQL needs JJ_TEST_POSTGRES, a connection URI of a
// throw-away cluster (scripts/test.sh starts one); without it those cases are skipped.
enum class Store { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
    return info.param == Store::Sqlite ? "SQLite" : "PostgreSQL";
}

inline const char* PostgresBaseUri() {
    const char* uri = std::getenv("JJ_TEST_POSTGRES");
    return uri && *uri ? uri : nullptr;
}

// A schema of its own in the test cluster, dropped at the end, so tests running at once never meet.
class PostgresSchema {
public:
    PostgresSchema() {
        std::random_device random;
        static std::atomic<int> counter{0};
        name = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
               std::to_string(random() % 100000);
        Exec("CREATE SCHEMA " + name);
    }
    ~PostgresSchema() {
        Exec("DROP SCHEMA IF EXISTS " + name + " CASCADE");
        if (ownRole) Exec("DROP ROLE IF EXISTS " + name + "_owner");
    }
    PostgresSchema(const PostgresSchema&) = delete;
    PostgresSchema& operator=(const PostgresSchema&) = delete;

    const std::string& Name() const { return name; }

    // The URI that puts a server's tables in this schema.
    std::string Uri() const {
        std::string base = PostgresBaseUri();
        return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + name +
               "&application_name=" + name;
    }

    // Uri() signed in as a role of its own that owns the schema, so that the test can lock it out
    // (LockOut) as if the database had gone away, without touching anyone else's connections.
    std::string OwnRoleUri() {
        if (!ownRole) {
            Exec("CREATE ROLE " + name + "_owner LOGIN");
            Exec("ALTER SCHEMA " + name + " OWNER TO " + name + "_owner");
            ownRole = true;
        }
        return Uri() + "&user=" + name + "_owner";
    }
    // Refuses (or allows again) the OwnRoleUri() role's sign-ins and ends its open connections: the
    // database is unreachable for the server until it is allowed again.
    void LockOut(bool locked) {
        Exec("ALTER ROLE " + name + "_owner " + (locked ? "NOLOGIN" : "LOGIN"));
        if (locked) DropConnections();
    }

    // Ends every server connection made through Uri(), as a database restart would.
    // Returns how many it ended.
    int DropConnections() {
        return Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" +
                    name + "' AND pid <> pg_backend_pid()");
    }

private:
    // Rows of the answer.
    int Exec(const std::string& sql) {
        int rows = 0;
        PGconn* conn = PQconnectdb(PostgresBaseUri());
        if (PQstatus(conn) != CONNECTION_OK) {
            ADD_FAILURE() << "cannot reach the test PostgreSQL: " << PQerrorMessage(conn);
        } else {
            PGresult* result = PQexec(conn, sql.c_str());
            auto status = PQresultStatus(result);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                ADD_FAILURE() << sql << ": " << PQerrorMessage(conn);
            rows = PQntuples(result);
            PQclear(result);
        }
        PQfinish(conn);
        return rows;
    }
    std::string name;
    bool ownRole = false;
};

// A publisher server in this process on a free loopback port, with a fresh database of the store under
// test and admin endpoints open to TestAdminToken, plus a plain HTTP client aimed at it.
class ServerTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        if (GetParam() == Store::Postgres && !PostgresBaseUri())
            GTEST_SKIP() << "JJ_TEST_POSTGRES is not set (scripts/test.sh starts a PostgreSQL for these)";
        StartServer(FirstOptions());
    }
    // The options of the server SetUp starts.
    virtual jjserver::ServerOptions FirstOptions() { return Options(); }

    void TearDown() override {
        client.reset();
        server.reset();
        schema.reset();
        if (!file.empty())
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(file + suffix);
    }

    // Options for a server on the test's fresh database (for PostgreSQL the same schema each time).
    jjserver::ServerOptions Options() {
        jjserver::ServerOptions options;
        options.port = 0;
        options.adminToken = TestAdminToken;
        options.logRequests = false;
        options.threads = 2;
        options.dbPool = 2;
        options.dbPath = GetParam() == Store::Sqlite ? std::string(":memory:") : Schema().Uri();
        return options;
    }

    // A database that outlives a server restart within the test: an SQLite file, or the test's schema.
    std::string PersistentDatabase() {
        if (GetParam() == Store::Postgres) return Schema().Uri();
        if (file.empty()) {
            static std::atomic<int> counter{0};
            file = (std::filesystem::temp_directory_path() /
                    ("jj_server_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".db"))
                       .string();
            std::filesystem::remove(file);
        }
        return file;
    }

    void StartServer(jjserver::ServerOptions options) {
        client.reset();
        server.reset();
        server = std::make_unique<jjserver::PublisherServer>(std::move(options));
        ASSERT_TRUE(testsupport::Succeeded(server->Start()));
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(10, 0);
    }

    httplib::Headers Admin() const { return {{"Authorization", std::string("Bearer ") + TestAdminToken}}; }

    // PUT of a JSON body to an admin endpoint; fails the test unless it answers 200.
    void AdminPut(const std::string& path, const std::string& json) {
        auto res = client->Put(path.c_str(), Admin(), json, "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << path << ": " << res->body;
    }

    httplib::Result PostForm(const std::string& path, const httplib::Params& fields) {
        return client->Post(path.c_str(), fields);
    }

    static nlohmann::json Json(const httplib::Result& res) {
        return nlohmann::json::parse(res->body, nullptr, false);
    }

    PostgresSchema& Schema() {
        if (!schema) schema = std::make_unique<PostgresSchema>();
        return *schema;
    }

    std::unique_ptr<PostgresSchema> schema;
    std::string file;
    std::unique_ptr<jjserver::PublisherServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace jjtest

// Runs the TEST_P cases of `suite` once on SQLite and once on PostgreSQL.
#define JJ_ON_EVERY_STORE(suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Store, suite, ::testing::Values(jjtest::Store::Sqlite, jjtest::Store::Postgres), jjtest::StoreName)
