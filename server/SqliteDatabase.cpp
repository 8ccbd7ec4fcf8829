// SPDX-License-Identifier: MIT
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/Schema.h"

namespace jjserver {
namespace {

// Keeps the server's data in SQLite behind the Database interface. Open prepares the file: WAL
// mode, tables, missing columns, then indexes. After that, reads take a ReadLease and writes take
// the writer's lock, and both run their SQL through Statement, which borrows a prepared handle
// from the connection and resets it when its scope ends. Writes that change served answers run in
// InTransaction and raise the answer version there, so the data and the version commit together. A
// lease or lock has to be declared before the Statement that uses it, so that the statement is
// reset first.
eng::Result<void> Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
    // The text is copied into the error before SQLite's buffer is released; freeing a null message
    // does nothing.
    eng::Error error{message ? message : sqlite3_errmsg(db)};
    sqlite3_free(message);
    return error;
}

// A statement kept by its owner (prepared once), reset and unbound when the scope ends. Used under the
// owner's lock only.
class Statement {
public:
    // Looks the SQL text up in the connection's map and prepares it on first use. Two live
    // Statements with the same text on one connection would share one handle and disturb each
    // other, so such scopes must not overlap. A failed prepare is not reported here: the handle
    // stays null and the first Step returns an error.
    template <typename Owner> Statement(Owner& owner, const char* sql) : db(owner.db) {
        auto it = owner.prepared.find(sql);
        if (it != owner.prepared.end()) {
            // A handle from the map was reset and unbound by its previous user, so it starts at
            // the first row with its parameters NULL.
            stmt = it->second;
        } else if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK) {
            // From here the connection's map owns the handle; this object only borrows it.
            owner.prepared.emplace(sql, stmt);
        } else {
            stmt = nullptr;
        }
    }
    ~Statement() {
        if (!stmt) return;
        // The reset ends the statement's read. Left undone, a half-read SELECT would hold its
        // snapshot open on a connection that is kept for later use.
        sqlite3_reset(stmt);
        // Resetting alone keeps the bound values. ReplaceGames relies on them being cleared, as it
        // leaves a parameter unbound to mean NULL.
        sqlite3_clear_bindings(stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before
        // the step, as with the temporaries in HasColumn. Parameters count from 1, result columns
        // from 0.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(stmt, index, value);
        return *this;
    }
    Statement& BindBlob(int index, const std::string& bytes) {
        // An empty string still has a non-null data pointer, so it is stored as a zero-length blob
        // and not as NULL.
        sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
    // True with a row to read, false past the last one; an Error when the step failed.
    eng::Result<bool> Next() {
        int rc = Step();
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        return eng::Error{sqlite3_errmsg(db)};
    }
    // For statements whose rows do not matter. A row counts as success too, since the step ran
    // without an error.
    eng::Result<void> Run() {
        int rc = Step();
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return {};
        return eng::Error{sqlite3_errmsg(db)};
    }
    int Int(int column) { return sqlite3_column_int(stmt, column); }
    long long Int64(int column) { return sqlite3_column_int64(stmt, column); }
    // To be asked before the same column is read as another type, because a conversion may change
    // the type SQLite reports.
    bool IsNull(int column) { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }
    std::string Text(int column) {
        // The text is fetched before its length, since fetching may convert the value and change
        // the byte count. NULL reads as an empty string, and the explicit length keeps embedded
        // zero bytes.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
    std::string Blob(int column) {
        // SQLite gives a null pointer for a zero-length blob as well as for NULL; both become an
        // empty string.
        auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }

private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// One SQLite connection and its statements, prepared once and kept.
struct Connection {
    sqlite3* db = nullptr;
    // Keyed by the SQL text, so the same query written in two methods shares one handle.
    std::unordered_map<std::string, sqlite3_stmt*> prepared;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements go before the connection: sqlite3_close refuses to close while any remain
        // unfinalized.
        for (auto& [sql, stmt] : prepared)
            sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

} // namespace

struct SqliteDatabase::Impl {
    // Writes, and reads while there are no readers, go through `writer` under `lock`.
    Connection writer;
    std::mutex lock;
    // A file in WAL mode lets readers read beside the writer and each other: a connection each for the
    // requests reading at once (as many as the threads that serve them), kept for the next reads.
    std::string path;
    // Set once in Open, before the store is handed out, and only read afterwards, so it needs no
    // lock.
    bool separateReaders = false;
    // Guards idleReaders only. A connection taken out of the list belongs to its lease alone.
    std::mutex readersLock;
    std::vector<std::unique_ptr<Connection>> idleReaders;

    // Runs `body` inside a transaction, committing when it succeeds and rolling back otherwise.
    template <typename Body> eng::Result<void> InTransaction(Body&& body) {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the body.
        JJ_TRY(Exec(writer.db, "BEGIN IMMEDIATE"));
        if (eng::Result<void> done = body(); !done) {
            (void)Exec(writer.db, "ROLLBACK"); // the body's failure is the one to report
            return done;
        }
        return Exec(writer.db, "COMMIT");
    }

    // Raises the answer version; in the transaction of the write that changed an answer.
    eng::Result<void> BumpAnswerVersion() {
        // Adding one inside the UPDATE avoids reading the old number first. Readers see the new
        // version only once the surrounding transaction commits.
        Statement q(writer, "UPDATE answer_version SET version = version + 1 WHERE id = 1");
        return q.Run();
    }

    bool HasColumn(const char* table, const char* column) {
        Statement q(writer, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
        q.Bind(1, std::string(table)).Bind(2, std::string(column));
        return q.Step() == SQLITE_ROW;
    }
};

namespace {

// A connection to read on for the scope's duration: a reader of its own, or the writer under its lock.
class ReadLease {
public:
    // Picks the connection according to separateReaders. On a store without separate readers the
    // lease holds `lock` until it ends, so a method must let its lease go before locking for a
    // write: the mutex is not recursive and the thread would wait for itself.
    explicit ReadLease(SqliteDatabase::Impl& owner) : impl(owner) {
        if (!impl.separateReaders) {
            guard = std::unique_lock(impl.lock);
            connection = &impl.writer;
            return;
        }
        {
            // Held just for taking a connection from the list; opening a new one happens outside
            // it, so other readers are not kept waiting.
            std::lock_guard pick(impl.readersLock);
            if (!impl.idleReaders.empty()) {
                // Takes the connection returned last. The list grows to the largest number of
                // leases held at once: three overlapping reads leave three connections for later.
                reader = std::move(impl.idleReaders.back());
                impl.idleReaders.pop_back();
            }
        }
        if (!reader) {
            reader = std::make_unique<Connection>();
            // NOMUTEX drops SQLite's own locking, which holds because one lease, and so one
            // thread, uses the connection at a time.
            if (sqlite3_open_v2(impl.path.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                nullptr) == SQLITE_OK)
                sqlite3_busy_timeout(reader->db, 5000);
        }
        connection = reader.get();
    }
    ~ReadLease() {
        // No reader means the writer was lent; its lock is released when `guard` is destroyed.
        if (!reader) return;
        std::lock_guard put(impl.readersLock);
        // Returned with its prepared statements, so the next lease reuses them.
        impl.idleReaders.push_back(std::move(reader));
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    Connection& operator*() { return *connection; }

private:
    SqliteDatabase::Impl& impl;
    std::unique_lock<std::mutex> guard;
    std::unique_ptr<Connection> reader;
    // Points at either the writer or `reader`; it owns nothing.
    Connection* connection = nullptr;
};

} // namespace

SqliteDatabase::SqliteDatabase(std::unique_ptr<Impl> state) : impl(std::move(state)) {}
// Defined here, where Impl is complete, because the unique_ptr needs the full type to delete it.
SqliteDatabase::~SqliteDatabase() = default;

// The steps depend on their order: the journal mode decides how reads work, the tables must exist
// before columns can be added, and the indexes come last. An early return destroys `state`, which
// closes the connection.
eng::Result<std::unique_ptr<Database>> SqliteDatabase::Open(const std::string& path) {
    auto state = std::make_unique<Impl>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // SQLite normally hands back a connection even when opening fails, which is where the message
    // is read from; it is null only when memory ran out.
    if (sqlite3_open_v2(path.c_str(), &state->writer.db, flags, nullptr) != SQLITE_OK)
        return eng::Error{"cannot open database \"" + path +
                          "\": " + (state->writer.db ? sqlite3_errmsg(state->writer.db) : "out of memory")};
    // A statement that meets another connection's lock retries for up to 5000 ms before it fails
    // as busy.
    sqlite3_busy_timeout(state->writer.db, 5000);
    state->path = path;
    {
        // Refused for a database in memory, which then has the one connection.
        Statement mode(state->writer, "PRAGMA journal_mode = WAL");
        state->separateReaders = mode.Step() == SQLITE_ROW && mode.Text(0) == "wal";
    }
    // SQLite keeps foreign_keys per connection and ignores changes to it inside a transaction, so
    // it is set on the writer, ahead of the tables. The readers never write and do without it.
    std::string tables = "PRAGMA foreign_keys = ON;\n" + CreateTablesSql(SqlDialect::Sqlite);
    if (auto created = Exec(state->writer.db, tables.c_str()); !created)
        return eng::Error{"cannot create tables in \"" + path + "\": " + created.error().message};
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so columns it lacks are added
    // one by one. A second start finds them present and skips them.
    for (const auto& added : AddedColumns()) {
        if (state->HasColumn(added.table, added.column)) continue;
        // FindColumn's result is dereferenced unchecked, so an entry in AddedColumns must also be
        // a column of SchemaTables.
        std::string sql = std::string("ALTER TABLE ") + added.table + " ADD COLUMN " +
                          ColumnDefinition(*FindColumn(added.table, added.column), SqlDialect::Sqlite);
        if (auto altered = Exec(state->writer.db, sql.c_str()); !altered)
            return eng::Error{"cannot add column " + std::string(added.column) + " in \"" + path +
                              "\": " + altered.error().message};
    }
    if (auto indexed = Exec(state->writer.db, FinishSchemaSql().c_str()); !indexed)
        return eng::Error{"cannot create indexes in \"" + path + "\": " + indexed.error().message};
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Database>(new SqliteDatabase(std::move(state)));
}

// A missing row gives an empty optional; an error means the read itself failed. The column numbers
// below follow the order of the SELECT list, so the two must change together.
eng::Result<std::optional<SettingsRecord>> SqliteDatabase::FindSettings(const std::string& packageName) {
    ReadLease reader(*impl);
    Statement q(
        *reader,
        "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, moregamesAd, "
        "disableAdsVersions, delayInAds, adsNetworkPriority FROM basicsettings WHERE packageName = ?");
    q.Bind(1, packageName);
    JJ_TRY_SET(bool found, q.Next());
    if (!found) return std::optional<SettingsRecord>();
    SettingsRecord r;
    r.sno = q.Int(0);
    r.adsVisibility = q.Int(1);
    r.packageName = q.Text(2);
    r.bigAd = q.Text(3);
    r.smallAd = q.Text(4);
    r.featureAd = q.Text(5);
    r.exitAd = q.Text(6);
    r.moregamesAd = q.Text(7);
    r.disableAdsVersions = q.Text(8);
    r.delayInAds = q.Int(9);
    r.adsNetworkPriority = q.Int(10);
    return std::optional<SettingsRecord>(std::move(r));
}

// Inserts the row or, when the package already has one, overwrites its other fields and keeps its
// number. The ON CONFLICT clause needs packageName to be unique in the table. The caller's record
// receives the row's `sno`.
eng::Result<void> SqliteDatabase::UpsertSettings(SettingsRecord& record) {
    std::lock_guard guard(impl->lock);
    return impl->InTransaction([&]() -> eng::Result<void> {
        Statement q(
            impl->writer,
            "INSERT INTO basicsettings (packageName, adsVisibility, bigAd, smallAd, featureAd, exitAd, "
            "moregamesAd, disableAdsVersions, delayInAds, adsNetworkPriority) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(packageName) DO UPDATE SET adsVisibility = excluded.adsVisibility, "
            "bigAd = excluded.bigAd, smallAd = excluded.smallAd, featureAd = excluded.featureAd, "
            "exitAd = excluded.exitAd, moregamesAd = excluded.moregamesAd, "
            "disableAdsVersions = excluded.disableAdsVersions, delayInAds = excluded.delayInAds, "
            "adsNetworkPriority = excluded.adsNetworkPriority");
        q.Bind(1, record.packageName)
            .Bind(2, record.adsVisibility)
            .Bind(3, record.bigAd)
            .Bind(4, record.smallAd);
        q.Bind(5, record.featureAd).Bind(6, record.exitAd).Bind(7, record.moregamesAd);
        q.Bind(8, record.disableAdsVersions).Bind(9, record.delayInAds).Bind(10, record.adsNetworkPriority);
        JJ_TRY(q.Run());
        // Read back by name because SQLite's last insert id is not updated when the conflict turns
        // the insert into an update.
        Statement id(impl->writer, "SELECT sno FROM basicsettings WHERE packageName = ?");
        id.Bind(1, record.packageName);
        JJ_TRY_SET(bool found, id.Next());
        if (found) record.sno = id.Int(0);
        return impl->BumpAnswerVersion();
    });
}

// Tells whether a row was there to delete. A package without one is no error: the result is false.
eng::Result<bool> SqliteDatabase::DeleteSettings(const std::string& packageName) {
    std::lock_guard guard(impl->lock);
    bool deleted = false;
    eng::Result<void> done = impl->InTransaction([&]() -> eng::Result<void> {
        Statement q(impl->writer, "DELETE FROM basicsettings WHERE packageName = ?");
        q.Bind(1, packageName);
        JJ_TRY(q.Run());
        // Taken before the version is raised, because sqlite3_changes reports the latest write:
        // after that UPDATE it would give 1 even when nothing was deleted.
        deleted = sqlite3_changes(impl->writer.db) > 0;
        return impl->BumpAnswerVersion();
    });
    JJ_TRY(std::move(done));
    return deleted;
}

eng::Result<std::vector<GameRow>> SqliteDatabase::Games() {
    ReadLease reader(*impl);
    std::vector<GameRow> rows;
    Statement q(*reader, "SELECT sno, packageName, appStoreId FROM gamesdata ORDER BY sno");
    while (true) {
        JJ_TRY_SET(bool found, q.Next());
        if (!found) break;
        rows.push_back({q.Int(0), q.Text(1), q.Text(2)});
    }
    return rows;
}

// Swaps the whole list in one transaction: if one insert fails, the delete is undone too and the
// old rows remain. An empty list leaves the table empty.
eng::Result<void> SqliteDatabase::ReplaceGames(const std::vector<GameRow>& rows) {
    std::lock_guard guard(impl->lock);
    return impl->InTransaction([&]() -> eng::Result<void> {
        JJ_TRY(Exec(impl->writer.db, "DELETE FROM gamesdata"));
        // Rows with a given number first, so the automatic numbers of the others do not take them.
        for (bool numbered : {true, false}) {
            for (const auto& row : rows) {
                if ((row.sno > 0) != numbered) continue;
                Statement q(impl->writer,
                            "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES (?, ?, ?)");
                // A number of 0 or less is left unbound, which SQLite treats as NULL, and the
                // store then picks the number.
                if (row.sno > 0) q.Bind(1, row.sno);
                q.Bind(2, row.packageName).Bind(3, row.appStoreId);
                JJ_TRY(q.Run());
            }
        }
        return impl->BumpAnswerVersion();
    });
}

// The given `sno` is not used: a new row is numbered by the store, and an existing one keeps its
// number and gets the new appStoreId.
eng::Result<void> SqliteDatabase::UpsertGame(const GameRow& row) {
    std::lock_guard guard(impl->lock);
    return impl->InTransaction([&]() -> eng::Result<void> {
        Statement q(impl->writer, "INSERT INTO gamesdata (packageName, appStoreId) VALUES (?, ?) "
                                  "ON CONFLICT(packageName) DO UPDATE SET appStoreId = excluded.appStoreId");
        q.Bind(1, row.packageName).Bind(2, row.appStoreId);
        JJ_TRY(q.Run());
        return impl->BumpAnswerVersion();
    });
}

eng::Result<std::optional<std::string>> SqliteDatabase::FindImage(const std::string& folder,
                                                                  const std::string& packageId) {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT data FROM images WHERE folder = ? AND packageId = ?");
    q.Bind(1, folder).Bind(2, packageId);
    JJ_TRY_SET(bool found, q.Next());
    if (!found) return std::optional<std::string>();
    // An image stored with no bytes comes back as an empty string, distinct from the empty
    // optional for no image.
    return std::optional<std::string>(q.Blob(0));
}

eng::Result<void> SqliteDatabase::PutImage(const std::string& folder, const std::string& packageId,
                                           const std::string& bytes) {
    std::lock_guard guard(impl->lock);
    return impl->InTransaction([&]() -> eng::Result<void> {
        // Folder and packageId together identify an image, so the same package may have one in
        // each of several folders.
        Statement q(impl->writer, "INSERT INTO images (folder, packageId, data) VALUES (?, ?, ?) "
                                  "ON CONFLICT(folder, packageId) DO UPDATE SET data = excluded.data");
        q.Bind(1, folder).Bind(2, packageId).BindBlob(3, bytes);
        JJ_TRY(q.Run());
        return impl->BumpAnswerVersion();
    });
}

eng::Result<bool> SqliteDatabase::DeleteImage(const std::string& folder, const std::string& packageId) {
    std::lock_guard guard(impl->lock);
    bool deleted = false;
    eng::Result<void> done = impl->InTransaction([&]() -> eng::Result<void> {
        Statement q(impl->writer, "DELETE FROM images WHERE folder = ? AND packageId = ?");
        q.Bind(1, folder).Bind(2, packageId);
        JJ_TRY(q.Run());
        // Read before BumpAnswerVersion, whose own UPDATE would replace the count.
        deleted = sqlite3_changes(impl->writer.db) > 0;
        return impl->BumpAnswerVersion();
    });
    JJ_TRY(std::move(done));
    return deleted;
}

// Returns the package's own values or, when it has none, those of DefaultConfigPackage. The two
// sets are not merged: a package with one key gets that one key, however many the default has.
// With neither present the result is an empty list.
eng::Result<RemoteConfigValues> SqliteDatabase::RemoteConfig(const std::string& packageId) {
    ReadLease reader(*impl);
    for (const std::string& owner : {packageId, std::string(DefaultConfigPackage)}) {
        RemoteConfigValues values;
        // Made anew in each round, so the handle is reset before the second owner is bound to it.
        Statement q(*reader,
                    "SELECT key, value FROM remote_config WHERE packageId = ? ORDER BY position, rowid");
        q.Bind(1, owner);
        while (true) {
            JJ_TRY_SET(bool found, q.Next());
            if (!found) break;
            values.emplace_back(q.Text(0), q.Int(1) != 0);
        }
        if (!values.empty()) return values;
    }
    return RemoteConfigValues();
}

// Replaces the package's values as a whole. An empty list just removes them, after which
// RemoteConfig answers with the default package's values.
eng::Result<void> SqliteDatabase::ReplaceRemoteConfig(const std::string& packageId,
                                                      const RemoteConfigValues& values) {
    std::lock_guard guard(impl->lock);
    return impl->InTransaction([&]() -> eng::Result<void> {
        {
            Statement clear(impl->writer, "DELETE FROM remote_config WHERE packageId = ?");
            clear.Bind(1, packageId);
            JJ_TRY(clear.Run());
        }
        // Three values are stored with positions 0, 1 and 2, which is the order the reads sort by;
        // rowid settles equal positions.
        long long position = 0;
        for (const auto& [key, value] : values) {
            Statement q(impl->writer,
                        "INSERT INTO remote_config (packageId, key, value, position) VALUES (?, ?, ?, ?)");
            q.Bind(1, packageId).Bind(2, key).Bind(3, value ? 1 : 0).Bind(4, position++);
            JJ_TRY(q.Run());
        }
        return {};
    });
}

eng::Result<void> SqliteDatabase::AddPlayer(const std::string& playerId, const std::string& accessToken,
                                            long long now) {
    std::lock_guard guard(impl->lock);
    // fetchedAt is not given here; PurgeUnfetchedPlayers selects players by that column still
    // being NULL. A single statement is a transaction of its own, so none is opened.
    Statement q(impl->writer, "INSERT INTO players (playerId, accessToken, createdAt) VALUES (?, ?, ?)");
    q.Bind(1, playerId).Bind(2, accessToken).Bind(3, now);
    return q.Run();
}

// Finds the player on a reading connection and writes only the first time, when fetchedAt is still
// NULL. Later calls with the token return from the inner block without waiting for the writer.
eng::Result<std::optional<std::string>> SqliteDatabase::PlayerForToken(const std::string& accessToken,
                                                                       long long now) {
    std::string playerId;
    {
        // The lease must end with this block, because without separate readers it holds the very
        // lock taken below.
        ReadLease reader(*impl);
        Statement q(*reader, "SELECT playerId, fetchedAt FROM players WHERE accessToken = ?");
        q.Bind(1, accessToken);
        JJ_TRY_SET(bool found, q.Next());
        if (!found) return std::optional<std::string>();
        playerId = q.Text(0);
        if (!q.IsNull(1)) return std::optional<std::string>(playerId);
    }
    std::lock_guard guard(impl->lock);
    // Two requests may both have seen NULL. The condition lets the first to get the lock set the
    // time; the second matches no row and leaves it as it is.
    Statement mark(impl->writer, "UPDATE players SET fetchedAt = ? WHERE playerId = ? AND fetchedAt IS NULL");
    mark.Bind(1, now).Bind(2, playerId);
    (void)mark.Run(); // a player that cannot be marked is still signed in; the purge may take it later
    return std::optional<std::string>(playerId);
}

eng::Result<long long> SqliteDatabase::PurgeUnfetchedPlayers(long long cutoff) {
    std::lock_guard guard(impl->lock);
    // The comparison is strict: with a cutoff of 1000, a player created at 999 goes and one
    // created at 1000 stays. Returns how many were removed.
    Statement q(impl->writer, "DELETE FROM players WHERE fetchedAt IS NULL AND createdAt < ?");
    q.Bind(1, cutoff);
    JJ_TRY(q.Run());
    return static_cast<long long>(sqlite3_changes(impl->writer.db));
}

eng::Result<long long> SqliteDatabase::AnswerVersion() {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT version FROM answer_version WHERE id = 1");
    JJ_TRY_SET(bool found, q.Next());
    // The version lives in a single row with id 1. Its absence is reported as an error, not as
    // version 0, which a caller could take for a real one.
    if (!found) return eng::Error{"the answer version row is missing"};
    return q.Int64(0);
}

namespace {

// Every row of `q`, each read by `read`.
template <typename Row, typename Read> eng::Result<std::vector<Row>> AllRows(Statement& q, Read read) {
    std::vector<Row> rows;
    while (true) {
        JJ_TRY_SET(bool found, q.Next());
        if (!found) return rows;
        rows.push_back(read(q));
    }
}

} // namespace

eng::Result<std::vector<SettingsRecord>> SqliteDatabase::AllSettings() {
    ReadLease reader(*impl);
    Statement q(*reader,
                "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, moregamesAd, "
                "disableAdsVersions, delayInAds, adsNetworkPriority FROM basicsettings ORDER BY packageName");
    // The column numbers follow this SELECT list, which has the same order as the one in
    // FindSettings.
    return AllRows<SettingsRecord>(q, [](Statement& row) {
        SettingsRecord r;
        r.sno = row.Int(0);
        r.adsVisibility = row.Int(1);
        r.packageName = row.Text(2);
        r.bigAd = row.Text(3);
        r.smallAd = row.Text(4);
        r.featureAd = row.Text(5);
        r.exitAd = row.Text(6);
        r.moregamesAd = row.Text(7);
        r.disableAdsVersions = row.Text(8);
        r.delayInAds = row.Int(9);
        r.adsNetworkPriority = row.Int(10);
        return r;
    });
}

eng::Result<std::vector<ImageInfo>> SqliteDatabase::Images() {
    ReadLease reader(*impl);
    // For a blob, length() counts bytes, so the sizes are listed without copying the images out.
    Statement q(*reader, "SELECT folder, packageId, length(data) FROM images ORDER BY folder, packageId");
    return AllRows<ImageInfo>(q, [](Statement& row) {
        return ImageInfo{row.Text(0), row.Text(1), row.Int64(2)};
    });
}

// Builds one entry per package out of one sorted pass over the table.
eng::Result<std::vector<std::pair<std::string, RemoteConfigValues>>> SqliteDatabase::AllRemoteConfig() {
    ReadLease reader(*impl);
    std::vector<std::pair<std::string, RemoteConfigValues>> all;
    Statement q(*reader,
                "SELECT packageId, key, value FROM remote_config ORDER BY packageId, position, rowid");
    while (true) {
        JJ_TRY_SET(bool found, q.Next());
        if (!found) return all;
        std::string owner = q.Text(0);
        // Comparing with the last entry is enough because the rows are sorted by package: (a, x),
        // (a, y), (b, z) give one entry for a with two values and one for b. Unsorted rows would
        // split a package into several entries.
        if (all.empty() || all.back().first != owner) all.emplace_back(owner, RemoteConfigValues{});
        all.back().second.emplace_back(q.Text(1), q.Int(2) != 0);
    }
}

eng::Result<std::vector<Account>> SqliteDatabase::Accounts() {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT name, role, passwordHash, createdAt FROM accounts ORDER BY name");
    return AllRows<Account>(q, [](Statement& row) {
        return Account{row.Text(0), row.Text(1), row.Text(2), row.Int64(3)};
    });
}

eng::Result<std::optional<Account>> SqliteDatabase::FindAccount(const std::string& name) {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT name, role, passwordHash, createdAt FROM accounts WHERE name = ?");
    q.Bind(1, name);
    JJ_TRY_SET(bool found, q.Next());
    if (!found) return std::optional<Account>();
    return std::optional<Account>(Account{q.Text(0), q.Text(1), q.Text(2), q.Int64(3)});
}

// Adds the account and returns true, or returns false when the name is taken or, with
// `onlyIfNone`, when an account already exists. The check and the insert are one statement, so no
// other writer can add an account between them.
eng::Result<bool> SqliteDatabase::AddAccount(const Account& account, bool onlyIfNone) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->writer, "INSERT INTO accounts (name, role, passwordHash, createdAt) SELECT ?, ?, ?, ? "
                              "WHERE ? = 0 OR NOT EXISTS (SELECT 1 FROM accounts) "
                              "ON CONFLICT (name) DO NOTHING");
    q.Bind(1, account.name).Bind(2, account.role).Bind(3, account.passwordHash).Bind(4, account.createdAt);
    // 0 makes the first half of the WHERE true, so the row is always offered; 1 leaves the
    // decision to NOT EXISTS.
    q.Bind(5, onlyIfNone ? 1LL : 0LL);
    JJ_TRY(q.Run());
    // Zero changes means the SELECT gave no row or the name conflicted; the caller cannot tell the
    // two apart.
    return sqlite3_changes(impl->writer.db) > 0;
}

eng::Result<bool> SqliteDatabase::DeleteAccount(const std::string& name) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->writer, "DELETE FROM accounts WHERE name = ?");
    q.Bind(1, name);
    JJ_TRY(q.Run());
    return sqlite3_changes(impl->writer.db) > 0;
}

eng::Result<void> SqliteDatabase::AddSession(const std::string& tokenHash, const std::string& account,
                                             const std::string& csrfToken, long long expiresAt) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->writer,
                "INSERT INTO sessions (tokenHash, account, csrfToken, expiresAt) VALUES (?, ?, ?, ?)");
    q.Bind(1, tokenHash).Bind(2, account).Bind(3, csrfToken).Bind(4, expiresAt);
    return q.Run();
}

