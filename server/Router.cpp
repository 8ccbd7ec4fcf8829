// SPDX-License-Identifier: MIT
#include "server/Router.h"

#include <string_view>

namespace jjserver {
namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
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

bool Router::Match(const Route& route, const std::string& path, std::vector<std::string>& captures) {
    auto parts = SplitPath(path);
    if (parts.size() != route.segments.size()) return false;
    captures.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Segment& segment = route.segments[i];
        std::string_view part = parts[i];
        if (!segment.capture) {
            if (part != segment.text) return false;
            continue;
        }
        if (segment.text.empty()) {
            if (part.empty()) return false;
            captures.emplace_back(part);
            continue;
        }
        if (part.size() < segment.text.size() ||
            part.substr(part.size() - segment.text.size()) != segment.text)
            return false;
        captures.emplace_back(part.substr(0, part.size() - segment.text.size()));
    }
    return true;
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
    return route && route->quick && route->quick(req, res);
}

} // namespace jjserver
