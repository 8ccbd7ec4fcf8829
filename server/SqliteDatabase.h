// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "server/Database.h"

namespace jjserver {

// The embedded store: one SQLite connection serialised by a lock, its statements prepared once and kept.
class SqliteDatabase final : public Database {
public:
    // `path` is a file name or ":memory:". Creates the tables when missing and adds the columns that
    // files made by earlier versions lack.
    static std::unique_ptr<Database> Open(const std::string& path, std::string& error);
    ~SqliteDatabase() override;

    std::optional<SettingsRecord> FindSettings(const std::string& packageName) override;
    bool UpsertSettings(SettingsRecord& record, std::string& error) override;
    bool DeleteSettings(const std::string& packageName, bool& deleted, std::string& error) override;
    std::vector<GameRow> Games() override;
    bool ReplaceGames(const std::vector<GameRow>& rows, std::string& error) override;
    bool UpsertGame(const GameRow& row, std::string& error) override;
    std::optional<std::string> FindImage(const std::string& folder, const std::string& packageId) override;
    bool PutImage(const std::string& folder, const std::string& packageId, const std::string& bytes,
                  std::string& error) override;
    bool DeleteImage(const std::string& folder, const std::string& packageId, bool& deleted,
                     std::string& error) override;
    RemoteConfigValues RemoteConfig(const std::string& packageId) override;
    bool ReplaceRemoteConfig(const std::string& packageId, const RemoteConfigValues& values,
                             std::string& error) override;
    bool AddPlayer(const std::string& playerId, const std::string& accessToken, long long now,
                   std::string& error) override;
    std::optional<std::string> PlayerForToken(const std::string& accessToken, long long now) override;
    long long PurgeUnfetchedPlayers(long long cutoff, std::string& error) override;

private:
    struct Impl;
    explicit SqliteDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
