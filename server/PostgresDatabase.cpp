// SPDX-License-Identifier: MIT
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "server/Schema.h"

namespace jjserver {
namespace {

// Keeps the server's records in PostgreSQL through a fixed pool of libpq connections. Open fills
// the pool, creates the tables and hands both to a PostgresDatabase. After that, single statements
// go through Impl::Query, and work that must succeed or fail as a whole goes through
// Impl::InTransaction. Both borrow a connection with a Lease and send prepared statements through
// Impl::Run, which prepares them on first use. Writes to settings, games and pictures also raise
// the answer version in their own transaction, so a change and its new version become visible
// together.
constexpr auto PoolWait = std::chrono::seconds(10);

// Owns a PGresult.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* r) : result(r) {}
    // PQclear accepts null, so an empty or moved-from PgResult needs no test here.
    ~PgResult() { PQclear(result); }
    PgResult(PgResult&& other) noexcept : result(other.result) { other.result = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept {
        // Swapping leaves the old result with `other`, whose destructor clears it.
        std::swap(result, other.result);
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    // A null result, which libpq gives when it is out of memory or could not send the command,
    // counts as a failure. A statement that returns no rows still succeeds, with PGRES_TUPLES_OK
    // or PGRES_COMMAND_OK.
    bool Ok() const {
        auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int Rows() const { return result ? PQntuples(result) : 0; }
    // Copies by length rather than up to a zero byte, so it also serves for binary columns such as
    // picture data. A NULL comes out as an empty string.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column),
                           static_cast<size_t>(PQgetlength(result, row, column)));
    }
    // Needs a result in text format, as it parses digits. A NULL reads as 0, so a column where the
    // two differ must be tested with IsNull first. Columns of 64 bits are read with atoll on Text
    // instead.
    int Int(int row, int column) const { return std::atoi(PQgetvalue(result, row, column)); }
    bool IsNull(int row, int column) const { return PQgetisnull(result, row, column) != 0; }
    // PQcmdTuples gives the count as text, and an empty string for commands that have none, which
    // becomes 0.
    long long Affected() const { return result ? std::atoll(PQcmdTuples(result)) : 0; }
    // With no result the reason is on the connection, so this must be called before that
    // connection is used again. The fallback text covers a result that succeeded but was not what
    // the caller needed, as its message is empty.
    std::string Error(PGconn* conn) const {
        std::string text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text.empty() ? "PostgreSQL failed" : text;
    }

private:
    PGresult* result = nullptr;
};

// Owned by Impl::all for the life of the pool; a Lease only borrows it. PQfinish accepts null, so
// a connection that was never made is closed the same way.
struct PgConnection {
    PGconn* conn = nullptr;
    // Names prepared in the current server session. The server forgets them when the session ends,
    // so this set must be cleared with each PQreset, or Run would execute names that no longer
    // exist.
    std::unordered_set<std::string> prepared;
    ~PgConnection() { PQfinish(conn); }
};

// One value of a statement: text, or bytes sent in binary form.
struct Param {
    // Numbers are kept as decimal text, and the server converts them to the type it infers for the
    // parameter.
    std::string value;
    bool binary = false;
    Param(std::string v) : value(std::move(v)) {}
    Param(const char* v) : value(v) {}
    Param(long long v) : value(std::to_string(v)) {}
    Param(int v) : value(std::to_string(v)) {}
    // Without the binary mark the bytes would be read as text, which ends at the first zero byte
    // and treats backslashes as escapes.
    static Param Bytes(std::string v) {
        Param p(std::move(v));
        p.binary = true;
        return p;
    }
};

} // namespace

struct PostgresDatabase::Impl {
    // Owns the connections, while `idle` holds plain pointers to those not on loan. Its entries
    // must stay in place as long as the pool lives.
    std::vector<std::unique_ptr<PgConnection>> all;
    std::vector<PgConnection*> idle;
    // Guards `idle` alone. A connection on loan belongs to one Lease and is used without the lock,
    // so a slow statement does not hold up the other threads.
    std::mutex lock;
    std::condition_variable freed;

