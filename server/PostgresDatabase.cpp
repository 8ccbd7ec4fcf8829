// SPDX-License-Identifier: MIT
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace jjserver {
namespace {

constexpr const char* Schema = R"sql(
SELECT pg_advisory_xact_lock(7305123);
CREATE TABLE IF NOT EXISTS basicsettings (
    sno INTEGER PRIMARY KEY,
    packageName TEXT NOT NULL UNIQUE,
    adsVisibility INTEGER NOT NULL DEFAULT 0,
    bigAd TEXT NOT NULL DEFAULT '',
    smallAd TEXT NOT NULL DEFAULT '',
    featureAd TEXT NOT NULL DEFAULT '',
    exitAd TEXT NOT NULL DEFAULT '',
    moregamesAd TEXT NOT NULL DEFAULT '',
    disableAdsVersions TEXT NOT NULL DEFAULT '',
    delayInAds INTEGER NOT NULL DEFAULT 0,
    adsNetworkPriority INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS gamesdata (
    sno INTEGER PRIMARY KEY,
    packageName TEXT NOT NULL UNIQUE,
    appStoreId TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS images (
    folder TEXT NOT NULL,
    packageId TEXT NOT NULL,
    data BYTEA NOT NULL,
    PRIMARY KEY (folder, packageId)
);
CREATE TABLE IF NOT EXISTS remote_config (
    packageId TEXT NOT NULL,
    key TEXT NOT NULL,
    value INTEGER NOT NULL,
    position INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (packageId, key)
);
CREATE TABLE IF NOT EXISTS players (
    playerId TEXT PRIMARY KEY,
    accessToken TEXT NOT NULL UNIQUE,
    createdAt BIGINT NOT NULL,
    fetchedAt BIGINT
);
CREATE INDEX IF NOT EXISTS players_unfetched ON players (createdAt) WHERE fetchedAt IS NULL;
)sql";

constexpr auto PoolWait = std::chrono::seconds(10);

// Owns a PGresult.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(Result&& other) noexcept : result(other.result) { other.result = nullptr; }
    Result& operator=(Result&& other) noexcept {
        std::swap(result, other.result);
        return *this;
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool Ok() const {
        auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int Rows() const { return result ? PQntuples(result) : 0; }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column),
                           static_cast<size_t>(PQgetlength(result, row, column)));
    }
    int Int(int row, int column) const { return std::atoi(PQgetvalue(result, row, column)); }
    bool IsNull(int row, int column) const { return PQgetisnull(result, row, column) != 0; }
    long long Affected() const { return result ? std::atoll(PQcmdTuples(result)) : 0; }
    std::string Error(PGconn* conn) const {
        std::string text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text.empty() ? "PostgreSQL failed" : text;
    }

private:
    PGresult* result = nullptr;
};

struct Connection {
    PGconn* conn = nullptr;
    std::unordered_set<std::string> prepared;
    ~Connection() { PQfinish(conn); }
};

// One value of a statement: text, or bytes sent in binary form.
struct Param {
    std::string value;
    bool binary = false;
    Param(std::string v) : value(std::move(v)) {}
    Param(const char* v) : value(v) {}
    Param(long long v) : value(std::to_string(v)) {}
    Param(int v) : value(std::to_string(v)) {}
    static Param Bytes(std::string v) {
        Param p(std::move(v));
        p.binary = true;
        return p;
    }
};

} // namespace

struct PostgresDatabase::Impl {
    std::vector<std::unique_ptr<Connection>> all;
    std::vector<Connection*> idle;
    std::mutex lock;
    std::condition_variable freed;

    // A connection from the pool for the scope's duration; null when none came free in time.
    class Lease {
    public:
        explicit Lease(Impl& owner) : pool(owner) {
            std::unique_lock guard(pool.lock);
            if (pool.freed.wait_for(guard, PoolWait, [&] { return !pool.idle.empty(); })) {
                connection = pool.idle.back();
                pool.idle.pop_back();
            }
        }
        ~Lease() {
            if (!connection) return;
            {
                std::lock_guard guard(pool.lock);
                pool.idle.push_back(connection);
            }
            pool.freed.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() const { return connection; }
        explicit operator bool() const { return connection != nullptr; }

    private:
        Impl& pool;
        Connection* connection = nullptr;
    };

