// SPDX-License-Identifier: MIT
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace jjserver {

// Chooses the storage backend from the address prefix alone, matched case-sensitively and only at
// the very start; poolSize matters just for PostgreSQL and is dropped for SQLite.
bool Database::IsPostgresAddress(const std::string& address) {
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

eng::Result<std::unique_ptr<Database>> Database::Open(const std::string& address, int poolSize) {
    if (IsPostgresAddress(address)) return PostgresDatabase::Open(address, poolSize);
    return SqliteDatabase::Open(address);
}

} // namespace jjserver
