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
#include "server/RecordJson.h"
#include "server/WhatIf.h"

#include <unistd.h>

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

std::string DefaultWhatIfScenario() {
#ifdef JJ_WHATIF_SCENARIO
    return JJ_WHATIF_SCENARIO;
#else
    return "";
#endif
}

std::string DefaultSimulator() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    auto beside = self.parent_path() / "joltjar";
    return ::access(beside.c_str(), X_OK) == 0 ? beside.string() : "";
}

void AddWhatIfRoutes(Router& router, ServerContext& context, WhatIfQueue& queue) {
    router.Add("POST", "/admin/whatif", [&context, &queue](const HttpRequest& req, HttpResponse& res) {
        auto body = ParseJsonBody(req, res);
        if (!body) return;
        if (!body->is_object() || !body->contains("row"))
            return SendError(res, 400, "the body must be {\"row\": a settings row}");
        auto proposed = SettingsFromJson((*body)["row"]);
        if (!proposed) return SendError(res, 400, proposed.error().message);
        if (auto problem = CheckSettings(*proposed))
            return SendJson(
                res, 400,
                {{"error", "\"" + problem->field + "\" " + problem->message}, {"field", problem->field}});
        auto current = context.db.FindSettings(proposed->packageName);
        if (!current) return SendUnavailable(res);
        if (!*current) return SendError(res, 400, "the package has no stored row to compare with");
        auto id = queue.Submit(req.account, **current, *proposed, context.Now());
        if (!id) return SendError(res, queue.Enabled() ? 429 : 503, id.error().message);
        SendJson(res, 202, {{"id", *id}});
    });
    router.Add("GET", "/admin/whatif", [&queue](const HttpRequest&, HttpResponse& res) {
        SendJson(res, 200, {{"enabled", queue.Enabled()}, {"jobs", queue.List()}});
    });
    auto jobId = [](const std::string& text) -> long long {
        try {
            return std::stoll(text);
        } catch (...) {
            return 0;
        }
    };
    router.Add("GET", "/admin/whatif/{}", [&queue, jobId](const HttpRequest& req, HttpResponse& res) {
        auto job = queue.Describe(jobId(req.captures[0]));
        if (job.is_null()) return SendError(res, 404, "no such what-if job");
        SendJson(res, 200, job);
    });
    router.Add("DELETE", "/admin/whatif/{}", [&queue, jobId](const HttpRequest& req, HttpResponse& res) {
        SendJson(res, 200, {{"cancelled", queue.Cancel(jobId(req.captures[0]))}});
    });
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
