// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/DemoSeed.h"
#include "server/HttpServer.h"

namespace jjserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;                 // 0 picks a free port
    std::string dbPath = ":memory:"; // SQLite file or ":memory:", or a postgresql:// connection URI
    // Database connections held open (PostgreSQL) and threads that run the requests which need the
    // database; 0: as many as serving threads.
    int dbPool = 0;
    std::string imagesDir; // empty: pictures only from the database
    std::string playDir;   // the browser build served at /play/ (scripts/web.sh's build-web); empty: none
    // Other origins whose pages may call the services (CORS), as browsers send them: "https://host[:port]".
    std::vector<std::string> corsOrigins;
    std::string adminToken; // empty: admin endpoints answer 403
    bool seedDemo = false;
    std::string demoPackage = DefaultDemoPackage;
    bool logRequests = true; // one "METHOD PATH STATUS" line per request on stderr; never headers or bodies
    int threads = 0;         // serving threads; 0: one per core (at most 16)
    HttpLimits limits;
    // Anonymous sign-ins per client address: a burst of signInBurst, refilled at signInPerMinute
    // (0: no limit). Beyond it: 429 with Retry-After.
    int signInPerMinute = 30;
    int signInBurst = 30;
    // New players per minute from every address together (a burst of as many), so that sign-ins from
    // many networks cannot grow the players table faster than the purge empties it (0: no limit).
    int newPlayersPerMinute = 600;
    // Players that never fetched the remote configuration are deleted once older than this (0: kept).
    long long purgeAfterSeconds = 24 * 3600;
    // Take the client address from X-Real-IP (for the sign-in limit). Only behind a proxy of your own
    // that sets it; otherwise any client could claim any address.
    bool trustProxy = false;
    // The clock of the sign-in limit and of the answer cache's version checks; tests drive it. Null: the
    // steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;

    // The console: its pages' folder (empty: no console), whether a TLS proxy is in front (session
    // cookies are then sent over HTTPS only), how long a session lasts, and the console sign-in attempts
    // allowed per client address and per account name and minute (0: no limit).
    std::string consoleDir;
    bool behindTls = false;
    long long sessionSeconds = 8 * 3600;
    int consoleSignInPerMinute = 10;
    // Seconds since the epoch for sessions, history and the live counts; tests drive it. Null: the
    // system clock.
    std::function<long long()> wallClock;
    // What-if jobs: the joltjar program that simulates (empty: none), the scenario they play and the
    // sessions per side.
    std::string simulator;
    std::string whatIfScenario;
    int whatIfSessions = 200;
};

// The publisher's web service, image host and cloud stand-in in one HTTP server. Start opens the database,
// seeds it when asked, binds, and serves on background threads until Stop (or destruction).
class PublisherServer {
public:
    explicit PublisherServer(ServerOptions serverOptions);
    ~PublisherServer();
    PublisherServer(const PublisherServer&) = delete;
    PublisherServer& operator=(const PublisherServer&) = delete;

    // Refused with a reason when the database cannot be opened or seeded or the address cannot be bound.
    eng::Result<void> Start();
    // Stops accepting, drops open connections and joins the serving threads. Safe to call twice.
    void Stop();

    bool Running() const;
    const std::string& Host() const { return options.host; }
    // The bound port (the chosen one when the options asked for 0); 0 before Start.
    int Port() const { return port; }
    // "http://HOST:PORT", with an IPv6 host in brackets.
    std::string BaseUrl() const;

private:
    struct Impl;
    ServerOptions options;
    int port = 0;
    std::unique_ptr<Impl> impl;
};

// True for an address that only this machine can reach (127.0.0.0/8, ::1, "localhost").
bool IsLoopbackHost(const std::string& host);

} // namespace jjserver