    // Runs a statement prepared under `name` on this connection (prepared on first use). A broken
    // connection is reset and, outside a transaction, the statement tried once more.
    static Result Run(Connection& c, const char* name, const char* sql, const std::vector<Param>& params,
                      bool binaryResult = false) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (PQstatus(c.conn) != CONNECTION_OK) {
                PQreset(c.conn);
                c.prepared.clear();
            }
            if (!c.prepared.count(name)) {
                Result prepared(PQprepare(c.conn, name, sql, static_cast<int>(params.size()), nullptr));
                if (prepared.Ok()) {
                    c.prepared.insert(name);
                } else if (PQstatus(c.conn) == CONNECTION_OK || attempt == 1) {
                    return prepared;
                } else {
                    continue;
                }
            }
            std::vector<const char*> values;
            std::vector<int> lengths, formats;
            for (const auto& p : params) {
                values.push_back(p.value.data());
                lengths.push_back(static_cast<int>(p.value.size()));
                formats.push_back(p.binary ? 1 : 0);
            }
            Result result(PQexecPrepared(c.conn, name, static_cast<int>(params.size()), values.data(),
                                         lengths.data(), formats.data(), binaryResult ? 1 : 0));
            bool retry = !result.Ok() && PQstatus(c.conn) != CONNECTION_OK &&
                         PQtransactionStatus(c.conn) != PQTRANS_INTRANS && attempt == 0;
            if (!retry) return result;
        }
        return Result();
    }

    static bool Plain(Connection& c, const char* sql, std::string& error) {
        Result result(PQexec(c.conn, sql));
        if (result.Ok()) return true;
        error = result.Error(c.conn);
        return false;
    }

    // Runs `body` in a transaction on one connection, committing when it returns true.
    template <typename Body> bool InTransaction(std::string& error, Body&& body) {
        Lease c(*this);
        if (!c) {
            error = "no database connection came free in time";
            return false;
        }
        if (PQstatus(c->conn) != CONNECTION_OK) {
            PQreset(c->conn);
            c->prepared.clear();
        }
        if (!Plain(*c.operator->(), "BEGIN", error)) return false;
        if (body(*c.operator->())) return Plain(*c.operator->(), "COMMIT", error);
        std::string ignored;
        Plain(*c.operator->(), "ROLLBACK", ignored);
        return false;
    }

    // One statement on any free connection; sets `error` on failure.
    Result Query(const char* name, const char* sql, const std::vector<Param>& params, std::string& error,
                 bool binaryResult = false) {
        Lease c(*this);
        if (!c) {
            error = "no database connection came free in time";
            return Result();
        }
        Result result = Run(*c.operator->(), name, sql, params, binaryResult);
        if (!result.Ok()) error = result.Error(c->conn);
        return result;
    }
};

PostgresDatabase::PostgresDatabase(std::unique_ptr<Impl> state) : impl(std::move(state)) {}
PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<Database> PostgresDatabase::Open(const std::string& uri, int poolSize, std::string& error) {
    auto state = std::make_unique<Impl>();
    for (int i = 0; i < std::max(1, poolSize); ++i) {
        auto c = std::make_unique<Connection>();
        c->conn = PQconnectdb(uri.c_str());
        if (!c->conn || PQstatus(c->conn) != CONNECTION_OK) {
            std::string reason = c->conn ? PQerrorMessage(c->conn) : "out of memory";
            while (!reason.empty() && reason.back() == '\n')
                reason.pop_back();
            // The URI may hold a password; the message names only the failure.
            error = "cannot connect to PostgreSQL: " + reason;
            return nullptr;
        }
        state->idle.push_back(c.get());
        state->all.push_back(std::move(c));
    }
    Connection& first = *state->all.front();
    Result quiet(PQexec(first.conn, "SET client_min_messages = warning"));
    std::string step;
    if (!Impl::Plain(first, "BEGIN", step) || !Impl::Plain(first, Schema, step) ||
        !Impl::Plain(first, "COMMIT", step)) {
        error = "cannot create tables in PostgreSQL: " + step;
        return nullptr;
    }
    return std::unique_ptr<Database>(new PostgresDatabase(std::move(state)));
}

std::optional<SettingsRecord> PostgresDatabase::FindSettings(const std::string& packageName) {
    std::string error;
    Result q =
        impl->Query("find_settings",
                    "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, moregamesAd, "
                    "disableAdsVersions, delayInAds, adsNetworkPriority FROM basicsettings "
                    "WHERE packageName = $1",
                    {packageName}, error);
    if (!q.Ok() || q.Rows() == 0) return std::nullopt;
    SettingsRecord r;
    r.sno = q.Int(0, 0);
    r.adsVisibility = q.Int(0, 1);
    r.packageName = q.Text(0, 2);
    r.bigAd = q.Text(0, 3);
    r.smallAd = q.Text(0, 4);
    r.featureAd = q.Text(0, 5);
    r.exitAd = q.Text(0, 6);
    r.moregamesAd = q.Text(0, 7);
    r.disableAdsVersions = q.Text(0, 8);
    r.delayInAds = q.Int(0, 9);
    r.adsNetworkPriority = q.Int(0, 10);
    return r;
}

