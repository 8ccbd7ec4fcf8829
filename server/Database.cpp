// SPDX-License-Identifier: MIT
#include "server/Database.h"

#include <sqlite3.h>

#include <ctime>
#include <mutex>

namespace jjserver {
namespace {

constexpr const char* Schema = R"sql(
PRAGMA foreign_keys = ON;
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
    data BLOB NOT NULL,
    PRIMARY KEY (folder, packageId)
);
CREATE TABLE IF NOT EXISTS remote_config (
    packageId TEXT NOT NULL,
    key TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (packageId, key)
);
CREATE TABLE IF NOT EXISTS players (
    playerId TEXT PRIMARY KEY,
    accessToken TEXT NOT NULL UNIQUE,
    createdAt INTEGER NOT NULL
);
)sql";

// A prepared statement that finalizes itself; bind indexes start at 1 as in SQLite.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, long long value) {
        sqlite3_bind_int64(stmt, index, value);
        return *this;
    }
    Statement& BindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
    bool Run(std::string& error) {
        int rc = Step();
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    int Int(int column) { return sqlite3_column_int(stmt, column); }
    std::string Text(int column) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
    std::string Blob(int column) {
        auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }

  private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Runs `body` inside a transaction, committing when it returns true and rolling back otherwise.
template <typename Body> bool InTransaction(sqlite3* db, std::string& error, Body&& body) {
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    if (body()) return Exec(db, "COMMIT", error);
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    return false;
}

} // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    std::mutex lock;
    ~Impl() { sqlite3_close(db); }
};

Database::Database(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::Open(const std::string& path, std::string& error) {
    auto impl = std::make_unique<Impl>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open database \"" + path +
                "\": " + (impl->db ? sqlite3_errmsg(impl->db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(impl->db, 5000);
    std::string ignored;
    Exec(impl->db, "PRAGMA journal_mode = WAL", ignored); // refused for ":memory:", which is fine
    if (!Exec(impl->db, Schema, error)) {
        error = "cannot create tables in \"" + path + "\": " + error;
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

std::optional<SettingsRecord> Database::FindSettings(const std::string& packageName) {
    std::lock_guard guard(impl->lock);
    Statement q(
        impl->db,
        "SELECT sno, adsVisibility, packageName, bigAd, smallAd, featureAd, exitAd, moregamesAd, "
        "disableAdsVersions, delayInAds, adsNetworkPriority FROM basicsettings WHERE packageName = ?");
    q.Bind(1, packageName);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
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
    return r;
}

bool Database::UpsertSettings(SettingsRecord& record, std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db,
                "INSERT INTO basicsettings (packageName, adsVisibility, bigAd, smallAd, featureAd, exitAd, "
                "moregamesAd, "
                "disableAdsVersions, delayInAds, adsNetworkPriority) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT(packageName) DO UPDATE SET adsVisibility = excluded.adsVisibility, bigAd = "
                "excluded.bigAd, "
                "smallAd = excluded.smallAd, featureAd = excluded.featureAd, exitAd = excluded.exitAd, "
                "moregamesAd = excluded.moregamesAd, disableAdsVersions = excluded.disableAdsVersions, "
                "delayInAds = excluded.delayInAds, adsNetworkPriority = excluded.adsNetworkPriority");
    q.Bind(1, record.packageName).Bind(2, record.adsVisibility).Bind(3, record.bigAd).Bind(4, record.smallAd);
    q.Bind(5, record.featureAd)
        .Bind(6, record.exitAd)
        .Bind(7, record.moregamesAd)
        .Bind(8, record.disableAdsVersions);
    q.Bind(9, record.delayInAds).Bind(10, record.adsNetworkPriority);
    if (!q.Run(error)) return false;
    Statement id(impl->db, "SELECT sno FROM basicsettings WHERE packageName = ?");
    id.Bind(1, record.packageName);
    if (id.Step() == SQLITE_ROW) record.sno = id.Int(0);
    return true;
}

bool Database::DeleteSettings(const std::string& packageName, bool& deleted, std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "DELETE FROM basicsettings WHERE packageName = ?");
    q.Bind(1, packageName);
    if (!q.Run(error)) return false;
    deleted = sqlite3_changes(impl->db) > 0;
    return true;
}

std::vector<GameRow> Database::Games() {
    std::lock_guard guard(impl->lock);
    std::vector<GameRow> rows;
    Statement q(impl->db, "SELECT sno, packageName, appStoreId FROM gamesdata ORDER BY sno");
    while (q.Step() == SQLITE_ROW)
        rows.push_back({q.Int(0), q.Text(1), q.Text(2)});
    return rows;
}

bool Database::ReplaceGames(const std::vector<GameRow>& rows, std::string& error) {
    std::lock_guard guard(impl->lock);
    return InTransaction(impl->db, error, [&] {
        if (!Exec(impl->db, "DELETE FROM gamesdata", error)) return false;
        // Rows with a given number first, so the automatic numbers of the others do not take them.
        for (bool numbered : {true, false}) {
            for (const auto& row : rows) {
                if ((row.sno > 0) != numbered) continue;
                Statement q(impl->db,
                            "INSERT INTO gamesdata (sno, packageName, appStoreId) VALUES (?, ?, ?)");
                if (row.sno > 0) q.Bind(1, row.sno);
                q.Bind(2, row.packageName).Bind(3, row.appStoreId);
                if (!q.Run(error)) return false;
            }
        }
        return true;
    });
}

bool Database::UpsertGame(const GameRow& row, std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "INSERT INTO gamesdata (packageName, appStoreId) VALUES (?, ?) "
                          "ON CONFLICT(packageName) DO UPDATE SET appStoreId = excluded.appStoreId");
    q.Bind(1, row.packageName).Bind(2, row.appStoreId);
    return q.Run(error);
}

std::optional<std::string> Database::FindImage(const std::string& folder, const std::string& packageId) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "SELECT data FROM images WHERE folder = ? AND packageId = ?");
    q.Bind(1, folder).Bind(2, packageId);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return q.Blob(0);
}

