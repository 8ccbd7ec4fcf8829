// SPDX-License-Identifier: MIT
#include "server/SettingsRoutes.h"

#include "server/RecordJson.h"

namespace jjserver {

// Registers one POST route that looks up a package's settings row. The form is checked before the
// store is asked, and a missing or wrong table name is reported ahead of a missing package name.
// The handler refers to context, which must therefore outlive the router.
void AddSettingsRoutes(Router& router, ServerContext& context) {
    router.Add("POST", SettingsScriptPath, [&context](const HttpRequest& req, HttpResponse& res) {
        auto table = FormField(req, "tablename");
        auto packageName = FormField(req, "packageName");
        if (!table) return SendError(res, 400, "missing form field \"tablename\"");
        if (*table != SettingsTable)
            return SendError(res, 400,
                             "unknown table \"" + *table + "\"; this script serves \"basicsettings\"");
        if (!packageName) return SendError(res, 400, "missing form field \"packageName\"");

        auto record = context.db.FindSettings(*packageName);
        // A miss leaves the status untouched and answers plain text instead of an empty array.
        if (!record) {
            res.SetContent(NotFoundAnswer, "text/plain");
            return;
        }
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        rows.push_back(SettingsToJson(*record));
        SendJson(res, 200, rows);
    });
}

} // namespace jjserver
