// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

inline constexpr const char* MoreGamesScriptPath = "/vexo/mobile/db/getmoregames.php";
inline constexpr const char* GamesTable = "gamesdata";

// The more-games script: POST "tablename"=gamesdata; answers a JSON array of every row in row-number
// order, or "Not Found" while the table is empty.
void AddMoreGamesRoutes(Router& router, ServerContext& context);

// The script's answer: every row as JSON, or NotFoundAnswer.
eng::Result<AnswerCache::Answer> MoreGamesAnswer(Database& db);

} // namespace jjserver
