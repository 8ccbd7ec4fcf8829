// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "server/HttpTypes.h"

namespace jjserver {

// What one connection may cost. Every limit is enforced while reading, before anything is buffered past
// it, so a request over a limit never costs more than the limit.
struct HttpLimits {
    size_t maxBodyBytes = 16u * 1024u * 1024u; // more: 413, however the body is sent
    size_t maxHeaderBytes = 16u * 1024u;       // request line and headers together; more: 431
    size_t maxHeaderCount = 64;                // more: 431
    // From the end of the previous answer (or the connection's start) until the whole request head is in.
    // A client dripping header lines is cut off here, however steadily it drips.
    std::chrono::milliseconds headerTimeout{10000};
    std::chrono::milliseconds readTimeout{10000}; // longest wait for the next bytes of a body
    std::chrono::milliseconds bodyTimeout{60000}; // whole body, however steadily it arrives
    std::chrono::milliseconds writeTimeout{10000};
    size_t maxConnections = 10000; // beyond this new connections are closed at once
    // Open connections one client (an address, an IPv6 /64) may hold; more are closed at once, so that
    // one client cannot take every connection. 0: no cap (behind a proxy, which caps them itself).
    size_t maxConnectionsPerClient = 256;
    // From this many open connections on (0: three quarters of maxConnections) the server is busy: a
    // keep-alive connection waiting for its next request is closed after idleTimeoutWhenBusy instead of
    // headerTimeout, freeing room for clients that have something to ask.
    size_t busyConnections = 0;
    std::chrono::milliseconds idleTimeoutWhenBusy{1000};
};

// The serving threads when none are asked for: one per core, at most 16.
int DefaultServingThreads();

// An HTTP/1.1 server over Boost.Beast: a few threads each running an event loop, one coroutine per
// connection, so a slow or idle client holds only its own socket and a small buffer, never a thread.
// Request bodies are taken as sent: a Content-Encoding other than identity is refused with 415 and
// nothing is ever inflated. Range headers are ignored (answers are whole, 200).
class HttpServer {
public:
    // Answers a complete request. Called on one of the blocking pool's threads (or the serving threads
    // when there is no pool), several at once; it may wait on a database.
    using Handler = std::function<void(HttpRequest&, HttpResponse&)>;
    // Tried first, on the serving thread: answers without blocking when it can (true), or leaves the
    // request to the Handler (false).
    using QuickHandler = std::function<bool(HttpRequest&, HttpResponse&)>;
    // Called once the head is in, before any of the body is read; returning false answers `res` at once
    // without reading the body (e.g. a request that needs a token it does not carry).
    using HeadCheck = std::function<bool(const HttpRequest&, HttpResponse&)>;
    // Called after each answer (request log); never given the body.
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    struct Config {
        std::string host = "127.0.0.1";
        int port = 0;    // 0 picks a free port
        int threads = 0; // 0: DefaultServingThreads()
        HttpLimits limits;
        Handler handler;
        QuickHandler quickHandler;
        // Threads the Handler runs on, so that a slow database never stalls a serving thread; 0: the
        // Handler runs on the serving threads.
        int blockingThreads = 0;
        // Requests waiting for or on the pool at most; more get 503 with Retry-After at once.
        // 0: 256 per pool thread.
        size_t maxQueued = 0;
        HeadCheck headCheck;
        Logger logger;
    };

    explicit HttpServer(Config config);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving on background threads; refused with a reason when the address cannot be bound.
    eng::Result<void> Start();
    // Stops accepting, drops open connections and joins the threads. Safe to call twice.
    void Stop();
    bool Running() const;
    int Port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace jjserver
