// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "server/HttpTypes.h"

namespace jjserver {

using RouteHandler = std::function<void(const HttpRequest&, HttpResponse&)>;
// Answers without blocking (from memory) when it can: true when `res` is the answer, false to leave the
// request to the route's handler.
using QuickHandler = std::function<bool(const HttpRequest&, HttpResponse&)>;

// Maps method and path to a handler. A pattern is a path whose segments are literal, "{}" (one non-empty
// segment, captured) or "{}SUFFIX" (a segment ending in SUFFIX, the part before it captured, possibly
// empty); the whole path must match, segment for segment. Routes are tried in the order they were added.
class Router {
public:
    // `handler` may block (on the database); `quick`, when given, is tried first on a serving thread.
    void Add(std::string method, const std::string& pattern, RouteHandler handler,
             QuickHandler quick = nullptr);

    // Runs the first matching route with req.captures filled in; false when none matches.
    bool Dispatch(HttpRequest& req, HttpResponse& res) const;
    // Runs the quick handler of the first matching route; false when there is none or it left the
    // request to Dispatch.
    bool DispatchQuick(HttpRequest& req, HttpResponse& res) const;

private:
    struct Segment {
        bool capture = false;
        std::string text; // the literal, or the capture's suffix
    };
    struct Route {
        std::string method;
        std::vector<Segment> segments;
        RouteHandler handler;
        QuickHandler quick;
    };
    const Route* Find(HttpRequest& req) const;
    static bool Match(const Route& route, const std::string& path, std::vector<std::string>& captures);
    std::vector<Route> routes;
};

} // namespace jjserver
