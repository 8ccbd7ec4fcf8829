// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "server/Database.h"

namespace jjserver {

// The store for fleets: PostgreSQL through libpq, a fixed pool of connections shared by the serving
// threads, statements prepared once per connection. Rows are numbered under a table lock so that
// processes writing at once never hand out the same number. A connection that broke is reset on its
// next use.
class PostgresDatabase final : public Database {
public:
    // `uri` is a libpq connection URI (postgresql://user@host:port/db?...). Opens `poolSize` connections,
    // then creates the tables when missing (under an advisory lock, so processes starting together do
    // not collide).
    static std::unique_ptr<Database> Open(const std::string& uri, int poolSize, std::string& error);
    ~PostgresDatabase() override;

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
    explicit PostgresDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
