// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

// The rows, the games table, remote switches and pictures, read and changed under /admin/, for scripts
// (with "Authorization: Bearer ADMIN_TOKEN") and for the console (a signed-in session). Every change is
// written to the history with who made it. Access is checked by AdminAllowed before the routes run (and
// before a body is read); the token and cookies are never logged.
void AddAdminRoutes(Router& router, ServerContext& context);

inline constexpr const char* SessionCookie = "jj_session";
inline constexpr const char* CsrfHeader = "X-CSRF-Token";

// "/admin" and everything below it, whatever the method.
bool IsAdminPath(std::string_view path);

// "viewer" (reads), "editor" (also changes rows, games, pictures and switches), "admin" (also accounts).
bool IsValidRole(std::string_view role);

// Who may do what:
// - The admin token: every route but the accounts, where it only creates the first admin.
// - A session cookie: reads for every role (the accounts for admins only); a change needs the session's
//   CSRF token in X-CSRF-Token and the editor role (admin for accounts). Signing out needs only the token.
// - Signing in (POST /admin/session) needs neither; its handler checks the password and the limits.
// Checked in two steps. AdminHeadAllowed runs before the body is read and touches no database: a wrong
// token, or neither a token nor a session cookie, is 403 there. AdminAuthorize runs on the database's
// threads before the route: it finds the session, checks the CSRF token and the role, and notes on the
// request who it acts for (an account and its role, or "admin token" with the role "token").
bool AdminHeadAllowed(const ServerContext& context, const HttpRequest& req, HttpResponse& res);
bool AdminAuthorize(ServerContext& context, HttpRequest& req, HttpResponse& res);

// Writes a history entry for a change made by `req`'s caller.
void RecordChange(ServerContext& context, const HttpRequest& req, HttpResponse& res, std::string action,
                  std::string target, const nlohmann::ordered_json& before,
                  const nlohmann::ordered_json& after);

} // namespace jjserver
