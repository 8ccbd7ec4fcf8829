// SPDX-License-Identifier: MIT
#include "platform/storage/SettingsDatabase.h"

#include "platform/core/Utf8.h"

#include <sqlite3.h>

#include <cctype>
#include <limits>
#include <system_error>

namespace eng {
namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeText = 1;

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

// Runs a statement without parameters to the end; returns the first column of the first row, if any.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            *firstValue = text ? text : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the 'prefs' table (if there is one) into result.values and result.skippedKeys; Ok, or what kind of
// failure, with result.error saying why.
SettingsOpenResult::Status LoadRows(sqlite3* db, SettingsOpenResult& result) {
    using Status = SettingsOpenResult::Status;
    auto failed = [&](int rc) {
        result.error = ErrorText(db, rc);
        return IsDamage(rc) ? Status::Damaged : Status::Failed;
    };
    // The table check below may find a foreign table of the same name; that is damage too, the file is not
    // ours to change.
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                                -1, &load, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(load);
    sqlite3_finalize(load);
    bool hasTable = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);

    if (hasTable) {
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &load, nullptr);
        if (rc != SQLITE_OK) {
            // SQLITE_ERROR here means the columns are not ours.
            bool damaged = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR;
            result.error = "the 'prefs' table has another layout: " + ErrorText(db, rc);
            return damaged ? Status::Damaged : Status::Failed;
        }
        std::size_t loaded = 0; // bytes of keys and texts kept
        while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
            const auto keyBytes = static_cast<std::size_t>(sqlite3_column_bytes(load, 0));
            std::string_view key(reinterpret_cast<const char*>(sqlite3_column_blob(load, 0)), keyBytes);
            int type = sqlite3_column_int(load, 1);
            int storage = sqlite3_column_type(load, 2);
            if (type == kTypeInt && storage == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(load, 2);
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    result.otherType.Add(key);
                } else if (keyBytes > SettingsStore::kMaxTextBytes) {
                    result.tooLong.Add(key);
                } else if (loaded + keyBytes > SettingsStore::kMaxLoadedBytes) {
                    result.pastLimit.Add(key);
                } else {
                    loaded += keyBytes;
                    result.values.emplace(std::string(key), static_cast<int>(v));
                }
            } else if (type == kTypeText && storage == SQLITE_TEXT) {
                const void* text = sqlite3_column_blob(load, 2);
                auto n = static_cast<std::size_t>(sqlite3_column_bytes(load, 2));
                if (keyBytes > SettingsStore::kMaxTextBytes || n > SettingsStore::kMaxTextBytes) {
                    result.tooLong.Add(key);
                } else if (loaded + keyBytes + n > SettingsStore::kMaxLoadedBytes) {
                    result.pastLimit.Add(key);
                } else {
                    loaded += keyBytes + n;
                    // Another program may have stored bytes that are not UTF-8; they are replaced as they
                    // come in.
                    result.values.emplace(std::string(key),
                                          MakeValidUtf8(std::string_view(static_cast<const char*>(text), n)));
                }
            } else {
                result.otherType.Add(key);
            }
        }
        sqlite3_finalize(load);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    return Status::Ok;
}

