// SPDX-License-Identifier: MIT
#include "server/PublisherServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include "server/AccountRoutes.h"
#include "server/AdminRoutes.h"
#include "server/AnswerCache.h"
#include "server/CloudRoutes.h"
#include "server/ConsoleRoutes.h"
#include "server/Database.h"
#include "server/ImageRoutes.h"
#include "server/LiveStats.h"
#include "server/MoreGamesRoutes.h"
#include "server/PlayRoutes.h"
#include "server/RateLimiter.h"
#include "server/RouteHelpers.h"
#include "server/SettingsRoutes.h"
#include "server/WhatIf.h"

namespace jjserver {
namespace {

// Paths are attacker-chosen; keep a log line one line of printable text.
std::string Printable(const std::string& text) {
    // Cuts the text to its first 300 bytes and puts a question mark in place of each control byte,
    // so a path holding a line break cannot start a second log line.
    std::string out;
    // The cast matters where char is signed: without it a byte of 128 or more would be negative,
    // count as below 32 and turn UTF-8 text into question marks.
    for (char c : text.substr(0, 300))
        out.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
    return out;
}

} // namespace

// Looks at the text alone and resolves no names, so a host name other than localhost gives false
// even if it points at this machine.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

// Everything that lives from Start to Stop. Members are destroyed in reverse order, so the HTTP
// server goes before the router, the CORS policy and the context its callbacks refer to, and the
// database, declared first, goes last. Keep a new member below whatever it refers to.
struct PublisherServer::Impl {
    std::unique_ptr<Database> db;
    std::unique_ptr<AnswerCache> answers;
    std::unique_ptr<ServerContext> context;
    std::unique_ptr<RateLimiter> signInLimit;
    std::unique_ptr<RateLimiter> consoleByAddress;
    std::unique_ptr<RateLimiter> consoleByAccount;
    std::unique_ptr<LiveStats> stats;
    std::unique_ptr<WhatIfQueue> whatIf;
    std::unique_ptr<RateLimiter> newPlayerLimit;
    Router router;
    std::unique_ptr<CorsPolicy> cors;
    std::unique_ptr<HttpServer> http;

    // The purge of players that never fetched, run now and then on its own thread.
    std::thread purger;
    // Guards stopping; the purge thread waits on purgeWake with it.
    std::mutex purgeLock;
    std::condition_variable purgeWake;
    bool stopping = false;
};

PublisherServer::PublisherServer(ServerOptions serverOptions) : options(std::move(serverOptions)) {}

PublisherServer::~PublisherServer() {
    Stop();
}

std::string PublisherServer::BaseUrl() const {
    bool ipv6 = options.host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + options.host + "]" : options.host) + ":" + std::to_string(port);
}

bool PublisherServer::Running() const {
    return impl && impl->http->Running();
}

