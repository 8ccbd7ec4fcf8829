// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "server/HttpTypes.h"
#include "server/Router.h"

namespace jjserver {

// The browser build at /play/ (index.html, the program, its data, the page's manifest, icons and service
// worker): the files directly in `dir`, by name; "/play" sends the browser to "/play/". Served from the same
// origin as the services, the page needs no cross-origin rules.
void AddPlayRoutes(Router& router, const std::string& dir);

// The other origins whose pages may call the services ("https://portal.example.com"), exactly as browsers
// send them in Origin. Requests from them get Access-Control-Allow-Origin; others get no CORS headers, so
// their browsers keep the answers from those pages.
class CorsPolicy {
public:
    explicit CorsPolicy(std::vector<std::string> allowedOrigins) : origins(std::move(allowedOrigins)) {}
    bool Allows(std::string_view origin) const;
    // A preflight (OPTIONS with Access-Control-Request-Method) from an allowed origin: answers it (204 with
    // the methods and headers the services take) and returns true.
    bool AnswerPreflight(const HttpRequest& req, HttpResponse& res) const;
    // Adds the allow headers to an answer for an allowed origin.
    void AddHeaders(const HttpRequest& req, HttpResponse& res) const;
    bool empty() const { return origins.empty(); }

private:
    std::vector<std::string> origins;
};

} // namespace jjserver