    // A connection from the pool for the scope's duration; null when none came free in time.
    class Lease {
    public:
        explicit Lease(Impl& owner) : pool(owner) {
            std::unique_lock guard(pool.lock);
            // The predicate is tested before waiting, after each wake-up and once more at the end
            // of PoolWait, so a spurious wake-up takes nothing. On timeout `connection` stays
            // null, and the holder must test the Lease before using it.
            if (pool.freed.wait_for(guard, PoolWait, [&] { return !pool.idle.empty(); })) {
                connection = pool.idle.back();
                pool.idle.pop_back();
            }
        }
        // Returns the connection in whatever state it is. One that broke on loan goes back too,
        // and is reset by the next Run or InTransaction that borrows it.
        ~Lease() {
            if (!connection) return;
            {
                std::lock_guard guard(pool.lock);
                pool.idle.push_back(connection);
            }
            // One connection came back, so one waiter is enough. Notifying after the guard is gone
            // lets that waiter take the lock at once.
            pool.freed.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection* operator->() const { return connection; }
        explicit operator bool() const { return connection != nullptr; }

    private:
        Impl& pool;
        PgConnection* connection = nullptr;
    };

    // Runs a statement prepared under `name` on this connection (prepared on first use). A broken
    // connection is reset and, outside a transaction, the statement tried once more.
    static PgResult Run(PgConnection& c, const char* name, const char* sql, const std::vector<Param>& params,
                        bool binaryResult = false) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A reset opens a new session on the same PGconn, so pointers to the PgConnection stay
            // valid while its prepared names do not.
            if (PQstatus(c.conn) != CONNECTION_OK) {
                PQreset(c.conn);
                c.prepared.clear();
            }
            // The name alone decides whether to prepare, so one name must go with one SQL text.
            // Two texts under the same name would run whichever was prepared first on that
            // connection.
            if (!c.prepared.count(name)) {
                // No parameter types are given, so the server infers each from its place in the
                // SQL. Where that would give too narrow a type, the SQL needs a cast, as in
                // History.
                PgResult prepared(PQprepare(c.conn, name, sql, static_cast<int>(params.size()), nullptr));
                if (prepared.Ok()) {
                    c.prepared.insert(name);
                } else if (PQstatus(c.conn) == CONNECTION_OK || attempt == 1) {
                    // With the connection still up the server has refused the statement itself, so
                    // its error goes back to the caller.
                    return prepared;
                } else {
                    continue;
                }
            }
            std::vector<const char*> values;
            std::vector<int> lengths, formats;
            for (const auto& p : params) {
                // These pointers go into `params`, which outlives the call. libpq ignores the
                // length of a text value and reads to the zero that std::string keeps after its
                // data; for a binary value it uses the length.
                values.push_back(p.value.data());
                lengths.push_back(static_cast<int>(p.value.size()));
                formats.push_back(p.binary ? 1 : 0);
            }
            PgResult result(PQexecPrepared(c.conn, name, static_cast<int>(params.size()), values.data(),
                                           lengths.data(), formats.data(), binaryResult ? 1 : 0));
            bool retry = !result.Ok() && PQstatus(c.conn) != CONNECTION_OK &&
                         PQtransactionStatus(c.conn) != PQTRANS_INTRANS && attempt == 0;
            if (!retry) return result;
        }
        return PgResult();
    }

    // The statement's result, or the database's account of why it failed.
    static eng::Result<PgResult> Checked(PgResult result, PgConnection& c) {
        // The message is copied out here, while the caller still holds the connection.
        if (!result.Ok()) return eng::Error{result.Error(c.conn)};
        return result;
    }

    // Sends text without parameters or preparation. PQexec takes several statements in one string,
    // which Open relies on for the schema; values from outside must go through Run as parameters
    // instead.
    static eng::Result<void> Plain(PgConnection& c, const char* sql) {
        JJ_TRY(Checked(PgResult(PQexec(c.conn, sql)), c));
        return {};
    }

