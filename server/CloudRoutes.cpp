// SPDX-License-Identifier: MIT
#include "server/CloudRoutes.h"

namespace jjserver {

void AddCloudRoutes(httplib::Server& server, ServerContext& context) {
    server.Post(CloudSignInPath, [&context](const httplib::Request& req, httplib::Response& res) {
        // The body is optional; when present it must be a JSON object (its members are not used).
        if (!req.body.empty()) {
            auto body = ParseJsonBody(req, res);
            if (!body) return;
            if (!body->is_object()) return SendError(res, 400, "the sign-in body must be a JSON object");
        }
        std::string playerId = RandomHex(16);
        std::string accessToken = RandomHex(32);
        std::string error;
        if (!context.db.AddPlayer(playerId, accessToken, error))
            return SendError(res, 500, "sign-in could not be stored: " + error);
        SendJson(res, 200, {{"playerId", playerId}, {"accessToken", accessToken}});
    });

    server.Post(CloudRemoteConfigPath, [&context](const httplib::Request& req, httplib::Response& res) {
        auto token = BearerToken(req);
        if (!token || !context.db.PlayerForToken(*token)) {
            res.set_header("WWW-Authenticate", "Bearer");
            return SendError(res, 401,
                             token ? "unknown access token; sign in again" : "missing bearer access token");
        }
        auto body = ParseJsonBody(req, res);
        if (!body) return;
        if (!body->is_object()) return SendError(res, 400, "the remote-config body must be a JSON object");
        for (const char* member : {"userAttributes", "appAttributes"}) {
            auto it = body->find(member);
            if (it != body->end() && !it->is_object())
                return SendError(res, 400, std::string("\"") + member + "\" must be a JSON object");
        }
        std::string packageId;
        if (auto it = body->find("packageId"); it != body->end()) {
            if (!it->is_string()) return SendError(res, 400, "\"packageId\" must be a string");
            packageId = it->get<std::string>();
        }
        nlohmann::ordered_json settings = nlohmann::ordered_json::object();
        for (const auto& [key, value] : context.db.RemoteConfig(packageId))
            settings[key] = value;
        SendJson(res, 200, {{"configs", {{"settings", settings}}}});
    });
}

} // namespace jjserver
