// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

// Row editing for tests and the dev run, all under /admin/ and all behind "Authorization: Bearer
// ADMIN_TOKEN". With no admin token configured every admin request is refused with 403, as is a missing
// or wrong token. The token is never logged.
void AddAdminRoutes(httplib::Server& server, ServerContext& context);

} // namespace jjserver