bool PostgresDatabase::UpsertSettings(SettingsRecord& record, std::string& error) {
    return impl->InTransaction(error, [&](Connection& c) {
        if (!Impl::Plain(c, "LOCK TABLE basicsettings IN SHARE ROW EXCLUSIVE MODE", error)) return false;
        Result q = Impl::Run(
            c, "upsert_settings",
            "INSERT INTO basicsettings (sno, packageName, adsVisibility, bigAd, smallAd, featureAd, exitAd, "
            "moregamesAd, disableAdsVersions, delayInAds, adsNetworkPriority) "
            "VALUES ((SELECT COALESCE(MAX(sno), 0) + 1 FROM basicsettings), $1, $2, $3, $4, $5, $6, $7, $8, "
            "$9, $10) "
            "ON CONFLICT (packageName) DO UPDATE SET adsVisibility = EXCLUDED.adsVisibility, "
            "bigAd = EXCLUDED.bigAd, smallAd = EXCLUDED.smallAd, featureAd = EXCLUDED.featureAd, "
            "exitAd = EXCLUDED.exitAd, moregamesAd = EXCLUDED.moregamesAd, "
            "disableAdsVersions = EXCLUDED.disableAdsVersions, delayInAds = EXCLUDED.delayInAds, "
            "adsNetworkPriority = EXCLUDED.adsNetworkPriority RETURNING sno",
            {record.packageName, record.adsVisibility, record.bigAd, record.smallAd, record.featureAd,
             record.exitAd, record.moregamesAd, record.disableAdsVersions, record.delayInAds,
             record.adsNetworkPriority});
        if (!q.Ok() || q.Rows() != 1) {
            error = q.Error(c.conn);
            return false;
        }
        record.sno = q.Int(0, 0);
        return true;
    });
}

bool PostgresDatabase::DeleteSettings(const std::string& packageName, bool& deleted, std::string& error) {
    Result q = impl->Query("delete_settings", "DELETE FROM basicsettings WHERE packageName = $1",
                           {packageName}, error);
    if (!q.Ok()) return false;
    deleted = q.Affected() > 0;
    return true;
}

std::vector<GameRow> PostgresDatabase::Games() {
    std::string error;
    Result q =
        impl->Query("games", "SELECT sno, packageName, appStoreId FROM gamesdata ORDER BY sno", {}, error);
    std::vector<GameRow> rows;
    if (!q.Ok()) return rows;
    for (int i = 0; i < q.Rows(); ++i)
        rows.push_back({q.Int(i, 0), q.Text(i, 1), q.Text(i, 2)});
    return rows;
}

bool PostgresDatabase::ReplaceGames(const std::vector<GameRow>& rows, std::string& error) {
    return impl->InTransaction(error, [&](Connection& c) {
        if (!Impl::Plain(c, "LOCK TABLE gamesdata IN SHARE ROW EXCLUSIVE MODE", error)) return false;
        if (!Impl::Plain(c, "DELETE FROM gamesdata", error)) return false;
        // Rows with a given number first, so the automatic numbers of the others do not take them.
        for (bool numbered : {true, false}) {
            for (const auto& row : rows) {
                if ((row.sno > 0) != numbered) continue;
                Result q = numbered ? Impl::Run(c, "insert_game_numbered",
                                                "INSERT INTO gamesdata (sno, packageName, appStoreId) "
                                                "VALUES ($1, $2, $3)",
                                                {row.sno, row.packageName, row.appStoreId})
                                    : Impl::Run(c, "insert_game",
                                                "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES "
                                                "((SELECT COALESCE(MAX(sno), 0) + 1 FROM gamesdata), $1, $2)",
                                                {row.packageName, row.appStoreId});
                if (!q.Ok()) {
                    error = q.Error(c.conn);
                    return false;
                }
            }
        }
        return true;
    });
}

bool PostgresDatabase::UpsertGame(const GameRow& row, std::string& error) {
    return impl->InTransaction(error, [&](Connection& c) {
        if (!Impl::Plain(c, "LOCK TABLE gamesdata IN SHARE ROW EXCLUSIVE MODE", error)) return false;
        Result q = Impl::Run(c, "upsert_game",
                             "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES "
                             "((SELECT COALESCE(MAX(sno), 0) + 1 FROM gamesdata), $1, $2) "
                             "ON CONFLICT (packageName) DO UPDATE SET appStoreId = EXCLUDED.appStoreId",
                             {row.packageName, row.appStoreId});
        if (!q.Ok()) error = q.Error(c.conn);
        return q.Ok();
    });
}

