// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "server/Database.h"

namespace jjserver {

// The embedded store: one SQLite connection for writes, serialised by a lock; a file in WAL mode is read
// through connections of their own (one per request reading at once, kept), so reads wait on no lock and
// on no write. A database in memory has the one connection. Statements are prepared once per connection.
class SqliteDatabase final : public Database {
public:
    struct Impl;
    // `path` is a file name or ":memory:". Creates the tables when missing and adds the columns that
    // files made by earlier versions lack.
    static eng::Result<std::unique_ptr<Database>> Open(const std::string& path);
    ~SqliteDatabase() override;

    eng::Result<std::optional<SettingsRecord>> FindSettings(const std::string& packageName) override;
    eng::Result<void> UpsertSettings(SettingsRecord& record) override;
    eng::Result<bool> DeleteSettings(const std::string& packageName) override;
    eng::Result<std::vector<GameRow>> Games() override;
    eng::Result<void> ReplaceGames(const std::vector<GameRow>& rows) override;
    eng::Result<void> UpsertGame(const GameRow& row) override;
    eng::Result<std::optional<std::string>> FindImage(const std::string& folder,
                                                      const std::string& packageId) override;
    eng::Result<void> PutImage(const std::string& folder, const std::string& packageId,
                               const std::string& bytes) override;
    eng::Result<bool> DeleteImage(const std::string& folder, const std::string& packageId) override;
    eng::Result<RemoteConfigValues> RemoteConfig(const std::string& packageId) override;
    eng::Result<void> ReplaceRemoteConfig(const std::string& packageId,
                                          const RemoteConfigValues& values) override;
    eng::Result<void> AddPlayer(const std::string& playerId, const std::string& accessToken,
                                long long now) override;
    eng::Result<std::optional<std::string>> PlayerForToken(const std::string& accessToken,
                                                           long long now) override;
    eng::Result<long long> PurgeUnfetchedPlayers(long long cutoff) override;
    eng::Result<long long> AnswerVersion() override;
    eng::Result<std::vector<SettingsRecord>> AllSettings() override;
    eng::Result<std::vector<ImageInfo>> Images() override;
    eng::Result<std::vector<std::pair<std::string, RemoteConfigValues>>> AllRemoteConfig() override;
    eng::Result<std::vector<Account>> Accounts() override;
    eng::Result<std::optional<Account>> FindAccount(const std::string& name) override;
    eng::Result<bool> AddAccount(const Account& account, bool onlyIfNone) override;
    eng::Result<bool> DeleteAccount(const std::string& name) override;
    eng::Result<void> AddSession(const std::string& tokenHash, const std::string& account,
                                 const std::string& csrfToken, long long expiresAt) override;
    eng::Result<std::optional<Session>> FindSession(const std::string& tokenHash, long long now) override;
    eng::Result<void> DeleteSession(const std::string& tokenHash) override;
    eng::Result<long long> PurgeExpiredSessions(long long now) override;
    eng::Result<void> AddHistory(const HistoryEntry& entry) override;
    eng::Result<std::vector<HistoryEntry>> History(long long beforeId, int limit) override;

private:
    explicit SqliteDatabase(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
