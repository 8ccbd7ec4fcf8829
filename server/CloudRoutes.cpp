// SPDX-License-Identifier: MIT
#include "server/CloudRoutes.h"

#include <ctime>

namespace jjserver {

void AddCloudRoutes(Router& router, ServerContext& context) {
    router.Add("POST", CloudSignInPath, [&context](const HttpRequest& req, HttpResponse& res) {
        int retryAfter = 0;
        if (context.signInLimit && !context.signInLimit->Allow(ClientAddress(context, req), retryAfter)) {
            res.SetHeader("Retry-After", std::to_string(retryAfter));
            return SendError(res, 429,
                             "too many sign-ins from this address; retry in " + std::to_string(retryAfter) +
                                 " s");
        }
        if (context.newPlayerLimit && !context.newPlayerLimit->Allow("*", retryAfter)) {
            res.SetHeader("Retry-After", std::to_string(retryAfter));
            return SendError(res, 429,
                             "too many sign-ins right now; retry in " + std::to_string(retryAfter) + " s");
        }
        // The body is optional; when present it must be a JSON object (its members are not used).
        if (!req.body.empty()) {
            auto body = ParseJsonBody(req, res);
            if (!body) return;
            if (!body->is_object()) return SendError(res, 400, "the sign-in body must be a JSON object");
        }
        eng::Result<std::string> playerId = RandomHex(16), accessToken = RandomHex(32);
        if (!playerId || !accessToken)
            return SendError(res, 500,
                             "sign-in could not be made: " +
                                 (playerId ? accessToken : playerId).error().message);
        if (auto stored =
                context.db.AddPlayer(*playerId, *accessToken, static_cast<long long>(std::time(nullptr)));
            !stored)
            return SendUnavailable(res);
        SendJson(res, 200, {{"playerId", *playerId}, {"accessToken", *accessToken}});
    });

    router.Add("POST", CloudRemoteConfigPath, [&context](const HttpRequest& req, HttpResponse& res) {
        auto token = BearerToken(req);
        eng::Result<std::optional<std::string>> player = std::optional<std::string>();
        if (token) player = context.db.PlayerForToken(*token, static_cast<long long>(std::time(nullptr)));
        if (!player) return SendUnavailable(res);
        if (!*player) {
            res.SetHeader("WWW-Authenticate", "Bearer");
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
        eng::Result<RemoteConfigValues> values = context.db.RemoteConfig(packageId);
        if (!values) return SendUnavailable(res);
        nlohmann::ordered_json settings = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *values)
            settings[key] = value;
        SendJson(res, 200, {{"configs", {{"settings", settings}}}});
    });
}

} // namespace jjserver
