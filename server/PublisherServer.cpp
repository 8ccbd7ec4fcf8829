// SPDX-License-Identifier: MIT
#include "server/PublisherServer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/AdminRoutes.h"
#include "server/CloudRoutes.h"
#include "server/Database.h"
#include "server/ImageRoutes.h"
#include "server/MoreGamesRoutes.h"
#include "server/RouteHelpers.h"
#include "server/SettingsRoutes.h"

namespace jjserver {
namespace {

constexpr size_t MaxRequestBody = 16u * 1024u * 1024u;

// Paths are attacker-chosen; keep a log line one line of printable text.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 300))
        out.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
    return out;
}

} // namespace

struct PublisherServer::Impl {
    std::unique_ptr<Database> db;
    std::unique_ptr<ServerContext> context;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> finished{false};
};

PublisherServer::PublisherServer(ServerOptions options) : options(std::move(options)) {}

PublisherServer::~PublisherServer() {
    Stop();
}

std::string PublisherServer::BaseUrl() const {
    bool ipv6 = options.host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + options.host + "]" : options.host) + ":" + std::to_string(port);
}

bool PublisherServer::Running() const {
    return impl && impl->http.is_running();
}

bool PublisherServer::Start(std::string& error) {
    if (impl) {
        error = "the server is already started";
        return false;
    }
    if (options.port < 0 || options.port > 65535) {
        error = "port " + std::to_string(options.port) + " is outside 0-65535";
        return false;
    }
    auto next = std::make_unique<Impl>();
    next->db = Database::Open(options.dbPath, error);
    if (!next->db) return false;
    if (options.seedDemo && !SeedDemo(*next->db, options.demoPackage, error)) {
        error = "demo data not written: " + error;
        return false;
    }
    next->context.reset(new ServerContext{*next->db, options.imagesDir, options.adminToken});

    auto& http = next->http;
    http.set_payload_max_length(MaxRequestBody);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    // Idle kept-alive connections hold a worker, and Stop waits for them; keep that short.
    http.set_keep_alive_timeout(2);
    // Errors that carry no body of ours get a JSON one, so every failure reads the same way.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            SendError(res, res.status,
                      res.status == 404 ? "no such endpoint"
                                        : "request refused (HTTP " + std::to_string(res.status) + ")");
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SendError(res, 500, "internal error");
    });
    if (options.logRequests) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %d\n", Printable(req.method).c_str(), Printable(req.path).c_str(),
                         res.status);
        });
    }
    AddSettingsRoutes(http, *next->context);
    AddMoreGamesRoutes(http, *next->context);
    AddImageRoutes(http, *next->context);
    AddCloudRoutes(http, *next->context);
    AddAdminRoutes(http, *next->context);
    http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        SendJson(res, 200, {{"ok", true}});
    });

    int bound = -1;
    if (options.port == 0)
        bound = http.bind_to_any_port(options.host);
    else if (http.bind_to_port(options.host, options.port))
        bound = options.port;
    if (bound <= 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port) +
                " (address in use, or not an address of this machine)";
        return false;
    }
    port = bound;
    Impl* state = next.get();
    next->thread = std::thread([state] {
        state->http.listen_after_bind();
        state->finished = true;
    });
    impl = std::move(next);
    return true;
}

void PublisherServer::Stop() {
    if (!impl) return;
    // httplib ignores stop() until its accept loop has begun; wait for that (it starts at once).
    while (!impl->http.is_running() && !impl->finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl->http.stop();
    if (impl->thread.joinable()) impl->thread.join();
    impl.reset();
}

} // namespace jjserver
