// SPDX-License-Identifier: MIT
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace jjserver {

bool Database::IsPostgresSpec(const std::string& spec) {
    return spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> Database::Open(const std::string& spec, int poolSize, std::string& error) {
    if (IsPostgresSpec(spec)) return PostgresDatabase::Open(spec, poolSize, error);
    return SqliteDatabase::Open(spec, error);
}

} // namespace jjserver