// Builds everything in a local Impl and hands it to the member only at the end. A step that fails
// returns its error and drops the half-built state, leaving impl null, so Start may be called
// again.
eng::Result<void> PublisherServer::Start() {
    if (impl) return eng::Error{"the server is already started"};
    if (options.port < 0 || options.port > 65535)
        return eng::Error{"port " + std::to_string(options.port) + " is outside 0-65535"};
    auto next = std::make_unique<Impl>();
    int threads = options.threads > 0 ? options.threads : DefaultServingThreads();
    // The same number sizes the connection pool and, further down, the blocking threads, so that
    // with PostgreSQL there is a connection for each thread that runs database requests. With 8
    // serving threads and dbPool 0 both are 8.
    int pool = options.dbPool > 0 ? options.dbPool : threads;
    JJ_TRY_SET(next->db, Database::Open(options.dbPath, pool));
    if (options.seedDemo)
        if (auto seeded = SeedDemo(*next->db, options.demoPackage); !seeded)
            return eng::Error{"demo data not written: " + seeded.error().message};
    if (options.purgeAfterSeconds > 0) {
        // Once before serving, so a restart never answers for players that are already past their age; a
        // purge that fails is tried again on the next round.
        (void)next->db->PurgeUnfetchedPlayers(static_cast<long long>(std::time(nullptr)) -
                                              options.purgeAfterSeconds);
    }
    next->signInLimit =
        std::make_unique<RateLimiter>(options.signInPerMinute, options.signInBurst, options.clock);
    // One bucket for everybody.
    next->newPlayerLimit = std::make_unique<RateLimiter>(options.newPlayersPerMinute,
                                                         options.newPlayersPerMinute, options.clock, 1);
    next->cors = std::make_unique<CorsPolicy>(options.corsOrigins);
    next->answers = std::make_unique<AnswerCache>(*next->db, options.clock);
    int consoleRate = options.consoleSignInPerMinute;
    // Two separate limiters at the same rate, one keyed by address and one by account, so attempts
    // on one account spread over many addresses still meet a limit.
    next->consoleByAddress = std::make_unique<RateLimiter>(consoleRate, consoleRate, options.clock);
    next->consoleByAccount = std::make_unique<RateLimiter>(consoleRate, consoleRate, options.clock);
    next->stats = std::make_unique<LiveStats>(options.wallClock);
    next->context = std::make_unique<ServerContext>(*next->db);
    // The context gets plain pointers into Impl and owns none of them; they stay valid because the
    // limiters, cache and stats are declared in the same Impl and released together with it.
    ServerContext& shared = *next->context;
    shared.imagesDir = options.imagesDir;
    shared.adminToken = options.adminToken;
    shared.signInLimit = next->signInLimit.get();
    shared.trustProxy = options.trustProxy;
    shared.answers = next->answers.get();
    shared.newPlayerLimit = next->newPlayerLimit.get();
    shared.secureCookies = options.behindTls;
    shared.sessionSeconds = options.sessionSeconds;
    shared.consoleSignInByAddress = next->consoleByAddress.get();
    shared.consoleSignInByAccount = next->consoleByAccount.get();
    shared.stats = next->stats.get();
    shared.wallClock = options.wallClock;

    AddSettingsRoutes(next->router, *next->context);
    AddMoreGamesRoutes(next->router, *next->context);
    AddImageRoutes(next->router, *next->context);
    AddCloudRoutes(next->router, *next->context);
    AddAdminRoutes(next->router, *next->context);
    AddAccountRoutes(next->router, *next->context);
    AddLiveRoute(next->router, *next->context,
                 Database::IsPostgresAddress(options.dbPath) ? "PostgreSQL" : "SQLite");
    AddConsoleRoutes(next->router, *next->context, options.consoleDir);
    if (!options.playDir.empty()) AddPlayRoutes(next->router, options.playDir);
    next->whatIf = std::make_unique<WhatIfQueue>(
        WhatIfQueue::Options{options.simulator, options.whatIfScenario, "", options.whatIfSessions, 4});
    AddWhatIfRoutes(next->router, *next->context, *next->whatIf);
    Database& db = *next->db;
    // Asks the database on each call instead of just answering, so a server that has lost its
    // database reports itself unavailable.
    next->router.Add("GET", "/health", [&db](const HttpRequest&, HttpResponse& res) {
        if (!db.AnswerVersion()) return SendUnavailable(res);
        SendJson(res, 200, {{"ok", true}});
    });

    HttpServer::Config config;
    config.host = options.host;
    config.port = options.port;
    config.threads = threads;
    config.limits = options.limits;
    // Behind a proxy every connection comes from it; the proxy caps them per client instead.
    if (options.trustProxy) config.limits.maxConnectionsPerClient = 0;
    config.blockingThreads = pool;
    ServerContext& context = *next->context;
    const Router& router = next->router;
    // Admin requests are checked before their body is read, whatever the method or path below /admin/.
    config.headCheck = [&context](const HttpRequest& req, HttpResponse& res) {
        // True lets the request go on to its body; false ends it with the response the check has
        // filled in. Refusals get the console's security headers here because the main handler,
        // which adds them otherwise, never sees such a request.
        if (!IsAdminPath(req.path) || AdminHeadAllowed(context, req, res)) return true;
        AddConsoleSecurityHeaders(res);
        return false;
    };
    const CorsPolicy& cors = *next->cors;
    // True means the response is complete; false passes the request on to the main handler below.
    // CORS headers are therefore added only after the router has answered, and admin paths get
    // neither a preflight answer nor those headers.
    config.quickHandler = [&router, &cors](HttpRequest& req, HttpResponse& res) {
        const bool admin = IsAdminPath(req.path);
        if (!admin && cors.AnswerPreflight(req, res)) return true;
        if (!router.DispatchQuick(req, res)) return false;
        if (!admin) cors.AddHeaders(req, res);
        return true;
    };
    config.handler = [&router, &context, &cors](HttpRequest& req, HttpResponse& res) {
        // Works out the kind of path once, since it decides the authorization, the wording of the
        // 404 and which headers are added at the end.
        bool admin = IsAdminPath(req.path);
        // The session behind an admin request is looked up here, on the database's threads.
        if (admin && !AdminAuthorize(context, req, res)) return AddConsoleSecurityHeaders(res);
        if (!router.Dispatch(req, res))
            SendError(res, 404, admin ? "no such admin endpoint" : "no such endpoint");
        if (admin)
            AddConsoleSecurityHeaders(res);
        else
            cors.AddHeaders(req, res); // the console stays on its own origin
    };
    LiveStats* stats = next->stats.get();
    config.logger = [stats, log = options.logRequests](const HttpRequest& req, const HttpResponse& res) {
        // Counted before the log switch is looked at, so the live counts stay complete with
        // request logging off.
        stats->CountRequest(req.path, res.status);
        if (log)
            std::fprintf(stderr, "%s %s %d\n", Printable(req.method).c_str(), Printable(req.path).c_str(),
                         res.status);
    };
    next->http = std::make_unique<HttpServer>(std::move(config));
    JJ_TRY(next->http->Start());
    // Read back from the server, because with port 0 in the options the number is chosen only when
    // binding.
    port = next->http->Port();

    // The thread starts only after the server is up: a failed start returns above and destroys the
    // Impl, and destroying a std::thread that is still joinable ends the process.
    if (options.purgeAfterSeconds > 0) {
        Impl* state = next.get();
        long long age = options.purgeAfterSeconds;
        // Often enough that nothing lives much past its age (so the table holds at most the new-player
        // budget times the age and a minute), rarely enough to cost nothing.
        auto interval = std::chrono::seconds(std::clamp(age / 10, 1LL, 60LL));
        state->purger = std::thread([state, age, interval] {
            std::unique_lock guard(state->purgeLock);
            // wait_for returns false when the interval passes, which starts a round, and true once
            // stopping is set. It tests the flag before it sleeps, so a stop requested during a
            // purge is seen at once.
            while (!state->purgeWake.wait_for(guard, interval, [state] { return state->stopping; })) {
                // The lock is dropped while the database works, so Stop can set its flag
                // meanwhile; it must be held again before the next wait.
                guard.unlock();
                long long now = static_cast<long long>(std::time(nullptr));
                (void)state->db->PurgeUnfetchedPlayers(now - age);
                (void)state->db->PurgeExpiredSessions(now);
                guard.lock();
            }
        });
    }
    // Only the pointer moves. The Impl keeps its address, so the references held by the callbacks
    // and the purge thread stay valid.
    impl = std::move(next);
    return {};
}

// The order matters: first the HTTP server, so no handler uses what is about to go, then the purge
// thread, which uses the database, and only then the Impl. A second call finds impl null and
// returns.
void PublisherServer::Stop() {
    if (!impl) return;
    impl->http->Stop();
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's test
        // and its sleep, which would delay the join by up to a whole interval.
        std::lock_guard guard(impl->purgeLock);
        impl->stopping = true;
    }
    impl->purgeWake.notify_all();
    if (impl->purger.joinable()) impl->purger.join();
    impl.reset();
}

} // namespace jjserver
