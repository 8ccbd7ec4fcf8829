// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Records.h"

namespace jjserver {

// The server's store: settings rows, the games table, pictures, remote configuration and signed-in
// players. Two implementations with the same tables: SQLite (one file, or in memory) and PostgreSQL (any
// number of server processes on one database). Every method may be called from any serving thread at
// once. Every statement binds its values as parameters. Every call that reaches the database can fail
// (refused, unreachable): the Error says why, and a read that failed is never taken for "no row".
class Database {
public:
    // `address` is "postgresql://..." (or "postgres://...", a libpq connection URI) for PostgreSQL with a
    // pool of `poolSize` connections; anything else is an SQLite file name or ":memory:". Creates the
    // tables when missing.
    static eng::Result<std::unique_ptr<Database>> Open(const std::string& address, int poolSize);
    static bool IsPostgresAddress(const std::string& address);

    virtual ~Database() = default;

    virtual eng::Result<std::optional<SettingsRecord>> FindSettings(const std::string& packageName) = 0;
    // Every row, by package name.
    virtual eng::Result<std::vector<SettingsRecord>> AllSettings() = 0;
    // Inserts or replaces the row of record.packageName, keeping the row number of an existing row (a new
    // row gets the highest number plus one); record.sno is set to the stored row number.
    virtual eng::Result<void> UpsertSettings(SettingsRecord& record) = 0;
    // Whether there was a row to delete.
    virtual eng::Result<bool> DeleteSettings(const std::string& packageName) = 0;

    // Ordered by row number.
    virtual eng::Result<std::vector<GameRow>> Games() = 0;
    // Replaces the whole table. Rows with sno 0 get the next free row number. Package ids and row numbers
    // must be unique (checked by the caller; a clash fails the whole replacement).
    virtual eng::Result<void> ReplaceGames(const std::vector<GameRow>& rows) = 0;
    // Adds or updates one row by package id (used by the demo seed); row numbers of other rows stay.
    virtual eng::Result<void> UpsertGame(const GameRow& row) = 0;

    virtual eng::Result<std::optional<std::string>> FindImage(const std::string& folder,
                                                              const std::string& packageId) = 0;
    virtual eng::Result<void> PutImage(const std::string& folder, const std::string& packageId,
                                       const std::string& bytes) = 0;
    // Whether there was a picture to delete.
    virtual eng::Result<bool> DeleteImage(const std::string& folder, const std::string& packageId) = 0;
    // Every stored picture, by folder and package id.
    virtual eng::Result<std::vector<ImageInfo>> Images() = 0;

    // The package's own values when it has any, otherwise those stored under DefaultConfigPackage; keys in
    // the order they were stored.
    virtual eng::Result<RemoteConfigValues> RemoteConfig(const std::string& packageId) = 0;
    virtual eng::Result<void> ReplaceRemoteConfig(const std::string& packageId,
                                                  const RemoteConfigValues& values) = 0;
    // Each package's own values (the default's under DefaultConfigPackage), by package id.
    virtual eng::Result<std::vector<std::pair<std::string, RemoteConfigValues>>> AllRemoteConfig() = 0;

    // `now` is seconds since the epoch.
    virtual eng::Result<void> AddPlayer(const std::string& playerId, const std::string& accessToken,
                                        long long now) = 0;
    // The player signed in with this token, if any; the first such call marks the player as having fetched.
    virtual eng::Result<std::optional<std::string>> PlayerForToken(const std::string& accessToken,
                                                                   long long now) = 0;
    // Deletes the players that never fetched and signed in before `cutoff` (seconds since the epoch).
    // Returns how many.
    virtual eng::Result<long long> PurgeUnfetchedPlayers(long long cutoff) = 0;

    // A number raised by every write that changes a settings row, the games table or a picture, in the same
    // transaction: a process that cached those answers knows they are stale when it changes (another
    // process of a fleet may have written). Also the store's health check: it fails while the database
    // cannot be reached.
    virtual eng::Result<long long> AnswerVersion() = 0;

    // Console accounts, by name.
    virtual eng::Result<std::vector<Account>> Accounts() = 0;
    virtual eng::Result<std::optional<Account>> FindAccount(const std::string& name) = 0;
    // False when the name is taken, or when `onlyIfNone` and any account exists (checked and written in
    // one step, so two first admins cannot both be made).
    virtual eng::Result<bool> AddAccount(const Account& account, bool onlyIfNone) = 0;
    // Whether there was such an account; its sessions end with it.
    virtual eng::Result<bool> DeleteAccount(const std::string& name) = 0;

    // Sessions are found by the hash of their cookie value, never by the value itself.
    virtual eng::Result<void> AddSession(const std::string& tokenHash, const std::string& account,
                                         const std::string& csrfToken, long long expiresAt) = 0;
    // The session if it exists, has not expired at `now` and its account still exists.
    virtual eng::Result<std::optional<Session>> FindSession(const std::string& tokenHash, long long now) = 0;
    virtual eng::Result<void> DeleteSession(const std::string& tokenHash) = 0;
    // Removes sessions expired before `now`; returns how many.
    virtual eng::Result<long long> PurgeExpiredSessions(long long now) = 0;

    // entry.id is ignored; the store numbers entries in the order they are added.
    virtual eng::Result<void> AddHistory(const HistoryEntry& entry) = 0;
    // Newest first: at most `limit` entries with an id below `beforeId` (0: from the newest).
    virtual eng::Result<std::vector<HistoryEntry>> History(long long beforeId, int limit) = 0;
};

} // namespace jjserver
