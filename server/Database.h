// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Records.h"

namespace jjserver {

// The server's SQLite store: settings rows, the games table, pictures, remote configuration and signed-in
// players. One connection, serialised by an internal lock, so any request thread may call any method.
// Every statement binds its values as parameters. Failures of SQLite return false / empty and put the
// reason in `error`.
class Database {
  public:
    // `path` is a file name or ":memory:". Creates the tables when missing.
    static std::unique_ptr<Database> Open(const std::string& path, std::string& error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::optional<SettingsRecord> FindSettings(const std::string& packageName);
    // Inserts or replaces the row of record.packageName, keeping the row number of an existing row;
    // record.sno is set to the stored row number.
    bool UpsertSettings(SettingsRecord& record, std::string& error);
    bool DeleteSettings(const std::string& packageName, bool& deleted, std::string& error);

    // Ordered by row number.
    std::vector<GameRow> Games();
    // Replaces the whole table. Rows with sno 0 get the next free row number. Package ids and row numbers
    // must be unique (checked by the caller; a clash fails the whole replacement).
    bool ReplaceGames(const std::vector<GameRow>& rows, std::string& error);
    // Adds or updates one row by package id (used by the demo seed); row numbers of other rows stay.
    bool UpsertGame(const GameRow& row, std::string& error);

    std::optional<std::string> FindImage(const std::string& folder, const std::string& packageId);
    bool PutImage(const std::string& folder, const std::string& packageId, const std::string& bytes,
                  std::string& error);
    bool DeleteImage(const std::string& folder, const std::string& packageId, bool& deleted,
                     std::string& error);

    // The package's own values when it has any, otherwise those stored under DefaultConfigPackage.
    RemoteConfigValues RemoteConfig(const std::string& packageId);
    bool ReplaceRemoteConfig(const std::string& packageId, const RemoteConfigValues& values,
                             std::string& error);

    bool AddPlayer(const std::string& playerId, const std::string& accessToken, std::string& error);
    // The player signed in with this token, if any.
    std::optional<std::string> PlayerForToken(const std::string& accessToken);

  private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