    // Runs `body` in a transaction on one connection, committing when it succeeds.
    template <typename Body> eng::Result<void> InTransaction(Body&& body) {
        // The body must use the connection it is given and not call Query, which would borrow a
        // second one. With a pool of one, that Query would wait out PoolWait and fail.
        Lease c(*this);
        if (!c) return eng::Error{"no database connection came free in time"};
        // Plain does not reset a broken connection as Run does, so it is done here, before BEGIN,
        // while there is no transaction to lose.
        if (PQstatus(c->conn) != CONNECTION_OK) {
            PQreset(c->conn);
            c->prepared.clear();
        }
        JJ_TRY(Plain(*c.operator->(), "BEGIN"));
        // The body must return the error of any statement that fails. After a failed statement
        // PostgreSQL answers COMMIT by rolling back, yet reports the command as successful, so a
        // swallowed error would look like a saved change.
        if (eng::Result<void> done = body(*c.operator->()); !done) {
            (void)Plain(*c.operator->(), "ROLLBACK"); // the body's failure is the one to report
            return done;
        }
        return Plain(*c.operator->(), "COMMIT");
    }

    // Raises the answer version; in the transaction of the write that changed an answer.
    static eng::Result<void> BumpAnswerVersion(PgConnection& c) {
        // The update keeps its row locked until the transaction ends, so concurrent writers raise
        // the number one after another and no step is lost: from 7, two writers give 8 and then 9.
        // If the row is missing the update changes nothing and still succeeds; AnswerVersion is
        // what reports that.
        JJ_TRY(Checked(
            Run(c, "bump_answer_version", "UPDATE answer_version SET version = version + 1 WHERE id = 1", {}),
            c));
        return {};
    }

    // One statement on any free connection.
    eng::Result<PgResult> Query(const char* name, const char* sql, const std::vector<Param>& params,
                                bool binaryResult = false) {
        // The lease ends with this call, and the result may outlive it because a PGresult does not
        // depend on its connection. Two calls to Query in a row may run on different connections,
        // so they share no transaction.
        Lease c(*this);
        if (!c) return eng::Error{"no database connection came free in time"};
        return Checked(Run(*c.operator->(), name, sql, params, binaryResult), *c.operator->());
    }
};

PostgresDatabase::PostgresDatabase(std::unique_ptr<Impl> state) : impl(std::move(state)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
PostgresDatabase::~PostgresDatabase() = default;

eng::Result<std::unique_ptr<Database>> PostgresDatabase::Open(const std::string& uri, int poolSize) {
    auto state = std::make_unique<Impl>();
    // All connections are opened up front, and one failure refuses the whole pool. A size of 0 or
    // less still gives one, which the schema work below needs.
    for (int i = 0; i < std::max(1, poolSize); ++i) {
        auto c = std::make_unique<PgConnection>();
        // A database host that does not answer costs a connection attempt 5 s at most (unless the URI
        // says otherwise: its settings come after, so they win); the pool's threads are not held longer.
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"5", uri.c_str(), nullptr};
        // The final 1 makes libpq expand "dbname" as a connection string, so a full URI can be
        // passed there.
        c->conn = PQconnectdbParams(keys, values, 1);
        if (!c->conn || PQstatus(c->conn) != CONNECTION_OK) {
            std::string reason = c->conn ? PQerrorMessage(c->conn) : "out of memory";
            while (!reason.empty() && reason.back() == '\n')
                reason.pop_back();
            // The URI may hold a password; the message names only the failure.
            return eng::Error{"cannot connect to PostgreSQL: " + reason};
        }
        // The pointer is taken before the move. The object stays where it is when its unique_ptr
        // goes into `all`.
        state->idle.push_back(c.get());
        state->all.push_back(std::move(c));
    }
    PgConnection& first = *state->all.front();
    // Keeps notices from the schema statements quiet on this one connection. Its result is not
    // tested, as the tables can be made without it.
    PgResult quiet(PQexec(first.conn, "SET client_min_messages = warning"));
    // One transaction covers the lock and the schema. The advisory lock is released when it ends,
    // so a second process waits here until the tables of the first are committed.
    eng::Result<void> created = Impl::Plain(first, "BEGIN");
    // Under an advisory lock, so that processes starting together do not collide.
    std::string schema = "SELECT pg_advisory_xact_lock(7305123);\n" + CreateTablesSql(SqlDialect::Postgres) +
                         FinishSchemaSql();
    if (created) created = Impl::Plain(first, schema.c_str());
    if (created) created = Impl::Plain(first, "COMMIT");
    // No ROLLBACK is needed: returning destroys `state`, which closes the connections, and the
    // server drops the open transaction.
    if (!created) return eng::Error{"cannot create tables in PostgreSQL: " + created.error().message};
    return std::unique_ptr<Database>(new PostgresDatabase(std::move(state)));
}

