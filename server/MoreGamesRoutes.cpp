// SPDX-License-Identifier: MIT
#include "server/MoreGamesRoutes.h"

#include "server/RecordJson.h"
#include "server/SettingsRoutes.h"

namespace jjserver {

void AddMoreGamesRoutes(Router& router, ServerContext& context) {
    router.Add("POST", MoreGamesScriptPath, [&context](const HttpRequest& req, HttpResponse& res) {
        auto table = FormField(req, "tablename");
        if (!table) return SendError(res, 400, "missing form field \"tablename\"");
        if (*table != GamesTable)
            return SendError(res, 400, "unknown table \"" + *table + "\"; this script serves \"gamesdata\"");

        auto games = context.db.Games();
        if (games.empty()) {
            res.SetContent(NotFoundAnswer, "text/plain");
            return;
        }
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& game : games)
            rows.push_back(GameToJson(game));
        SendJson(res, 200, rows);
    });
}

} // namespace jjserver
