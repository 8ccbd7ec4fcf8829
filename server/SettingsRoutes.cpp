// SPDX-License-Identifier: MIT
#include "server/SettingsRoutes.h"

#include "server/RecordJson.h"

namespace jjserver {

// Serves the settings script: a POST naming the table and a package is checked, then answered with
// the package's row as JSON or a plain-text not-found answer. SettingsAnswer builds that answer
// from the database, and the route's two handlers share it through the cache under KeyFor's key.
// The quick handler runs on what the cache already holds and returns false when the full handler
// has to take over. Both check the form through RequestedPackage, so they give the same 400 for
// the same request.
eng::Result<AnswerCache::Answer> SettingsAnswer(Database& db, const std::string& packageName) {
    JJ_TRY_SET(std::optional<SettingsRecord> record, db.FindSettings(packageName));
    // A package without a row is an ordinary answer, not an error, so it can be kept like a found
    // one.
    if (!record) return AnswerCache::Answer{"text/plain", NotFoundAnswer};
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    rows.push_back(SettingsToJson(*record));
    // Encoded into a scratch response, so the kept content type and body are the ones SendJson
    // produces.
    HttpResponse encoded;
    SendJson(encoded, 200, rows);
    return AnswerCache::Answer{std::move(encoded.contentType), std::move(encoded.body)};
}

namespace {

// The package the request asks for, or the 400 it gets.
std::optional<std::string> RequestedPackage(const HttpRequest& req, HttpResponse& res) {
    // The table is checked before the package: a request lacking both fields hears about
    // "tablename" only.
    auto table = FormField(req, "tablename");
    if (!table) {
        SendError(res, 400, "missing form field \"tablename\"");
        return std::nullopt;
    }
    if (*table != SettingsTable) {
        SendError(res, 400, "unknown table \"" + *table + "\"; this script serves \"basicsettings\"");
        return std::nullopt;
    }
    auto packageName = FormField(req, "packageName");
    // Falls through to return the empty optional, which tells the caller that the response is
    // already filled in.
    if (!packageName) SendError(res, 400, "missing form field \"packageName\"");
    return packageName;
}

std::string KeyFor(const std::string& packageName) {
    return "settings:" + packageName;
}

} // namespace

void AddSettingsRoutes(Router& router, ServerContext& context) {
    auto answer = [&context](const HttpRequest& req, HttpResponse& res) {
        auto packageName = RequestedPackage(req, res);
        if (!packageName) return;
        // Without a cache the answer is made afresh from the database for this request alone.
        if (!context.answers) {
            auto made = SettingsAnswer(context.db, *packageName);
            return made ? SendKept(std::make_shared<const AnswerCache::Answer>(std::move(*made)), res)
                        : SendUnavailable(res);
        }
        auto kept = context.answers->Get(KeyFor(*packageName),
                                         [&] { return SettingsAnswer(context.db, *packageName); });
        return kept ? SendKept(std::move(*kept), res) : SendUnavailable(res);
    };
    // From the kept answers without touching the database; anything else goes the long way.
    auto quick = [&context](const HttpRequest& req, HttpResponse& res) {
        if (!context.answers) return false;
        auto packageName = RequestedPackage(req, res);
        if (!packageName) return true; // the 400 needs no database either
        // Uses the same key as the full handler, so it finds what that one stored.
        auto kept = context.answers->Fresh(KeyFor(*packageName));
        if (!kept) return false;
        SendKept(std::move(kept), res);
        return true;
    };
    router.Add("POST", SettingsScriptPath, answer, quick);
}

} // namespace jjserver
