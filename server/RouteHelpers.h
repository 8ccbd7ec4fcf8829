// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/AnswerCache.h"
#include "server/Database.h"
#include "server/HttpTypes.h"
#include "server/RateLimiter.h"
#include "server/Router.h"

namespace jjserver {

// What every route needs; owned by PublisherServer and alive as long as its routes are served.
struct ServerContext {
    explicit ServerContext(Database& database) : db(database) {}
    Database& db;
    std::string imagesDir;                 // empty: pictures only from the database
    std::string adminToken;                // empty: admin endpoints disabled
    RateLimiter* signInLimit = nullptr;    // null: no limit
    bool trustProxy = false;               // client address from X-Real-IP
    AnswerCache* answers = nullptr;        // the settings and more-games answers; null: built every time
    RateLimiter* newPlayerLimit = nullptr; // sign-ins from every address together; null: no limit
    // The console's accounts and sessions.
    bool secureCookies = false; // behind TLS: cookies only over HTTPS
    long long sessionSeconds = 8 * 3600;
    RateLimiter* consoleSignInByAddress = nullptr;
    RateLimiter* consoleSignInByAccount = nullptr;
    class LiveStats* stats = nullptr;
    std::function<long long()> wallClock; // seconds since the epoch; null: the system clock

    long long Now() const;
};

// The address a request counts under: the peer, or X-Real-IP when the proxy in front is trusted.
std::string ClientAddress(const ServerContext& context, const HttpRequest& req);

void SendJson(HttpResponse& res, int status, const nlohmann::ordered_json& body);
// {"error": message}
void SendError(HttpResponse& res, int status, std::string_view message);

// 503 with Retry-After: the database could not be read or written (unreachable, or refused for now).
// What it said stays out of the answer.
void SendUnavailable(HttpResponse& res);

// What a JSON body may hold, checked before it is parsed: a parsed value costs many times its text, and
// a deeply nested one a stack frame and an allocation per level.
inline constexpr size_t MaxJsonBodyBytes = 1u << 20;
inline constexpr int MaxJsonDepth = 64;

// Whether `text` nests arrays and objects at most `maxDepth` deep (strings are skipped; the text need
// not be valid JSON).
bool JsonDepthWithin(std::string_view text, int maxDepth);

// Parses a body that must hold one JSON value within the limits above; answers 400 (413 when too large)
// and returns nullopt otherwise.
std::optional<nlohmann::json> ParseJsonBody(const HttpRequest& req, HttpResponse& res);

// The value of a posted form field, from the query string or a form-encoded or multipart body.
std::optional<std::string> FormField(const HttpRequest& req, const std::string& name);

// The value of cookie `name` in the request's Cookie headers, if it carries one.
std::optional<std::string> CookieValue(const HttpRequest& req, std::string_view name);

// The token of an "Authorization: Bearer TOKEN" header, if the request has one.
std::optional<std::string> BearerToken(const HttpRequest& req);

// Compares without an early exit, so the time taken does not tell how much of a secret matched.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// `bytes` random bytes from the kernel, as lower-case hex; refused when the kernel gives none.
eng::Result<std::string> RandomHex(size_t bytes);

// Folder names on the image host: 1-64 of [A-Za-z0-9_-].
bool IsSafeFolderName(std::string_view name);
// Package ids as they appear in picture names: up to 200 of [A-Za-z0-9._-], not starting with ".".
// The empty id is allowed (a record with no advert asks for ".jpg").
bool IsSafePackageId(std::string_view id);

// A JPEG starts with the SOI marker followed by another marker.
bool LooksLikeJpeg(std::string_view bytes);

} // namespace jjserver
