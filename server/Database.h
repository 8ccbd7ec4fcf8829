// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Records.h"

namespace jjserver {

// The server's store: settings rows, the games table, pictures, remote configuration and signed-in
// players. Two implementations with the same tables: SQLite (one file, or in memory) and PostgreSQL (any
// number of server processes on one database). Every method may be called from any serving thread at
// once. Every statement binds its values as parameters. Nothing is cached in the process, so a write
// through one server is read back through every other at once. Failures of the database return false /
// empty and put the reason in `error`.
class Database {
public:
    // `address` is "postgresql://..." (or "postgres://...", a libpq connection URI) for PostgreSQL with a
    // pool of `poolSize` connections; anything else is an SQLite file name or ":memory:". Creates the
    // tables when missing.
    static std::unique_ptr<Database> Open(const std::string& address, int poolSize, std::string& error);
    static bool IsPostgresAddress(const std::string& address);

    virtual ~Database() = default;

    virtual std::optional<SettingsRecord> FindSettings(const std::string& packageName) = 0;
    // Inserts or replaces the row of record.packageName, keeping the row number of an existing row (a new
    // row gets the highest number plus one); record.sno is set to the stored row number.
    virtual bool UpsertSettings(SettingsRecord& record, std::string& error) = 0;
    virtual bool DeleteSettings(const std::string& packageName, bool& deleted, std::string& error) = 0;

    // Ordered by row number.
    virtual std::vector<GameRow> Games() = 0;
    // Replaces the whole table. Rows with sno 0 get the next free row number. Package ids and row numbers
    // must be unique (checked by the caller; a clash fails the whole replacement).
    virtual bool ReplaceGames(const std::vector<GameRow>& rows, std::string& error) = 0;
    // Adds or updates one row by package id (used by the demo seed); row numbers of other rows stay.
    virtual bool UpsertGame(const GameRow& row, std::string& error) = 0;

    virtual std::optional<std::string> FindImage(const std::string& folder, const std::string& packageId) = 0;
    virtual bool PutImage(const std::string& folder, const std::string& packageId, const std::string& bytes,
                          std::string& error) = 0;
    virtual bool DeleteImage(const std::string& folder, const std::string& packageId, bool& deleted,
                             std::string& error) = 0;

    // The package's own values when it has any, otherwise those stored under DefaultConfigPackage; keys in
    // the order they were stored.
    virtual RemoteConfigValues RemoteConfig(const std::string& packageId) = 0;
    virtual bool ReplaceRemoteConfig(const std::string& packageId, const RemoteConfigValues& values,
                                     std::string& error) = 0;

    // `now` is seconds since the epoch.
    virtual bool AddPlayer(const std::string& playerId, const std::string& accessToken, long long now,
                           std::string& error) = 0;
    // The player signed in with this token, if any; the first such call marks the player as having fetched.
    virtual std::optional<std::string> PlayerForToken(const std::string& accessToken, long long now) = 0;
    // Deletes the players that never fetched and signed in before `cutoff` (seconds since the epoch).
    // Returns how many, or -1 on failure.
    virtual long long PurgeUnfetchedPlayers(long long cutoff, std::string& error) = 0;
};

} // namespace jjserver
