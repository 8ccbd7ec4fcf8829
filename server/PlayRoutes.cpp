// SPDX-License-Identifier: MIT
#include "server/PlayRoutes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/RouteHelpers.h"

namespace jjserver {

namespace {

// Serves the browser build's files from one folder and decides which other origins may read the
// server's answers. The play routes lead to SendFile, which checks the name, reads the file into
// memory and picks its type by extension. CorsPolicy stands apart from them: it compares a
// request's Origin with its list and writes headers only on a match.
const char* ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm"; // browsers compile it while it downloads only with this
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".png") return "image/png";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

// A plain file name, no folders, nothing hidden: the one way the page's files are named.
bool PlainName(std::string_view name) {
    // Refusing a leading dot also refuses "..", and the loop below refuses slashes, so the joined
    // path stays directly in `dir`.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    return true;
}

void SendFile(const std::string& dir, std::string_view name, HttpResponse& res) {
    if (!PlainName(name)) return SendError(res, 404, "no such file");
    const std::filesystem::path file = std::filesystem::path(dir) / std::string(name);
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so it ends as a
    // 404 too.
    if (!std::filesystem::is_regular_file(file, ec)) return SendError(res, 404, "no such file");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    // A file that could not be opened leaves `in` failed without reaching its end, which gives the
    // 500.
    if (!in && !in.eof()) return SendError(res, 500, "the file could not be read");
    res.status = 200;
    res.SetContent(std::move(body).str(), ContentType(file));
    // Checked again on every load, so a new build reaches players at once; offline, the page's service
    // worker answers from its copy.
    res.SetHeader("Cache-Control", "no-cache");
}

} // namespace

void AddPlayRoutes(Router& router, const std::string& dir) {
    // Browsers resolve relative names against the last slash: "app.js" on "/play" would be asked
    // for as "/app.js", on "/play/" as "/play/app.js".
    router.Add("GET", "/play", [](const HttpRequest&, HttpResponse& res) {
        res.status = 301;
        res.SetHeader("Location", "/play/");
    });
    // `dir` is captured by copy, as the handlers run after this call has returned.
    router.Add("GET", "/play/",
               [dir](const HttpRequest&, HttpResponse& res) { SendFile(dir, "index.html", res); });
    router.Add("GET", "/play/{}",
               [dir](const HttpRequest& req, HttpResponse& res) { SendFile(dir, req.captures.at(0), res); });
}

bool CorsPolicy::Allows(std::string_view origin) const {
    // The match is exact, so an entry with a trailing slash does not match the same origin sent
    // without one.
    for (const std::string& o : origins)
        if (o == origin) return true;
    return false;
}

// On false `res` is unchanged, so the caller can handle the request as any other.
bool CorsPolicy::AnswerPreflight(const HttpRequest& req, HttpResponse& res) const {
    if (req.method != "OPTIONS" || !req.Header("Access-Control-Request-Method")) return false;
    const auto origin = req.Header("Origin");
    if (!origin || !Allows(*origin)) return false;
    res.status = 204;
    AddHeaders(req, res);
    res.SetHeader("Access-Control-Allow-Methods", "GET, POST");
    res.SetHeader("Access-Control-Allow-Headers", "Content-Type, Authorization");
    res.SetHeader("Access-Control-Max-Age", "600");
    return true;
}

void CorsPolicy::AddHeaders(const HttpRequest& req, HttpResponse& res) const {
    const auto origin = req.Header("Origin");
    if (!origin || !Allows(*origin)) return;
    // The header can name one origin only, so the request's own is sent back rather than the list.
    res.SetHeader("Access-Control-Allow-Origin", std::string(*origin));
    res.SetHeader("Vary", "Origin"); // caches keep one answer per origin
}

} // namespace jjserver
