// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace jjserver {

// The store's tables, written once: both stores create them from this list, each in its own SQL dialect.
enum class SqlDialect { Sqlite, Postgres };

enum class ColumnType {
    Integer,    // 32-bit
    BigInteger, // 64-bit (times in seconds since the epoch, counters)
    Text,
    Bytes,
    Serial, // 64-bit, numbered by the store on insert (with "PRIMARY KEY")
};

struct Column {
    const char* name;
    ColumnType type;
    const char* constraints; // e.g. "NOT NULL DEFAULT ''", the same in both dialects
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    const char* tableConstraints = ""; // e.g. "PRIMARY KEY (folder, packageId)"
};

const std::vector<Table>& SchemaTables();

// Every CREATE TABLE IF NOT EXISTS, in order.
std::string CreateTablesSql(SqlDialect dialect);
// The indexes and the rows every store starts with; run after the tables exist with all their columns
// (an older SQLite file gets its missing columns in between). The same in both dialects.
std::string FinishSchemaSql();

// A column as it appears in CREATE TABLE or ALTER TABLE ... ADD COLUMN.
std::string ColumnDefinition(const Column& column, SqlDialect dialect);

// Columns added after the first version, which a store made by it lacks.
struct AddedColumn {
    const char* table;
    const char* column;
};
const std::vector<AddedColumn>& AddedColumns();
// Null when the table has no such column.
const Column* FindColumn(const char* table, const char* column);

} // namespace jjserver
