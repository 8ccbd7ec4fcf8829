// SPDX-License-Identifier: MIT
#pragma once
#include "server/RouteHelpers.h"

namespace jjserver {

// The console's pages: the files of the console folder (read once at start, flat names of
// [a-z0-9-]+.(html|js|css|svg) only, so no request names anything else) under /console/, and Debian's
// Chart.js as /console/lib/chart.js. `dir` empty: no console (404).
void AddConsoleRoutes(Router& router, ServerContext& context, const std::string& dir);

// GET /admin/live: the last half hour's requests per minute by route, error answers and sign-ins, the
// database's round trip, and the answer cache's hit rate where a cache reports one.
void AddLiveRoute(Router& router, ServerContext& context, std::string storeName);

// What-if jobs (WhatIfQueue), editors' to start and cancel:
//   POST   /admin/whatif     {"row": a settings row as PUT /admin/settings takes it} -> 202 {"id"}: the
//                            simulator on the package's stored row and this one
//   GET    /admin/whatif     every job, newest first;  GET /admin/whatif/ID  one job with its result
//   DELETE /admin/whatif/ID  cancels it
void AddWhatIfRoutes(Router& router, ServerContext& context, class WhatIfQueue& queue);

// The scenario what-if jobs play, and the simulator: joltjar beside this program, when it is there.
std::string DefaultWhatIfScenario();
std::string DefaultSimulator();

// Headers every console page and admin answer carries: only the console's own scripts, styles and
// pictures; no framing; nothing cached.
void AddConsoleSecurityHeaders(HttpResponse& res);

// The console folder of this source tree, and where Debian's libjs-chart.js keeps the library.
std::string DefaultConsoleDir();
inline constexpr const char* ChartLibraryPath = "/usr/share/javascript/chart.js/chart.min.js";

} // namespace jjserver
