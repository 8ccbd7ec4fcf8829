// SPDX-License-Identifier: MIT
#include "server/Router.h"

#include <string_view>

namespace jjserver {
namespace {

// Cuts each pattern into segments once, when its route is added, and then walks request paths
// against those segments. Dispatch and DispatchQuick share Find, a linear scan in which the first
// route with the right method and path wins and its captures are left in the request. Nothing here
// takes a lock, so routes have to be added before several threads start dispatching.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    // A pattern without a leading slash yields no segments and so matches no path. "/" yields one
    // empty segment, and "/a/" yields "a" and "", so a trailing slash makes a different route.
    if (path.empty() || path.front() != '/') return parts;
    size_t start = 1;
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

} // namespace

void Router::Add(std::string method, const std::string& pattern, RouteHandler handler, QuickHandler quick) {
    Route route{std::move(method), {}, std::move(handler), std::move(quick)};
    for (std::string_view part : SplitPath(pattern)) {
        if (part.substr(0, 2) == "{}")
            route.segments.push_back({true, std::string(part.substr(2))});
        else
            route.segments.push_back({false, std::string(part)});
    }
    routes.push_back(std::move(route));
}

// The pattern "/x/{}/{}.jpg" on the path "/x/icons/com.a.jpg" captures "icons" and "com.a".
bool Router::Match(const Route& route, const std::string& path, std::vector<std::string>& captures) {
    // Walks the path segment by segment (as SplitPath would cut it) without building a list: every
    // request is matched against several routes.
    captures.clear();
    if (path.empty() || path.front() != '/') return false;
    std::string_view rest(path);
    rest.remove_prefix(1);
    for (size_t i = 0;; ++i) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (i >= route.segments.size()) return false;
        const Segment& segment = route.segments[i];
        if (!segment.capture) {
            if (part != segment.text) return false;
        } else if (segment.text.empty()) {
            if (part.empty()) return false;
            captures.emplace_back(part);
        } else {
            // The length test comes first because the subtraction below it is unsigned and would
            // wrap for a part shorter than the suffix.
            if (part.size() < segment.text.size() ||
                part.substr(part.size() - segment.text.size()) != segment.text)
                return false;
            captures.emplace_back(part.substr(0, part.size() - segment.text.size()));
        }
        // At the last path segment the pattern must be used up as well; a longer pattern does not
        // match.
        if (slash == std::string_view::npos) return i + 1 == route.segments.size();
        rest.remove_prefix(slash + 1);
    }
}

const Router::Route* Router::Find(HttpRequest& req) const {
    for (const Route& route : routes)
        if (route.method == req.method && Match(route, req.path, req.captures)) return &route;
    return nullptr;
}

bool Router::Dispatch(HttpRequest& req, HttpResponse& res) const {
    const Route* route = Find(req);
    if (!route) return false;
    route->handler(req, res);
    return true;
}

bool Router::DispatchQuick(HttpRequest& req, HttpResponse& res) const {
    const Route* route = Find(req);
    // After a false result, Dispatch searches again from the first route and refills the captures.
    return route && route->quick && route->quick(req, res);
}

} // namespace jjserver
