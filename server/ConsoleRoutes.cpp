// SPDX-License-Identifier: MIT
#include "server/ConsoleRoutes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "server/AnswerCache.h"
#include "server/LiveStats.h"

namespace jjserver {
namespace {

struct StaticFile {
    std::string bytes;
    std::string type;
};

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string TypeOf(const std::string& name) {
    auto ends = [&](std::string_view suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(".html")) return "text/html; charset=utf-8";
    if (ends(".js")) return "text/javascript; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    return "image/svg+xml";
}

using FileTable = std::map<std::string, StaticFile>;

std::shared_ptr<const FileTable> LoadConsole(const std::string& dir) {
    auto files = std::make_shared<FileTable>();
    static const std::regex allowed("[a-z0-9-]+\\.(html|js|css|svg)");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !std::regex_match(name, allowed)) continue;
        if (auto bytes = ReadWhole(entry.path())) (*files)["/console/" + name] = {*bytes, TypeOf(name)};
    }
    if (files->count("/console/index.html")) (*files)["/console/"] = (*files)["/console/index.html"];
    if (auto chart = ReadWhole(ChartLibraryPath))
        (*files)["/console/lib/chart.js"] = {*chart, "text/javascript; charset=utf-8"};
    return files;
}

} // namespace

std::string DefaultConsoleDir() {
#ifdef JJ_CONSOLE_DIR
    return JJ_CONSOLE_DIR;
#else
    return "";
#endif
}

void AddConsoleSecurityHeaders(HttpResponse& res) {
    res.SetHeader("Content-Security-Policy",
                  "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
                  "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("X-Frame-Options", "DENY");
    res.SetHeader("Referrer-Policy", "no-referrer");
    res.SetHeader("Cache-Control", "no-store");
}

void AddConsoleRoutes(Router& router, ServerContext&, const std::string& dir) {
    auto files = dir.empty() ? std::make_shared<const FileTable>() : LoadConsole(dir);
    auto serve = [files](const HttpRequest& req, HttpResponse& res) {
        auto it = files->find(req.path);
        if (it == files->end()) return SendError(res, 404, "no such console page");
        res.SetContent(it->second.bytes, it->second.type);
        AddConsoleSecurityHeaders(res);
    };
    // From memory: answered on the serving threads.
    auto quick = [serve](const HttpRequest& req, HttpResponse& res) {
        serve(req, res);
        return true;
    };
    router.Add("GET", "/console", [](const HttpRequest&, HttpResponse& res) {
        res.status = 301;
        res.SetHeader("Location", "/console/");
    });
    router.Add("GET", "/console/", serve, quick);
    router.Add("GET", "/console/{}", serve, quick);
    router.Add("GET", "/console/lib/{}", serve, quick);
}

void AddLiveRoute(Router& router, ServerContext& context, std::string storeName) {
    router.Add("GET", "/admin/live", [&context, storeName](const HttpRequest&, HttpResponse& res) {
        nlohmann::ordered_json out =
            context.stats ? context.stats->Snapshot(30) : nlohmann::ordered_json::object();
        auto start = std::chrono::steady_clock::now();
        auto ping = context.db.AnswerVersion();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        out["database"] = {{"store", storeName}, {"ok", static_cast<bool>(ping)}, {"ms", ms}};
        if (!ping) out["database"]["error"] = ping.error().message;
        if (context.answers) {
            AnswerCache::Stats cache = context.answers->Counts();
            out["cache"] = {{"hits", cache.hits}, {"misses", cache.misses}};
        } else {
            out["cache"] = nullptr;
        }
        SendJson(res, 200, out);
    });
}

} // namespace jjserver
