// SPDX-License-Identifier: MIT
#include "server/AdminRoutes.h"

#include "server/ImageRoutes.h"
#include "server/RecordJson.h"

namespace jjserver {
namespace {

// After a write that changed a kept answer: a settings row, the games table, a picture.
void AnswersChanged(ServerContext& context) {
    if (context.answers) context.answers->Invalidate();
}

void PutSettings(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    eng::Result<SettingsRecord> record = SettingsFromJson(*body);
    if (!record) return SendError(res, 400, record.error().message);
    auto stored = context.db.UpsertSettings(*record);
    AnswersChanged(context); // a failed write may still have reached the database
    if (!stored) return SendError(res, 500, "settings not stored: " + stored.error().message);
    SendJson(res, 200, SettingsToJson(*record));
}

void DeleteSettings(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    eng::Result<bool> deleted = context.db.DeleteSettings(req.captures[0]);
    AnswersChanged(context);
    if (!deleted) return SendError(res, 500, "settings not deleted: " + deleted.error().message);
    SendJson(res, 200, {{"deleted", *deleted}});
}

void PutMoreGames(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    eng::Result<std::vector<GameRow>> rows = GamesFromJson(*body);
    if (!rows) return SendError(res, 400, rows.error().message);
    auto replaced = context.db.ReplaceGames(*rows);
    AnswersChanged(context);
    if (!replaced) return SendError(res, 500, "games table not stored: " + replaced.error().message);
    auto games = context.db.Games();
    if (!games) return SendUnavailable(res);
    nlohmann::ordered_json stored = nlohmann::ordered_json::array();
    for (const auto& row : *games)
        stored.push_back(GameToJson(row));
    SendJson(res, 200, stored);
}

void PutRemoteConfig(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    if (!body->is_object()) return SendError(res, 400, "the body must be a JSON object");
    auto package = body->find("packageId");
    if (package == body->end() || !package->is_string() || package->get<std::string>().empty())
        return SendError(res, 400, "\"packageId\" is required (\"*\" for the default configuration)");
    auto settings = body->find("settings");
    if (settings == body->end() || !settings->is_object())
        return SendError(res, 400, "\"settings\" must be a JSON object of boolean values");
    RemoteConfigValues values;
    for (const auto& [key, value] : settings->items()) {
        if (key.empty()) return SendError(res, 400, "a configuration key must not be empty");
        if (!value.is_boolean())
            return SendError(res, 400, "configuration key \"" + key + "\" must be true or false");
        values.emplace_back(key, value.get<bool>());
    }
    if (auto stored = context.db.ReplaceRemoteConfig(package->get<std::string>(), values); !stored)
        return SendError(res, 500, "remote configuration not stored: " + stored.error().message);
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        stored[key] = value;
    SendJson(res, 200, {{"packageId", package->get<std::string>()}, {"settings", stored}});
}

bool CheckPictureNames(const std::string& folder, const std::string& packageId, HttpResponse& res) {
    if (!IsSafeFolderName(folder)) {
        SendError(res, 400, "unsupported picture folder name");
        return false;
    }
    if (packageId.empty() || !IsSafePackageId(packageId)) {
        SendError(res, 400, "unsupported package id in picture name");
        return false;
    }
    return true;
}

void PutImage(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    std::string folder = req.captures[0], packageId = req.captures[1];
    if (!CheckPictureNames(folder, packageId, res)) return;
    if (!LooksLikeJpeg(req.body)) return SendError(res, 400, "the body is not a JPEG picture");
    if (req.body.size() > MaxImageBytes) return SendError(res, 400, "the picture is too large");
    auto stored = context.db.PutImage(folder, packageId, req.body);
    AnswersChanged(context);
    if (!stored) return SendError(res, 500, "picture not stored: " + stored.error().message);
    SendJson(res, 200, {{"folder", folder}, {"packageId", packageId}, {"bytes", req.body.size()}});
}

void DeleteImage(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    std::string folder = req.captures[0], packageId = req.captures[1];
    if (!CheckPictureNames(folder, packageId, res)) return;
    eng::Result<bool> deleted = context.db.DeleteImage(folder, packageId);
    AnswersChanged(context);
    if (!deleted) return SendError(res, 500, "picture not deleted: " + deleted.error().message);
    SendJson(res, 200, {{"deleted", *deleted}});
}

} // namespace

bool IsAdminPath(std::string_view path) {
    return path == "/admin" || path.rfind("/admin/", 0) == 0;
}

bool AdminAllowed(const ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    if (context.adminToken.empty()) {
        SendError(res, 403,
                  "admin endpoints are disabled; start the server with --admin-token "
                  "or JJ_ADMIN_TOKEN to enable them");
        return false;
    }
    auto token = BearerToken(req);
    if (!token || !ConstantTimeEquals(*token, context.adminToken)) {
        SendError(res, 403, "admin token missing or wrong");
        return false;
    }
    return true;
}

void AddAdminRoutes(Router& router, ServerContext& context) {
    auto bind = [&context](void (*fn)(ServerContext&, const HttpRequest&, HttpResponse&)) {
        return [&context, fn](const HttpRequest& req, HttpResponse& res) { fn(context, req, res); };
    };
    router.Add("PUT", "/admin/settings", bind(PutSettings));
    router.Add("DELETE", "/admin/settings/{}", bind(DeleteSettings));
    router.Add("PUT", "/admin/moregames", bind(PutMoreGames));
    router.Add("PUT", "/admin/remote-config", bind(PutRemoteConfig));
    router.Add("PUT", "/admin/images/{}/{}.jpg", bind(PutImage));
    router.Add("DELETE", "/admin/images/{}/{}.jpg", bind(DeleteImage));
}

} // namespace jjserver
