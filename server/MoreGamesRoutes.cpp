// SPDX-License-Identifier: MIT
#include "server/MoreGamesRoutes.h"

#include "server/RecordJson.h"
#include "server/SettingsRoutes.h"

namespace jjserver {

// Builds and serves the list of games as one JSON answer, kept in a cache when the server has one.
// MoreGamesAnswer reads the rows and encodes them through a scratch HttpResponse, so a kept answer
// has the content type and body SendJson gives. AddMoreGamesRoutes registers two handlers for the
// same path, and both run CheckTable before looking in the cache. The quick one uses what the
// cache already holds, while the full one may go to the database.
eng::Result<AnswerCache::Answer> MoreGamesAnswer(Database& db) {
    JJ_TRY_SET(std::vector<GameRow> games, db.Games());
    if (games.empty()) return AnswerCache::Answer{"text/plain", NotFoundAnswer};
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& game : games)
        rows.push_back(GameToJson(game));
    HttpResponse encoded;
    SendJson(encoded, 200, rows);
    return AnswerCache::Answer{std::move(encoded.contentType), std::move(encoded.body)};
}

namespace {

// The settings answers are kept under "settings:" and the package name, so no name reaches this key.
const std::string GamesKey = "gamesdata";

// On false the 400 answer is already in `res`, so callers must return without writing another.
bool CheckTable(const HttpRequest& req, HttpResponse& res) {
    auto table = FormField(req, "tablename");
    if (!table) {
        SendError(res, 400, "missing form field \"tablename\"");
        return false;
    }
    if (*table != GamesTable) {
        SendError(res, 400, "unknown table \"" + *table + "\"; this script serves \"gamesdata\"");
        return false;
    }
    return true;
}

} // namespace

void AddMoreGamesRoutes(Router& router, ServerContext& context) {
    auto answer = [&context](const HttpRequest& req, HttpResponse& res) {
        if (!CheckTable(req, res)) return;
        // Without a cache each request reads the table again; wrapping the result in a shared_ptr
        // lets it go out through the same SendKept.
        if (!context.answers) {
            auto made = MoreGamesAnswer(context.db);
            return made ? SendKept(std::make_shared<const AnswerCache::Answer>(std::move(*made)), res)
                        : SendUnavailable(res);
        }
        auto kept = context.answers->Get(GamesKey, [&] { return MoreGamesAnswer(context.db); });
        return kept ? SendKept(std::move(*kept), res) : SendUnavailable(res);
    };
    // Returns false with `res` untouched when it has nothing to send; a refused table name counts
    // as answered and gives true.
    auto quick = [&context](const HttpRequest& req, HttpResponse& res) {
        if (!context.answers) return false;
        if (!CheckTable(req, res)) return true;
        auto kept = context.answers->Fresh(GamesKey);
        if (!kept) return false;
        SendKept(std::move(kept), res);
        return true;
    };
    router.Add("POST", MoreGamesScriptPath, answer, quick);
}

} // namespace jjserver