eng::Result<std::optional<SettingsRecord>> PostgresDatabase::FindSettings(const std::string& packageName) {
    // The fields below are read by column position, so the order of this SELECT and the indexes
    // must change together. AllSettings uses the same order.
    JJ_TRY_SET(
        PgResult q,
        impl->Query("find_settings",
                    "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, moregamesAd, "
                    "disableAdsVersions, delayInAds, adsNetworkPriority FROM basicsettings "
                    "WHERE packageName = $1",
                    {packageName}));
    // An unknown package is a success with an empty optional; an error means the database could
    // not be asked.
    if (q.Rows() == 0) return std::optional<SettingsRecord>();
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
    return std::optional<SettingsRecord>(std::move(r));
}

eng::Result<void> PostgresDatabase::UpsertSettings(SettingsRecord& record) {
    return impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        // This mode holds off other writers and a second holder of the same lock, but lets plain
        // reads go on. Without it two transactions could see the same MAX(sno) and give one number
        // to two new packages.
        JJ_TRY(Impl::Plain(c, "LOCK TABLE basicsettings IN SHARE ROW EXCLUSIVE MODE"));
        // The number is used just for a new row, as the conflict branch does not set sno. With
        // rows a = 1 and b = 2, saving a works out 3 but keeps and returns 1, while saving a new c
        // stores and returns 3.
        PgResult q = Impl::Run(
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
        if (!q.Ok() || q.Rows() != 1) return eng::Error{q.Error(c.conn)};
        // Tells the caller the row's real number, whatever sno the record came in with. It is set
        // before the commit, so after a failure the field may already have changed.
        record.sno = q.Int(0, 0);
        return Impl::BumpAnswerVersion(c);
    });
}

// Returns false when there was no such package. The highest number is free again after its row is
// deleted, as new rows take MAX(sno) + 1.
eng::Result<bool> PostgresDatabase::DeleteSettings(const std::string& packageName) {
    bool deleted = false;
    eng::Result<void> done = impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        JJ_TRY_SET(PgResult q,
                   Impl::Checked(Impl::Run(c, "delete_settings",
                                           "DELETE FROM basicsettings WHERE packageName = $1", {packageName}),
                                 c));
        deleted = q.Affected() > 0;
        // Raised even when nothing was deleted, which costs no more than having an answer made
        // again.
        return Impl::BumpAnswerVersion(c);
    });
    // `deleted` was set before the commit, so it is returned only after the whole transaction is
    // known to have succeeded.
    JJ_TRY(std::move(done));
    return deleted;
}

eng::Result<std::vector<GameRow>> PostgresDatabase::Games() {
    JJ_TRY_SET(PgResult q,
               impl->Query("games", "SELECT sno, packageName, appStoreId FROM gamesdata ORDER BY sno", {}));
    std::vector<GameRow> rows;
    for (int i = 0; i < q.Rows(); ++i)
        rows.push_back({q.Int(i, 0), q.Text(i, 1), q.Text(i, 2)});
    return rows;
}

eng::Result<void> PostgresDatabase::ReplaceGames(const std::vector<GameRow>& rows) {
    return impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        // Keeps other writers out from the DELETE to the commit, so the numbers worked out below
        // stay unique. Readers go on seeing the old list until the commit, never an empty or
        // half-filled one.
        JJ_TRY(Impl::Plain(c, "LOCK TABLE gamesdata IN SHARE ROW EXCLUSIVE MODE"));
        JJ_TRY(Impl::Plain(c, "DELETE FROM gamesdata"));
        // Rows with a given number first, so the automatic numbers of the others do not take them.
        for (bool numbered : {true, false}) {
            // Two passes over the list. With numbers {0, 1} the first pass stores the second row
            // as 1, and the second pass gives the other MAX + 1 = 2. In list order the row without
            // a number would have taken 1 itself. Zero and negative numbers both mean "choose
            // one".
            for (const auto& row : rows) {
                if ((row.sno > 0) != numbered) continue;
                PgResult q = numbered
                                 ? Impl::Run(c, "insert_game_numbered",
                                             "INSERT INTO gamesdata (sno, packageName, appStoreId) "
                                             "VALUES ($1, $2, $3)",
                                             {row.sno, row.packageName, row.appStoreId})
                                 : Impl::Run(c, "insert_game",
                                             "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES "
                                             "((SELECT COALESCE(MAX(sno), 0) + 1 FROM gamesdata), $1, $2)",
                                             {row.packageName, row.appStoreId});
                // The first row that fails, for instance on a repeated package name, ends the
                // body, and the rollback brings the old list back.
                JJ_TRY(Impl::Checked(std::move(q), c));
            }
        }
        return Impl::BumpAnswerVersion(c);
    });
}

