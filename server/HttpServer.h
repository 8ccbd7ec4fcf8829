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
};

// An HTTP/1.1 server over Boost.Beast: a few threads each running an event loop, one coroutine per
// connection, so a slow or idle client holds only its own socket and a small buffer, never a thread.
// Request bodies are taken as sent: a Content-Encoding other than identity is refused with 415 and
// nothing is ever inflated. Range headers are ignored (answers are whole, 200).
class HttpServer {
public:
    // Answers a complete request. Called on one of the server's threads, several at once.
    using Handler = std::function<void(HttpRequest&, HttpResponse&)>;
    // Called once the head is in, before any of the body is read; returning false answers `res` at once
    // without reading the body (e.g. a request that needs a token it does not carry).
    using HeadCheck = std::function<bool(const HttpRequest&, HttpResponse&)>;
    // Called after each answer (request log); never given the body.
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    struct Config {
        std::string host = "127.0.0.1";
        int port = 0;    // 0 picks a free port
        int threads = 0; // 0: one per core, at most 16
        HttpLimits limits;
        Handler handler;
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