bool Database::PutImage(const std::string& folder, const std::string& packageId, const std::string& bytes,
                        std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "INSERT INTO images (folder, packageId, data) VALUES (?, ?, ?) "
                          "ON CONFLICT(folder, packageId) DO UPDATE SET data = excluded.data");
    q.Bind(1, folder).Bind(2, packageId).BindBlob(3, bytes);
    return q.Run(error);
}

bool Database::DeleteImage(const std::string& folder, const std::string& packageId, bool& deleted,
                           std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "DELETE FROM images WHERE folder = ? AND packageId = ?");
    q.Bind(1, folder).Bind(2, packageId);
    if (!q.Run(error)) return false;
    deleted = sqlite3_changes(impl->db) > 0;
    return true;
}

RemoteConfigValues Database::RemoteConfig(const std::string& packageId) {
    std::lock_guard guard(impl->lock);
    for (const std::string& owner : {packageId, std::string(DefaultConfigPackage)}) {
        RemoteConfigValues values;
        Statement q(impl->db, "SELECT key, value FROM remote_config WHERE packageId = ? ORDER BY rowid");
        q.Bind(1, owner);
        while (q.Step() == SQLITE_ROW)
            values.emplace_back(q.Text(0), q.Int(1) != 0);
        if (!values.empty()) return values;
    }
    return {};
}

bool Database::ReplaceRemoteConfig(const std::string& packageId, const RemoteConfigValues& values,
                                   std::string& error) {
    std::lock_guard guard(impl->lock);
    return InTransaction(impl->db, error, [&] {
        Statement clear(impl->db, "DELETE FROM remote_config WHERE packageId = ?");
        clear.Bind(1, packageId);
        if (!clear.Run(error)) return false;
        for (const auto& [key, value] : values) {
            Statement q(impl->db, "INSERT INTO remote_config (packageId, key, value) VALUES (?, ?, ?)");
            q.Bind(1, packageId).Bind(2, key).Bind(3, value ? 1 : 0);
            if (!q.Run(error)) return false;
        }
        return true;
    });
}

bool Database::AddPlayer(const std::string& playerId, const std::string& accessToken, std::string& error) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "INSERT INTO players (playerId, accessToken, createdAt) VALUES (?, ?, ?)");
    q.Bind(1, playerId).Bind(2, accessToken).Bind(3, static_cast<long long>(std::time(nullptr)));
    return q.Run(error);
}

std::optional<std::string> Database::PlayerForToken(const std::string& accessToken) {
    std::lock_guard guard(impl->lock);
    Statement q(impl->db, "SELECT playerId FROM players WHERE accessToken = ?");
    q.Bind(1, accessToken);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return q.Text(0);
}

} // namespace jjserver