// Ignores row.sno: a new package goes to the end of the list, and a known one keeps its number and
// gets the new appStoreId.
eng::Result<void> PostgresDatabase::UpsertGame(const GameRow& row) {
    return impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        JJ_TRY(Impl::Plain(c, "LOCK TABLE gamesdata IN SHARE ROW EXCLUSIVE MODE"));
        JJ_TRY(Impl::Checked(
            Impl::Run(c, "upsert_game",
                      "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES "
                      "((SELECT COALESCE(MAX(sno), 0) + 1 FROM gamesdata), $1, $2) "
                      "ON CONFLICT (packageName) DO UPDATE SET appStoreId = EXCLUDED.appStoreId",
                      {row.packageName, row.appStoreId}),
            c));
        return Impl::BumpAnswerVersion(c);
    });
}

eng::Result<std::optional<std::string>> PostgresDatabase::FindImage(const std::string& folder,
                                                                    const std::string& packageId) {
    // The last argument asks for a binary result, so `data` arrives as the stored bytes. In text
    // format bytea comes as an escaped string that would have to be decoded.
    JJ_TRY_SET(PgResult q,
               impl->Query("find_image", "SELECT data FROM images WHERE folder = $1 AND packageId = $2",
                           {folder, packageId}, true));
    if (q.Rows() == 0) return std::optional<std::string>();
    return std::optional<std::string>(q.Text(0, 0));
}

eng::Result<void> PostgresDatabase::PutImage(const std::string& folder, const std::string& packageId,
                                             const std::string& bytes) {
    return impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        // The bytes go in binary form, matching how FindImage reads them. A picture already stored
        // under the same folder and package is replaced.
        JJ_TRY(Impl::Checked(Impl::Run(c, "put_image",
                                       "INSERT INTO images (folder, packageId, data) VALUES ($1, $2, $3) "
                                       "ON CONFLICT (folder, packageId) DO UPDATE SET data = EXCLUDED.data",
                                       {folder, packageId, Param::Bytes(bytes)}),
                             c));
        return Impl::BumpAnswerVersion(c);
    });
}

eng::Result<bool> PostgresDatabase::DeleteImage(const std::string& folder, const std::string& packageId) {
    bool deleted = false;
    eng::Result<void> done = impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        JJ_TRY_SET(PgResult q,
                   Impl::Checked(Impl::Run(c, "delete_image",
                                           "DELETE FROM images WHERE folder = $1 AND packageId = $2",
                                           {folder, packageId}),
                                 c));
        // Zero rows means there was no such picture, which is reported as false and not as an
        // error.
        deleted = q.Affected() > 0;
        return Impl::BumpAnswerVersion(c);
    });
    JJ_TRY(std::move(done));
    return deleted;
}

eng::Result<RemoteConfigValues> PostgresDatabase::RemoteConfig(const std::string& packageId) {
    // The package's own rows sort before the default's; only the first owner's rows are used.
    JJ_TRY_SET(
        PgResult q,
        impl->Query("remote_config",
                    "SELECT packageId, key, value FROM remote_config WHERE packageId = $1 OR packageId = $2 "
                    "ORDER BY packageId <> $1, position, key",
                    {packageId, DefaultConfigPackage}));
    RemoteConfigValues values;
    // Neither the package nor the default has rows, which gives an empty list rather than an
    // error.
    if (q.Rows() == 0) return values;
    // The two lists are not merged. If the package has k1 and the default has k1 and k3, the loop
    // takes the package's k1, stops at the first default row, and k3 is left out.
    std::string owner = q.Text(0, 0);
    for (int i = 0; i < q.Rows() && q.Text(i, 0) == owner; ++i)
        values.emplace_back(q.Text(i, 1), q.Int(i, 2) != 0);
    return values;
}