// Finds a session that has not expired at `now`. The join reads the role from the account as it is
// now, so a changed role applies to sessions already open, and a session whose account is gone is
// not found.
eng::Result<std::optional<Session>> SqliteDatabase::FindSession(const std::string& tokenHash, long long now) {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT s.account, a.role, s.csrfToken, s.expiresAt FROM sessions s "
                         "JOIN accounts a ON a.name = s.account WHERE s.tokenHash = ? AND s.expiresAt > ?");
    q.Bind(1, tokenHash).Bind(2, now);
    JJ_TRY_SET(bool found, q.Next());
    if (!found) return std::optional<Session>();
    return std::optional<Session>(Session{q.Text(0), q.Text(1), q.Text(2), q.Int64(3)});
}

eng::Result<void> SqliteDatabase::DeleteSession(const std::string& tokenHash) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->writer, "DELETE FROM sessions WHERE tokenHash = ?");
    q.Bind(1, tokenHash);
    return q.Run();
}

eng::Result<long long> SqliteDatabase::PurgeExpiredSessions(long long now) {
    std::lock_guard guard(impl->lock);
    // The exact complement of FindSession's test: a session expiring at 500 is no longer found at
    // 500, and a purge at 500 removes it.
    Statement q(impl->writer, "DELETE FROM sessions WHERE expiresAt <= ?");
    q.Bind(1, now);
    JJ_TRY(q.Run());
    return static_cast<long long>(sqlite3_changes(impl->writer.db));
}

