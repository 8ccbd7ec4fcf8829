// SPDX-License-Identifier: MIT
#pragma once
// Internal to SettingsStore: the SQLite file under the store. No guarantees for other users.
//
// Layout: one table, prefs(key TEXT PRIMARY KEY, type INTEGER, value), type 0 = 32-bit integer kept as an
// SQLite INTEGER, type 1 = text kept as SQLite TEXT. Journal: WAL, so a commit is one append to the log and
// a killed process leaves either the whole transaction or none of it.

#include "platform/core/Result.h"
#include "platform/storage/SettingsStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

using SettingsValues = std::map<std::string, SettingsStore::Value, std::less<>>;
// Key -> new value, or nullopt for a deletion.
using SettingsChanges = std::map<std::string, std::optional<SettingsStore::Value>, std::less<>>;

class SettingsDatabase;

// Rows the load left in the file, for one reason: how many, and the first few keys (for the log).
struct SkippedRows {
    static constexpr std::size_t kKeysKept = 5;
    std::size_t count = 0;
    std::vector<std::string> firstKeys;
    void Add(std::string_view key);
};

struct SettingsOpenResult {
    enum class Status {
        Ok,      // db is set and values hold the file's content
        Damaged, // the file is not a sound settings file; it was left exactly as it was found
        Failed,  // the file could not be opened or used (I/O, permissions, locks); left as it was
    };
    Status status = Status::Failed;
    std::string error; // SQLite's account of what went wrong
    std::unique_ptr<SettingsDatabase> db;
    SettingsValues values;
    SkippedRows otherType; // rows of an unknown type or out-of-range value
    SkippedRows tooLong;   // a key or text longer than SettingsStore::kMaxTextBytes
    SkippedRows pastLimit; // rows after SettingsStore::kMaxLoadedBytes of keys and texts had been loaded
};

class SettingsDatabase {
public:
    // Opens for reading and writing, creating the file when needed. A file that can be read but not
    // written (a read-only file system) fails here: ReadOnly reads it.
    static SettingsOpenResult Open(const std::filesystem::path& file, SettingsStore::Durability durability);
    // Reads the file's settings without writing anything, not even SQLite's index files; db stays null.
    // Failed when there is no file or it cannot be read.
    static SettingsOpenResult ReadOnly(const std::filesystem::path& file);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Applies one frame's changes in one transaction: first the delete-all when asked, then the changes.
    // Refused with SQLite's account after rolling back; the file then holds what it held before.
    Result<void> Commit(bool deleteAllFirst, const SettingsChanges& changes);

private:
    SettingsDatabase() = default;
    Result<void> Prepare();

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
};

} // namespace eng