eng::Result<void> PostgresDatabase::ReplaceRemoteConfig(const std::string& packageId,
                                                        const RemoteConfigValues& values) {
    return impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        // Clearing and refilling in one transaction keeps readers from seeing a partial list. An
        // empty `values` leaves the package with no rows, and RemoteConfig then answers with the
        // default's.
        JJ_TRY(Impl::Checked(Impl::Run(c, "clear_remote_config",
                                       "DELETE FROM remote_config WHERE packageId = $1", {packageId}),
                             c));
        // Positions count from 0 in the order of `values`, and the readers sort by them, so the
        // list comes back as it was given.
        int position = 0;
        for (const auto& [key, value] : values) {
            JJ_TRY(Impl::Checked(
                Impl::Run(
                    c, "insert_remote_config",
                    "INSERT INTO remote_config (packageId, key, value, position) VALUES ($1, $2, $3, $4)",
                    {packageId, key, value ? 1 : 0, position++}),
                c));
        }
        return {};
    });
}

eng::Result<void> PostgresDatabase::AddPlayer(const std::string& playerId, const std::string& accessToken,
                                              long long now) {
    // fetchedAt is not set here, and PurgeUnfetchedPlayers looks for rows where it is still NULL.
    JJ_TRY(impl->Query("add_player",
                       "INSERT INTO players (playerId, accessToken, createdAt) VALUES ($1, $2, $3)",
                       {playerId, accessToken, now}));
    return {};
}

eng::Result<std::optional<std::string>> PostgresDatabase::PlayerForToken(const std::string& accessToken,
                                                                         long long now) {
    JJ_TRY_SET(PgResult q,
               impl->Query("player_for_token",
                           "SELECT playerId, fetchedAt FROM players WHERE accessToken = $1", {accessToken}));
    if (q.Rows() == 0) return std::optional<std::string>();
    std::string playerId = q.Text(0, 0);
    // Written on the first lookup only, so later ones cost a single read. The update tests for
    // NULL again because another request may have marked the player in between, and the first time
    // must stay.
    if (q.IsNull(0, 1)) {
        // A player that cannot be marked is still signed in; the purge may take it later.
        (void)impl->Query("mark_fetched",
                          "UPDATE players SET fetchedAt = $1 WHERE playerId = $2 AND fetchedAt IS NULL",
                          {now, playerId});
    }
    return std::optional<std::string>(playerId);
}

eng::Result<long long> PostgresDatabase::PurgeUnfetchedPlayers(long long cutoff) {
    // Compares strictly, so a player created exactly at `cutoff` stays. Those whose token has been
    // looked up and marked are kept whatever their age.
    JJ_TRY_SET(PgResult q,
               impl->Query("purge_players", "DELETE FROM players WHERE fetchedAt IS NULL AND createdAt < $1",
                           {cutoff}));
    return q.Affected();
}

eng::Result<long long> PostgresDatabase::AnswerVersion() {
    JJ_TRY_SET(PgResult q,
               impl->Query("answer_version", "SELECT version FROM answer_version WHERE id = 1", {}));
    // An error rather than a made-up number, which a caller could take for a real version.
    if (q.Rows() != 1) return eng::Error{"the answer version row is missing"};
    return std::atoll(q.Text(0, 0).c_str());
}

eng::Result<std::vector<SettingsRecord>> PostgresDatabase::AllSettings() {
    // COLLATE "C" sorts by byte value, so the order does not depend on the locale the database was
    // created with: "B" comes before "a".
    JJ_TRY_SET(PgResult q,
               impl->Query("all_settings",
                           "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, "
                           "moregamesAd, disableAdsVersions, delayInAds, adsNetworkPriority "
                           "FROM basicsettings ORDER BY packageName COLLATE \"C\"",
                           {}));
    std::vector<SettingsRecord> rows;
    for (int i = 0; i < q.Rows(); ++i) {
        SettingsRecord r;
        r.sno = q.Int(i, 0);
        r.adsVisibility = q.Int(i, 1);
        r.packageName = q.Text(i, 2);
        r.bigAd = q.Text(i, 3);
        r.smallAd = q.Text(i, 4);
        r.featureAd = q.Text(i, 5);
        r.exitAd = q.Text(i, 6);
        r.moregamesAd = q.Text(i, 7);
        r.disableAdsVersions = q.Text(i, 8);
        r.delayInAds = q.Int(i, 9);
        r.adsNetworkPriority = q.Int(i, 10);
        rows.push_back(std::move(r));
    }
    return rows;
}

