// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

// Row editing for tests and the dev run, all under /admin/ and all behind "Authorization: Bearer
// ADMIN_TOKEN". The token is checked by AdminAllowed before the routes run (and before a body is read);
// it is never logged.
void AddAdminRoutes(Router& router, ServerContext& context);

// "/admin" and everything below it, whatever the method.
bool IsAdminPath(std::string_view path);

// True when the request carries the configured admin token; otherwise fills `res` with 403 (also when no
// admin token is configured at all).
bool AdminAllowed(const ServerContext& context, const HttpRequest& req, HttpResponse& res);

} // namespace jjserver
