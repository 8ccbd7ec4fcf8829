// SPDX-License-Identifier: MIT
#include "server/Schema.h"

#include <cstring>

namespace jjserver {
namespace {

// Describes the database once, as a list of tables, and renders it as SQL for SQLite or Postgres.
// CreateTablesSql leaves existing tables as they are, so AddedColumns names the columns an
// existing table may lack, and FindColumn with ColumnDefinition gives the text to add them.
// FinishSchemaSql has to run last, because its index uses players.fetchedAt and its insert needs
// answer_version.
const char* TypeName(ColumnType type, SqlDialect dialect) {
    bool pg = dialect == SqlDialect::Postgres;
    switch (type) {
    case ColumnType::Integer:
        return "INTEGER";
    // An INTEGER has 32 bits in Postgres, too few for epoch seconds after January 2038, while
    // SQLite's holds up to 64 bits.
    case ColumnType::BigInteger:
        return pg ? "BIGINT" : "INTEGER";
    case ColumnType::Text:
        return "TEXT";
    case ColumnType::Bytes:
        return pg ? "BYTEA" : "BLOB";
    case ColumnType::Serial:
        // SQLite numbers an INTEGER PRIMARY KEY itself.
        return pg ? "BIGSERIAL" : "INTEGER";
    }
    return "TEXT";
}

// Both statements can run at every start. The index holds only rows whose fetchedAt is still null,
// and the insert leaves an existing version row alone, so the counter is not set back to 0.
constexpr const char* Finish =
    "CREATE INDEX IF NOT EXISTS players_unfetched ON players (createdAt) WHERE fetchedAt IS NULL;\n"
    "INSERT INTO answer_version (id, version) VALUES (1, 0) ON CONFLICT DO NOTHING;\n";

} // namespace

const std::vector<Table>& SchemaTables() {
    using T = ColumnType;
    // Built on first use and kept until the program ends, so references and pointers into it stay
    // valid. Order matters: sessions refers to accounts, and Postgres requires the referenced
    // table to exist first. Each sno is a plain INTEGER, which Postgres does not number by itself,
    // so inserts there must supply it.
    static const std::vector<Table> tables = {
        {"basicsettings",
         {{"sno", T::Integer, "PRIMARY KEY"},
          {"packageName", T::Text, "NOT NULL UNIQUE"},
          {"adsVisibility", T::Integer, "NOT NULL DEFAULT 0"},
          {"bigAd", T::Text, "NOT NULL DEFAULT ''"},
          {"smallAd", T::Text, "NOT NULL DEFAULT ''"},
          {"featureAd", T::Text, "NOT NULL DEFAULT ''"},
          {"exitAd", T::Text, "NOT NULL DEFAULT ''"},
          {"moregamesAd", T::Text, "NOT NULL DEFAULT ''"},
          {"disableAdsVersions", T::Text, "NOT NULL DEFAULT ''"},
          {"delayInAds", T::Integer, "NOT NULL DEFAULT 0"},
          {"adsNetworkPriority", T::Integer, "NOT NULL DEFAULT 0"}}},
        {"gamesdata",
         {{"sno", T::Integer, "PRIMARY KEY"},
          {"packageName", T::Text, "NOT NULL UNIQUE"},
          {"appStoreId", T::Text, "NOT NULL DEFAULT ''"}}},
        {"images",
         {{"folder", T::Text, "NOT NULL"},
          {"packageId", T::Text, "NOT NULL"},
          {"data", T::Bytes, "NOT NULL"}},
         "PRIMARY KEY (folder, packageId)"},
        {"remote_config",
         {{"packageId", T::Text, "NOT NULL"},
          {"key", T::Text, "NOT NULL"},
          {"value", T::Integer, "NOT NULL"},
          {"position", T::Integer, "NOT NULL DEFAULT 0"}},
         "PRIMARY KEY (packageId, key)"},
        {"players",
         {{"playerId", T::Text, "PRIMARY KEY"},
          {"accessToken", T::Text, "NOT NULL UNIQUE"},
          {"createdAt", T::BigInteger, "NOT NULL"},
          {"fetchedAt", T::BigInteger, ""}}},
        // One row: raised by every write that changes a cached answer, so that every process of a fleet
        // sees when its cached answers went stale.
        {"answer_version", {{"id", T::Integer, "PRIMARY KEY"}, {"version", T::BigInteger, "NOT NULL"}}},
        // The console's accounts (passwords as Argon2id hashes), their sessions (by the SHA-256 of the
        // cookie) and the history of every admin change.
        {"accounts",
         {{"name", T::Text, "PRIMARY KEY"},
          {"role", T::Text, "NOT NULL"},
          {"passwordHash", T::Text, "NOT NULL"},
          {"createdAt", T::BigInteger, "NOT NULL"}}},
        {"sessions",
         {{"tokenHash", T::Text, "PRIMARY KEY"},
          {"account", T::Text, "NOT NULL REFERENCES accounts (name) ON DELETE CASCADE"},
          {"csrfToken", T::Text, "NOT NULL"},
          {"expiresAt", T::BigInteger, "NOT NULL"}}},
        {"history",
         {{"id", T::Serial, "PRIMARY KEY"},
          {"at", T::BigInteger, "NOT NULL"},
          {"account", T::Text, "NOT NULL"},
          {"action", T::Text, "NOT NULL"},
          {"target", T::Text, "NOT NULL"},
          {"beforeValue", T::Text, "NOT NULL"},
          {"afterValue", T::Text, "NOT NULL"}}},
    };
    return tables;
}

std::string ColumnDefinition(const Column& column, SqlDialect dialect) {
    // Names are written without quotes, so Postgres folds them to lower case and reports
    // packageName as packagename. As an example, players.fetchedAt becomes "fetchedAt BIGINT"
    // there and "fetchedAt INTEGER" in SQLite, with no trailing space because its constraint text
    // is empty.
    std::string out = std::string(column.name) + " " + TypeName(column.type, dialect);
    if (*column.constraints) out += std::string(" ") + column.constraints;
    return out;
}

std::string CreateTablesSql(SqlDialect dialect) {
    std::string sql;
    for (const Table& table : SchemaTables()) {
        sql += std::string("CREATE TABLE IF NOT EXISTS ") + table.name + " (\n";
        // SQL refuses a comma before the closing parenthesis, so the last column gets one only if
        // a table constraint follows. In images all three columns end with a comma; in gamesdata
        // appStoreId does not. The constraint text may be empty but not null, since its first
        // character is read.
        for (size_t i = 0; i < table.columns.size(); ++i)
            sql += "    " + ColumnDefinition(table.columns[i], dialect) +
                   (i + 1 < table.columns.size() || *table.tableConstraints ? ",\n" : "\n");
        if (*table.tableConstraints) sql += std::string("    ") + table.tableConstraints + "\n";
        sql += ");\n";
    }
    return sql;
}

std::string FinishSchemaSql() {
    return Finish;
}

const std::vector<AddedColumn>& AddedColumns() {
    // A column listed here must also be in SchemaTables and must suit rows that already exist:
    // position brings a default of 0, and fetchedAt may be null.
    static const std::vector<AddedColumn> added = {{"remote_config", "position"}, {"players", "fetchedAt"}};
    return added;
}

const Column* FindColumn(const char* table, const char* column) {
    for (const Table& t : SchemaTables()) {
        // The names are C strings, so == would compare addresses. strcmp is case-sensitive, so a
        // name has to be spelt as in SchemaTables; an unknown table or column gives nullptr.
        if (std::strcmp(t.name, table) != 0) continue;
        for (const Column& c : t.columns)
            if (std::strcmp(c.name, column) == 0) return &c;
    }
    return nullptr;
}

} // namespace jjserver