eng::Result<std::vector<ImageInfo>> PostgresDatabase::Images() {
    // octet_length is worked out by the server, so listing the pictures does not transfer their
    // bytes.
    JJ_TRY_SET(PgResult q, impl->Query("images",
                                       "SELECT folder, packageId, octet_length(data) FROM images "
                                       "ORDER BY folder COLLATE \"C\", packageId COLLATE \"C\"",
                                       {}));
    std::vector<ImageInfo> images;
    for (int i = 0; i < q.Rows(); ++i)
        images.push_back({q.Text(i, 0), q.Text(i, 1), std::atoll(q.Text(i, 2).c_str())});
    return images;
}

eng::Result<std::vector<std::pair<std::string, RemoteConfigValues>>> PostgresDatabase::AllRemoteConfig() {
    JJ_TRY_SET(PgResult q, impl->Query("all_remote_config",
                                       "SELECT packageId, key, value FROM remote_config "
                                       "ORDER BY packageId COLLATE \"C\", position, key",
                                       {}));
    std::vector<std::pair<std::string, RemoteConfigValues>> all;
    for (int i = 0; i < q.Rows(); ++i) {
        std::string owner = q.Text(i, 0);
        // Starts a new entry when the package changes from one row to the next. This relies on the
        // query sorting by packageId first; otherwise one package could end up in several entries.
        if (all.empty() || all.back().first != owner) all.emplace_back(owner, RemoteConfigValues{});
        all.back().second.emplace_back(q.Text(i, 1), q.Int(i, 2) != 0);
    }
    return all;
}

namespace {

// Both account queries must select name, role, passwordHash and createdAt in this order, as the
// columns are read by position.
Account ReadAccount(const PgResult& q, int row) {
    return {q.Text(row, 0), q.Text(row, 1), q.Text(row, 2), std::atoll(q.Text(row, 3).c_str())};
}

} // namespace

eng::Result<std::vector<Account>> PostgresDatabase::Accounts() {
    JJ_TRY_SET(PgResult q, impl->Query("accounts",
                                       "SELECT name, role, passwordHash, createdAt FROM accounts "
                                       "ORDER BY name COLLATE \"C\"",
                                       {}));
    std::vector<Account> accounts;
    for (int i = 0; i < q.Rows(); ++i)
        accounts.push_back(ReadAccount(q, i));
    return accounts;
}

eng::Result<std::optional<Account>> PostgresDatabase::FindAccount(const std::string& name) {
    JJ_TRY_SET(PgResult q,
               impl->Query("find_account",
                           "SELECT name, role, passwordHash, createdAt FROM accounts WHERE name = $1",
                           {name}));
    // An empty optional means no such account, which a caller can tell apart from a database
    // failure.
    if (q.Rows() == 0) return std::optional<Account>();
    return std::optional<Account>(ReadAccount(q, 0));
}

eng::Result<bool> PostgresDatabase::AddAccount(const Account& account, bool onlyIfNone) {
    bool added = false;
    eng::Result<void> done = impl->InTransaction([&](PgConnection& c) -> eng::Result<void> {
        // Under the lock no other process adds the first account between the check and the insert.
        if (onlyIfNone) JJ_TRY(Impl::Plain(c, "LOCK TABLE accounts IN SHARE ROW EXCLUSIVE MODE"));
        // With onlyIfNone false, $5 is 0 and the row is inserted unless the name is taken. With it
        // true, $5 is 1 and the row goes in only while the table is empty. In both cases a row
        // that is not inserted is no error.
        JJ_TRY_SET(PgResult q,
                   Impl::Checked(Impl::Run(c, "add_account",
                                           "INSERT INTO accounts (name, role, passwordHash, createdAt) "
                                           "SELECT $1, $2, $3, $4 WHERE $5 = 0 OR NOT EXISTS "
                                           "(SELECT 1 FROM accounts) ON CONFLICT (name) DO NOTHING",
                                           {account.name, account.role, account.passwordHash,
                                            account.createdAt, onlyIfNone ? 1 : 0}),
                                 c));
        // One row means the account was made, and zero means the name exists or onlyIfNone found
        // another account.
        added = q.Affected() > 0;
        return {};
    });
    JJ_TRY(std::move(done));
    return added;
}

