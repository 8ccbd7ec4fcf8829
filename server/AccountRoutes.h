// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

// The console's sign-in and accounts, under /admin/ behind AdminAllowed:
//   POST   /admin/session        {"name","password"} -> session cookie, {"account","role","csrf","expiresAt"}
//   GET    /admin/session        who the caller is (and the session's CSRF token)
//   DELETE /admin/session        signs out
//   GET    /admin/accounts       every account (admin)
//   POST   /admin/accounts       {"name","password","role"} (admin; the admin token only while none exists)
//   DELETE /admin/accounts/NAME  (admin; not one's own)
void AddAccountRoutes(Router& router, ServerContext& context);

// Account names: 1-64 of [A-Za-z0-9._@-]. Passwords: 10 to 1024 bytes.
bool IsValidAccountName(std::string_view name);
inline constexpr size_t MinPasswordBytes = 10;
inline constexpr size_t MaxPasswordBytes = 1024;

} // namespace jjserver
