// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

inline constexpr const char* ScriptFolder = "/vexo/mobile/db/";
inline constexpr const char* SettingsScriptPath = "/vexo/mobile/db/getgamesettings.php";
inline constexpr const char* SettingsTable = "basicsettings";
// The answer for a package without a row, as the publisher's scripts give it (200, plain text).
inline constexpr const char* NotFoundAnswer = "Not Found";

// The settings script: POST "tablename"=basicsettings and "packageName"; answers a JSON array holding the
// package's one row, or NotFoundAnswer.
void AddSettingsRoutes(Router& router, ServerContext& context);

// The script's answer for the package: its row as JSON, or NotFoundAnswer.
eng::Result<AnswerCache::Answer> SettingsAnswer(Database& db, const std::string& packageName);

} // namespace jjserver