eng::Result<bool> PostgresDatabase::DeleteAccount(const std::string& name) {
    // Leaves the sessions table alone, but FindSession joins with accounts, so sessions of a
    // deleted name are no longer found.
    JJ_TRY_SET(PgResult q, impl->Query("delete_account", "DELETE FROM accounts WHERE name = $1", {name}));
    return q.Affected() > 0;
}

eng::Result<void> PostgresDatabase::AddSession(const std::string& tokenHash, const std::string& account,
                                               const std::string& csrfToken, long long expiresAt) {
    // Takes the token's hash, and FindSession and DeleteSession look it up by the same value, so
    // callers must hash the token the same way for all three.
    JJ_TRY(
        impl->Query("add_session",
                    "INSERT INTO sessions (tokenHash, account, csrfToken, expiresAt) VALUES ($1, $2, $3, $4)",
                    {tokenHash, account, csrfToken, expiresAt}));
    return {};
}

eng::Result<std::optional<Session>> PostgresDatabase::FindSession(const std::string& tokenHash,
                                                                  long long now) {
    // The role comes from the account and not the session, so a changed role counts from the next
    // lookup. A session that ends at 100 is found at 99 but not at 100, even before it has been
    // purged.
    JJ_TRY_SET(
        PgResult q,
        impl->Query("find_session",
                    "SELECT s.account, a.role, s.csrfToken, s.expiresAt FROM sessions s "
                    "JOIN accounts a ON a.name = s.account WHERE s.tokenHash = $1 AND s.expiresAt > $2",
                    {tokenHash, now}));
    if (q.Rows() == 0) return std::optional<Session>();
    return std::optional<Session>(
        Session{q.Text(0, 0), q.Text(0, 1), q.Text(0, 2), std::atoll(q.Text(0, 3).c_str())});
}

eng::Result<void> PostgresDatabase::DeleteSession(const std::string& tokenHash) {
    JJ_TRY(impl->Query("delete_session", "DELETE FROM sessions WHERE tokenHash = $1", {tokenHash}));
    return {};
}

eng::Result<long long> PostgresDatabase::PurgeExpiredSessions(long long now) {
    // The exact opposite of FindSession's test, so no session that can still be found is deleted.
    JJ_TRY_SET(PgResult q,
               impl->Query("purge_sessions", "DELETE FROM sessions WHERE expiresAt <= $1", {now}));
    return q.Affected();
}

eng::Result<void> PostgresDatabase::AddHistory(const HistoryEntry& entry) {
    // The id is left to the database, and History uses it to order the entries and to page through
    // them.
    JJ_TRY(impl->Query("add_history",
                       "INSERT INTO history (at, account, action, target, beforeValue, afterValue) "
                       "VALUES ($1, $2, $3, $4, $5, $6)",
                       {entry.at, entry.account, entry.action, entry.target, entry.before, entry.after}));
    return {};
}

eng::Result<std::vector<HistoryEntry>> PostgresDatabase::History(long long beforeId, int limit) {
    // A beforeId of 0 starts at the newest entry, and the lowest id of one page is the beforeId of
    // the next: with ids 1 to 5 and limit 2, 0 gives 5 and 4, then 4 gives 3 and 2. The casts
    // matter because comparing with a plain 0 would make the parameter a 32-bit integer, which
    // refuses larger ids.
    JJ_TRY_SET(PgResult q,
               impl->Query("history",
                           "SELECT id, at, account, action, target, beforeValue, afterValue FROM history "
                           "WHERE $1::bigint = 0 OR id < $1::bigint ORDER BY id DESC LIMIT $2",
                           {beforeId, limit}));
    std::vector<HistoryEntry> entries;
    for (int i = 0; i < q.Rows(); ++i)
        entries.push_back({std::atoll(q.Text(i, 0).c_str()), std::atoll(q.Text(i, 1).c_str()), q.Text(i, 2),
                           q.Text(i, 3), q.Text(i, 4), q.Text(i, 5), q.Text(i, 6)});
    return entries;
}

} // namespace jjserver