// Stores the entry without its id, which History later reads back from the table and uses for
// paging.
eng::Result<void> SqliteDatabase::AddHistory(const HistoryEntry& entry) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->writer, "INSERT INTO history (at, account, action, target, beforeValue, afterValue) "
                              "VALUES (?, ?, ?, ?, ?, ?)");
    q.Bind(1, entry.at).Bind(2, entry.account).Bind(3, entry.action).Bind(4, entry.target);
    q.Bind(5, entry.before).Bind(6, entry.after);
    return q.Run();
}

// Gives a page of entries, newest first. With ids 1 to 10 and a limit of 3, a beforeId of 0 gives
// 10, 9, 8, and passing 8 next gives 7, 6, 5.
eng::Result<std::vector<HistoryEntry>> SqliteDatabase::History(long long beforeId, int limit) {
    ReadLease reader(*impl);
    Statement q(*reader, "SELECT id, at, account, action, target, beforeValue, afterValue FROM history "
                         "WHERE ? = 0 OR id < ? ORDER BY id DESC LIMIT ?");
    // beforeId is bound twice, since each plain question mark is a parameter of its own. SQLite
    // takes a negative limit as no limit.
    q.Bind(1, beforeId).Bind(2, beforeId).Bind(3, static_cast<long long>(limit));
    return AllRows<HistoryEntry>(q, [](Statement& row) {
        return HistoryEntry{row.Int64(0), row.Int64(1), row.Text(2), row.Text(3),
                            row.Text(4),  row.Text(5),  row.Text(6)};
    });
}

} // namespace jjserver