// The path in an SQLite URI: characters that have a meaning there (and any byte outside plain ASCII)
// escaped as %XX.
std::string UriPath(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

void SkippedRows::Add(std::string_view key) {
    ++count;
    if (firstKeys.size() < kKeysKept) firstKeys.emplace_back(key.substr(0, 64));
}

SettingsOpenResult SettingsDatabase::Open(const std::filesystem::path& file,
                                          SettingsStore::Durability durability) {
    using Status = SettingsOpenResult::Status;
    SettingsOpenResult result;
    std::unique_ptr<SettingsDatabase> self(new SettingsDatabase());

    auto fail = [&](int rc, Status status) {
        result.status = status;
        result.error = ErrorText(self->db, rc);
        return std::move(result);
    };

    int rc = sqlite3_open_v2(file.c_str(), &self->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? Status::Damaged : Status::Failed);
    sqlite3_extended_result_codes(self->db, 1);
    // Another process (a debugger, a second instance) may hold the lock for a moment; wait briefly rather
    // than fail, but never long enough to freeze the game noticeably.
    sqlite3_busy_timeout(self->db, 250);
    // Until the file is known to be sound, closing must not write a checkpoint into it: a damaged file is
    // moved aside exactly as it was found.
    sqlite3_db_config(self->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks come first, so nothing is written into a file that turns out to be damaged.
    std::string check;
    rc = Exec(self->db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? Status::Damaged : Status::Failed);
    if (check != "ok") {
        result.status = Status::Damaged;
        result.error = "integrity check failed: " + check;
        return result;
    }

    if (Status status = LoadRows(self->db, result); status != Status::Ok) {
        result.status = status;
        return result;
    }
    // SQLite opens a file it may not write read-only without saying so; such a file is opened through
    // OpenReadOnly, which says it.
    if (sqlite3_db_readonly(self->db, "main") == 1) {
        result.status = Status::Failed;
        result.error = "the file can be read but not written";
        return result;
    }

    // WAL: a commit appends to the log, readers never see half a frame, and a killed process leaves the
    // file sound. synchronous=NORMAL in WAL mode syncs only at checkpoints, which is enough to survive a
    // process kill (the log is in the OS cache); FULL also syncs the log at every commit.
    std::string mode;
    rc = Exec(self->db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? Status::Damaged : Status::Failed);
    const char* sync = durability == SettingsStore::Durability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                                          : "PRAGMA synchronous=NORMAL";
    rc = Exec(self->db, sync);
    if (rc == SQLITE_OK)
        rc = Exec(self->db,
                  "CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc, IsDamage(rc) ? Status::Damaged : Status::Failed);
    if (auto prepared = self->Prepare(); !prepared) {
        result.status = Status::Failed;
        result.error = prepared.error().message;
        return result;
    }
    // The file is sound and ours: a clean close may fold the log back into it again.
    sqlite3_db_config(self->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.status = Status::Ok;
    result.db = std::move(self);
    return result;
}

SettingsOpenResult SettingsDatabase::ReadOnly(const std::filesystem::path& file) {
    using Status = SettingsOpenResult::Status;
    SettingsOpenResult result;
    std::error_code ec;
    // A file that is not there is no stored state to play on.
    if (!std::filesystem::exists(file, ec)) {
        result.error = "there is no settings file";
        return result;
    }
    // A WAL file is read with its shared-memory index, which a read-only folder may not let SQLite make.
    // With no log beside the file there is nothing but the file to read, and "immutable" reads just it.
    const bool hasLog = std::filesystem::exists(std::filesystem::path(file) += "-wal", ec);
    std::vector<std::string> names = {file.string()};
    if (!hasLog) names.push_back("file:" + UriPath(file) + "?immutable=1");
    for (const std::string& name : names) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 250);
            std::string check;
            rc = Exec(db, "PRAGMA quick_check", &check);
            if (rc == SQLITE_OK && check != "ok") {
                sqlite3_close(db);
                result.status = Status::Damaged;
                result.error = "integrity check failed: " + check;
                return result;
            }
        }
        if (rc == SQLITE_OK) {
            SettingsOpenResult loaded;
            const Status status = LoadRows(db, loaded);
            sqlite3_close(db);
            if (status == Status::Ok) loaded.status = Status::Ok;
            if (status != Status::Failed) return loaded;
            result.error = loaded.error;
            continue;
        }
        result.status = IsDamage(rc) ? Status::Damaged : Status::Failed;
        result.error = ErrorText(db, rc);
        sqlite3_close(db);
        if (result.status == Status::Damaged) return result;
    }
    result.status = Status::Failed;
    return result;
}

Result<void> SettingsDatabase::Prepare() {
    const char* upsertSql = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    for (auto [sql, st] :
         {std::pair{upsertSql, &upsert}, std::pair{"DELETE FROM prefs WHERE key = ?1", &erase},
          std::pair{"DELETE FROM prefs", &eraseAll}}) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) return Error{ErrorText(db, rc)};
    }
    return {};
}

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
    sqlite3_close(db);
}

Result<void> SettingsDatabase::Commit(bool deleteAllFirst, const SettingsChanges& changes) {
    auto stepOnce = [this](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    // IMMEDIATE takes the write lock up front, so a lock held elsewhere fails here and not halfway through.
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && deleteAllFirst) rc = stepOnce(eraseAll);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = stepOnce(erase);
            continue;
        }
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* v = std::get_if<int>(&*it->second)) {
            sqlite3_bind_int(upsert, 2, kTypeInt);
            sqlite3_bind_int(upsert, 3, *v);
        } else {
            const auto& text = std::get<std::string>(*it->second);
            sqlite3_bind_int(upsert, 2, kTypeText);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = stepOnce(upsert);
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc == SQLITE_OK) return {};
    Error error{ErrorText(db, rc)};
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return error;
}

} // namespace eng