std::optional<std::string> PostgresDatabase::FindImage(const std::string& folder,
                                                       const std::string& packageId) {
    std::string error;
    Result q = impl->Query("find_image", "SELECT data FROM images WHERE folder = $1 AND packageId = $2",
                           {folder, packageId}, error, true);
    if (!q.Ok() || q.Rows() == 0) return std::nullopt;
    return q.Text(0, 0);
}

bool PostgresDatabase::PutImage(const std::string& folder, const std::string& packageId,
                                const std::string& bytes, std::string& error) {
    Result q = impl->Query("put_image",
                           "INSERT INTO images (folder, packageId, data) VALUES ($1, $2, $3) "
                           "ON CONFLICT (folder, packageId) DO UPDATE SET data = EXCLUDED.data",
                           {folder, packageId, Param::Bytes(bytes)}, error);
    return q.Ok();
}

bool PostgresDatabase::DeleteImage(const std::string& folder, const std::string& packageId, bool& deleted,
                                   std::string& error) {
    Result q = impl->Query("delete_image", "DELETE FROM images WHERE folder = $1 AND packageId = $2",
                           {folder, packageId}, error);
    if (!q.Ok()) return false;
    deleted = q.Affected() > 0;
    return true;
}

RemoteConfigValues PostgresDatabase::RemoteConfig(const std::string& packageId) {
    std::string error;
    // The package's own rows sort before the default's; only the first owner's rows are used.
    Result q =
        impl->Query("remote_config",
                    "SELECT packageId, key, value FROM remote_config WHERE packageId = $1 OR packageId = $2 "
                    "ORDER BY packageId <> $1, position, key",
                    {packageId, DefaultConfigPackage}, error);
    RemoteConfigValues values;
    if (!q.Ok() || q.Rows() == 0) return values;
    std::string owner = q.Text(0, 0);
    for (int i = 0; i < q.Rows() && q.Text(i, 0) == owner; ++i)
        values.emplace_back(q.Text(i, 1), q.Int(i, 2) != 0);
    return values;
}

bool PostgresDatabase::ReplaceRemoteConfig(const std::string& packageId, const RemoteConfigValues& values,
                                           std::string& error) {
    return impl->InTransaction(error, [&](Connection& c) {
        Result clear = Impl::Run(c, "clear_remote_config", "DELETE FROM remote_config WHERE packageId = $1",
                                 {packageId});
        if (!clear.Ok()) {
            error = clear.Error(c.conn);
            return false;
        }
        int position = 0;
        for (const auto& [key, value] : values) {
            Result q = Impl::Run(
                c, "insert_remote_config",
                "INSERT INTO remote_config (packageId, key, value, position) VALUES ($1, $2, $3, $4)",
                {packageId, key, value ? 1 : 0, position++});
            if (!q.Ok()) {
                error = q.Error(c.conn);
                return false;
            }
        }
        return true;
    });
}

bool PostgresDatabase::AddPlayer(const std::string& playerId, const std::string& accessToken, long long now,
                                 std::string& error) {
    Result q = impl->Query("add_player",
                           "INSERT INTO players (playerId, accessToken, createdAt) VALUES ($1, $2, $3)",
                           {playerId, accessToken, now}, error);
    return q.Ok();
}

std::optional<std::string> PostgresDatabase::PlayerForToken(const std::string& accessToken, long long now) {
    std::string error;
    Result q =
        impl->Query("player_for_token", "SELECT playerId, fetchedAt FROM players WHERE accessToken = $1",
                    {accessToken}, error);
    if (!q.Ok() || q.Rows() == 0) return std::nullopt;
    std::string playerId = q.Text(0, 0);
    if (q.IsNull(0, 1)) {
        // A player that cannot be marked is still signed in; the purge may take it later.
        impl->Query("mark_fetched",
                    "UPDATE players SET fetchedAt = $1 WHERE playerId = $2 AND fetchedAt IS NULL",
                    {now, playerId}, error);
    }
    return playerId;
}

long long PostgresDatabase::PurgeUnfetchedPlayers(long long cutoff, std::string& error) {
    Result q = impl->Query("purge_players", "DELETE FROM players WHERE fetchedAt IS NULL AND createdAt < $1",
                           {cutoff}, error);
    if (!q.Ok()) return -1;
    return q.Affected();
}

} // namespace jjserver
