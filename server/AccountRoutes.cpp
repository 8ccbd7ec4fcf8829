// SPDX-License-Identifier: MIT
#include "server/AccountRoutes.h"

#include <algorithm>

#include "server/AdminRoutes.h"
#include "server/LiveStats.h"
#include "server/Passwords.h"

namespace jjserver {
namespace {

using Json = nlohmann::ordered_json;

// Signs console users in and out with a session cookie, and lists, creates and deletes their
// accounts. SignIn stores the hash of a random token in the database, hands the token itself to
// the browser in the cookie, and returns a separate CSRF token in the body. WhoAmI, AddAccount and
// DeleteAccount read req.account or req.role, which AdminAuthorize must have filled before they
// run. AddAccountRoutes ties the handlers to their paths and to one shared ServerContext, whose
// stats and sign-in limiters may be null.
void CountSignIn(ServerContext& context, LiveStats::SignIn outcome) {
    if (context.stats) context.stats->CountSignIn(outcome);
}

std::string SessionCookieHeader(const ServerContext& context, const std::string& value, long long maxAge) {
    // Path /admin: the cookie goes only to the routes that read it.
    return std::string(SessionCookie) + "=" + value + "; Path=/admin; Max-Age=" + std::to_string(maxAge) +
           "; HttpOnly; SameSite=Strict" + (context.secureCookies ? "; Secure" : "");
}

// A text member of a JSON object, or nullopt when it is missing or not a string.
std::optional<std::string> TextMember(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A null limiter lets the attempt through and leaves retryAfter as it was.
bool LimitAllows(RateLimiter* limit, const std::string& key, int& retryAfter) {
    return !limit || limit->Allow(key, retryAfter);
}

void SignIn(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    // A cross-site form can post only form encodings; asking for JSON keeps other sites from signing a
    // browser in to an account of their choosing.
    auto type = req.Header("Content-Type");
    if (!type || type->substr(0, 16) != "application/json")
        return SendError(res, 415, "sign in with a JSON body (Content-Type: application/json)");
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    if (!body->is_object()) return SendError(res, 400, "the body must be a JSON object");
    auto name = TextMember(*body, "name");
    auto password = TextMember(*body, "password");
    if (!name || !password) return SendError(res, 400, "\"name\" and \"password\" are required texts");
    // A name that could not exist or an oversized password gets the same 401 text as a wrong
    // password. This comes before the limiters are asked and before a long text could reach the
    // password hash.
    if (!IsValidAccountName(*name) || password->size() > MaxPasswordBytes) {
        CountSignIn(context, LiveStats::SignIn::Refused);
        return SendError(res, 401, "name or password wrong");
    }
    // The address is asked first; when it refuses, the || stops and the attempt is not put to the
    // account's limiter.
    int retryAfter = 0;
    if (!LimitAllows(context.consoleSignInByAddress, ClientAddress(context, req), retryAfter) ||
        !LimitAllows(context.consoleSignInByAccount, "account " + *name, retryAfter)) {
        CountSignIn(context, LiveStats::SignIn::Limited);
        res.SetHeader("Retry-After", std::to_string(retryAfter));
        return SendError(res, 429, "too many sign-in attempts; try again later");
    }
    auto found = context.db.FindAccount(*name);
    if (!found) return SendUnavailable(res);
    const std::optional<Account>& account = *found;
    // An unknown name also goes through a password check and ends in the same 401, so the answer
    // does not tell which names exist.
    bool matches = false;
    if (account)
        matches = VerifyPassword(account->passwordHash, *password);
    else
        VerifyAgainstNothing(*password);
    if (!matches) {
        CountSignIn(context, LiveStats::SignIn::Refused);
        return SendError(res, 401, "name or password wrong");
    }
    // Two values because they travel differently: the token sits in an HttpOnly cookie that page
    // scripts cannot read, while the page must read csrf to send it back in a header.
    auto token = RandomHex(32);
    auto csrf = RandomHex(32);
    if (!token || !csrf) return SendError(res, 500, "no session: the random source failed");
    // The stored expiry and the cookie's Max-Age come from the same sessionSeconds: at time 1000
    // with 3600 seconds, the row expires at 4000 and the cookie gets Max-Age=3600.
    long long expiresAt = context.Now() + context.sessionSeconds;
    // The row must be stored before the cookie is set, or the browser would hold a token that
    // FindSession cannot match.
    if (auto stored = context.db.AddSession(TokenHash(*token), account->name, *csrf, expiresAt); !stored)
        return SendError(res, 500, "no session: " + stored.error().message);
    CountSignIn(context, LiveStats::SignIn::Accepted);
    res.SetHeader("Set-Cookie", SessionCookieHeader(context, *token, context.sessionSeconds));
    SendJson(
        res, 200,
        {{"account", account->name}, {"role", account->role}, {"csrf", *csrf}, {"expiresAt", expiresAt}});
}

void WhoAmI(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    Json out = {{"account", req.account}, {"role", req.role}};
    // Callers with the admin token have no session to describe. For the others, returning the CSRF
    // token again lets a reloaded page go on making changes; if the lookup fails, the answer just
    // lacks these two members.
    if (req.role != "token")
        if (auto cookie = CookieValue(req, SessionCookie))
            if (auto session = context.db.FindSession(TokenHash(*cookie), context.Now());
                session && *session) {
                out["csrf"] = (*session)->csrfToken;
                out["expiresAt"] = (*session)->expiresAt;
            }
    SendJson(res, 200, out);
}

void SignOut(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    if (auto cookie = CookieValue(req, SessionCookie))
        if (auto ended = context.db.DeleteSession(TokenHash(*cookie)); !ended)
            return SendError(res, 500, "the session could not be ended: " + ended.error().message);
    // Max-Age=0 makes the browser drop the cookie. Name and Path must match those set at sign-in,
    // hence the shared helper.
    res.SetHeader("Set-Cookie", SessionCookieHeader(context, "", 0));
    SendJson(res, 200, {{"signedOut", true}});
}

// Leaves out passwordHash, so neither the account list nor the answer to a creation carries it.
Json AccountJson(const Account& account) {
    return {{"name", account.name}, {"role", account.role}, {"createdAt", account.createdAt}};
}

void ListAccounts(ServerContext& context, const HttpRequest&, HttpResponse& res) {
    auto accounts = context.db.Accounts();
    if (!accounts) return SendUnavailable(res);
    Json out = Json::array();
    for (const auto& account : *accounts)
        out.push_back(AccountJson(account));
    SendJson(res, 200, out);
}

void AddAccount(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    auto body = ParseJsonBody(req, res);
    if (!body) return;
    if (!body->is_object()) return SendError(res, 400, "the body must be a JSON object");
    auto name = TextMember(*body, "name");
    auto password = TextMember(*body, "password");
    // The role "token" marks the admin token, which may only create the first account. That
    // account is made an admin whatever role the body names.
    bool first = req.role == "token";
    auto role = first ? std::optional<std::string>("admin") : TextMember(*body, "role");
    if (!name || !IsValidAccountName(*name))
        return SendError(res, 400, "\"name\" must be 1-64 letters, digits or ._@-");
    if (!password || password->size() < MinPasswordBytes || password->size() > MaxPasswordBytes)
        return SendError(res, 400, "\"password\" must be 10 to 1024 characters");
    if (!role || !IsValidRole(*role))
        return SendError(res, 400, "\"role\" must be \"viewer\", \"editor\" or \"admin\"");
    auto hash = HashPassword(*password);
    if (!hash) return SendError(res, 500, hash.error().message);
    Account account{*name, *role, *hash, context.Now()};
    // The store is told whether this must be the first account. A false result means nothing was
    // added, and `first` then picks the reason given with the 409.
    auto added = context.db.AddAccount(account, first);
    if (!added) return SendError(res, 500, "account not stored: " + added.error().message);
    if (!*added)
        return SendError(res, 409,
                         first ? "accounts exist already; an admin account makes the others"
                               : "an account of that name exists");
    SendJson(res, 200, AccountJson(account));
    RecordChange(context, req, res, "account", account.name, Json(), {{"role", account.role}});
}

void DeleteAccount(ServerContext& context, const HttpRequest& req, HttpResponse& res) {
    const std::string& name = req.captures[0];
    // The admin who makes the request therefore still exists afterwards.
    if (name == req.account) return SendError(res, 400, "an account cannot delete itself");
    auto before = context.db.FindAccount(name);
    if (!before) return SendUnavailable(res);
    auto deleted = context.db.DeleteAccount(name);
    if (!deleted) return SendError(res, 500, "account not deleted: " + deleted.error().message);
    SendJson(res, 200, {{"deleted", *deleted}});
    // Both tests are needed: the row may appear between the lookup and the delete, and *before
    // would then be empty and must not be dereferenced.
    if (*deleted && *before)
        RecordChange(context, req, res, "account", name, {{"role", (*before)->role}}, Json());
}

} // namespace

bool IsValidAccountName(std::string_view name) {
    // Plain ASCII ranges keep the result independent of the locale: "ana@site-1" passes, "ana b"
    // fails on the space.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '@' || c == '-';
    });
}

void AddAccountRoutes(Router& router, ServerContext& context) {
    // Adapts a handler to the router's two-argument form. The context is held by reference, so it
    // must outlive the router.
    auto bind = [&context](void (*fn)(ServerContext&, const HttpRequest&, HttpResponse&)) {
        return [&context, fn](const HttpRequest& req, HttpResponse& res) { fn(context, req, res); };
    };
    router.Add("POST", "/admin/session", bind(SignIn));
    router.Add("GET", "/admin/session", bind(WhoAmI));
    router.Add("DELETE", "/admin/session", bind(SignOut));
    router.Add("GET", "/admin/accounts", bind(ListAccounts));
    router.Add("POST", "/admin/accounts", bind(AddAccount));
    router.Add("DELETE", "/admin/accounts/{}", bind(DeleteAccount));
}

} // namespace jjserver
