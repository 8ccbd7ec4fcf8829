// SPDX-License-Identifier: MIT
#include "server/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace jjserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Serves HTTP/1.1 with one coroutine per connection, spread over single-threaded event loops.
// Start binds an address and launches Accept on the first loop; Accept hands each new socket to
// the next loop in turn, where Session runs until the connection ends. For each request Session
// reads the head, checks it, reads the body, calls the handler and sends the result through
// Answer, or leaves through RefuseAndClose when the connection cannot be reused. Impl holds the
// state they share. Operations given NoThrow return their error code as a value, so failures are
// handled where they occur.
constexpr auto NoThrow = asio::as_tuple(asio::use_awaitable);

// After refusing a request whose body is still coming, the rest is read and dropped for a while so the
// client gets to read the answer instead of a reset; past these it is cut off.
constexpr size_t DrainBytes = 64u * 1024u * 1024u;
constexpr auto DrainTime = std::chrono::seconds(5);

HttpResponse ErrorAnswer(int status, const std::string& message) {
    HttpResponse res;
    res.status = status;
    res.SetContent(nlohmann::json{{"error", message}}.dump(), "application/json");
    return res;
}

// Read errors after which an answer would have no reader. Session then ends silently; this
// includes a kept-alive connection that idles until its timeout without sending anything.
bool IsDisconnect(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::error::operation_aborted || ec == asio::error::not_connected ||
           ec == beast::error::timeout;
}

} // namespace

struct HttpServer::Impl {
    Config config;
    // Each loop is run by exactly one thread, so the coroutine of a connection never runs on two
    // threads at once and needs no lock for its own state. Held by pointer because an io_context
    // cannot be moved.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    // Keep run() from returning while a loop has no connections to serve.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    std::atomic<size_t> connections{0};
    std::atomic<bool> running{false};
    // Touched only by the Accept coroutine, so it needs no atomic.
    size_t nextContext = 0;
    int port = 0;

    explicit Impl(Config c) : config(std::move(c)) {}

    asio::awaitable<void> Accept();
    asio::awaitable<void> Session(tcp::socket socket);
    asio::awaitable<void> Answer(beast::tcp_stream& stream, unsigned version, bool keepAlive, bool head,
                                 HttpResponse& res, bool& ok);
    asio::awaitable<void> RefuseAndClose(beast::tcp_stream& stream, unsigned version, HttpResponse res,
                                         bool bodyPending);
};

namespace {

// Counts a connection for its lifetime.
struct ConnectionSlot {
    // Refers to the counter in Impl, so every slot has to be gone before Impl is; Stop sees to
    // that by destroying the loops first.
    std::atomic<size_t>& count;
    explicit ConnectionSlot(std::atomic<size_t>& c) : count(c) { ++count; }
    ~ConnectionSlot() { --count; }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
};

} // namespace

asio::awaitable<void> HttpServer::Impl::Accept() {
    asio::steady_timer pause(acceptor->get_executor());
    while (running) {
        // Round robin: with 4 loops, successive accepts use 0, 1, 2, 3, 0. The socket is created
        // on the target loop although the accept itself runs on the first one, so all later work
        // of the connection stays on the target's thread.
        asio::io_context& target = *contexts[nextContext++ % contexts.size()];
        auto [ec, socket] = co_await acceptor->async_accept(target, NoThrow);
        if (ec) {
            if (ec == asio::error::operation_aborted || !running) co_return;
            // Out of descriptors or a similar passing failure: give it a moment instead of spinning.
            pause.expires_after(std::chrono::milliseconds(20));
            co_await pause.async_wait(NoThrow);
            continue;
        }
        if (connections.load() >= config.limits.maxConnections) {
            beast::error_code ignored;
            socket.close(ignored);
            continue;
        }
        beast::error_code ignored;
        // Each answer goes out in one write; waiting for an acknowledgement first only adds latency.
        socket.set_option(tcp::no_delay(true), ignored);
        asio::co_spawn(target, Session(std::move(socket)), asio::detached);
    }
}

asio::awaitable<void> HttpServer::Impl::Answer(beast::tcp_stream& stream, unsigned version, bool keepAlive,
                                               bool head, HttpResponse& res, bool& ok) {
    http::response<http::string_body> out{static_cast<http::status>(res.status), version};
    if (!res.contentType.empty()) out.set(http::field::content_type, res.contentType);
    // Inserting rather than setting keeps repeated names, such as several Set-Cookie headers, as
    // separate fields.
    for (const auto& [name, value] : res.headers)
        out.insert(name, value);
    out.body() = std::move(res.body);
    out.keep_alive(keepAlive);
    // Derives Content-Length from the body, so it has to follow the body assignment. A HEAD answer
    // carries the same length although only its header is written below.
    out.prepare_payload();
    stream.expires_after(config.limits.writeTimeout);
    beast::error_code ec;
    if (head) {
        http::response_serializer<http::string_body> serializer(out);
        std::tie(ec, std::ignore) = co_await http::async_write_header(stream, serializer, NoThrow);
    } else {
        std::tie(ec, std::ignore) = co_await http::async_write(stream, out, NoThrow);
    }
    // The body was moved out to avoid a copy; moving it back leaves the caller's response whole.
    res.body = std::move(out.body());
    ok = !ec;
}

asio::awaitable<void> HttpServer::Impl::RefuseAndClose(beast::tcp_stream& stream, unsigned version,
                                                       HttpResponse res, bool bodyPending) {
    bool ok = false;
    co_await Answer(stream, version, false, false, res, ok);
    beast::error_code ec;
    // Ends only the sending side, so the client sees the answer finish while its remaining body
    // can still be read.
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (ok && bodyPending) {
        std::array<char, 16384> sink;
        size_t drained = 0;
        auto deadline = Clock::now() + DrainTime;
        while (drained < DrainBytes && Clock::now() < deadline) {
            // The deadline is fixed once and reapplied to each read, so a client that keeps
            // trickling bytes cannot extend it.
            stream.expires_at(deadline);
            auto [readError, n] = co_await stream.async_read_some(asio::buffer(sink), NoThrow);
            if (readError) break;
            drained += n;
        }
    }
    stream.close();
}

asio::awaitable<void> HttpServer::Impl::Session(tcp::socket socket) {
    // Declared first so that every way out, including the destruction of a suspended coroutine,
    // gives the slot back.
    ConnectionSlot slot(connections);
    beast::error_code ec;
    // Read before the socket is moved into the stream. If the client has already gone, the peer
    // address is left empty.
    auto remote = socket.remote_endpoint(ec);
    std::string peer = ec ? std::string() : remote.address().to_string();
    const HttpLimits& limits = config.limits;
    beast::tcp_stream stream(std::move(socket));
    // Bounds what is buffered ahead of the parser (the head, chunk lines); bodies go to the request.
    beast::flat_buffer buffer(limits.maxHeaderBytes + 65536);

    while (running) {
        // A parser handles a single message, so each request gets a new one.
        http::request_parser<http::string_body> parser;
        // The parser takes a 32-bit limit; clamping keeps a larger setting from wrapping round to
        // a small one.
        parser.header_limit(static_cast<std::uint32_t>(std::min<size_t>(limits.maxHeaderBytes, UINT32_MAX)));
        // Has to be set before the head is read, because a Content-Length above the limit already
        // fails there.
        parser.body_limit(limits.maxBodyBytes);
        // Set once per request and not renewed as bytes arrive, so it covers both the idle wait
        // and the whole head.
        stream.expires_after(limits.headerTimeout);
        auto [headError, headBytes] = co_await http::async_read_header(stream, buffer, parser, NoThrow);
        if (headError) {
            // No request version is known when the head fails, so these answers use 11, meaning
            // HTTP/1.1.
            if (headError == beast::error::timeout && parser.got_some())
                co_await RefuseAndClose(stream, 11, ErrorAnswer(408, "the request head took too long"),
                                        false);
            else if (headError == http::error::header_limit || headError == http::error::buffer_overflow)
                co_await RefuseAndClose(stream, 11, ErrorAnswer(431, "request headers too large"), false);
            else if (headError == http::error::body_limit)
                co_await RefuseAndClose(stream, 11, ErrorAnswer(413, "request body too large"), true);
            else if (!IsDisconnect(headError))
                co_await RefuseAndClose(stream, 11, ErrorAnswer(400, "malformed HTTP request"), false);
            co_return;
        }
        auto& message = parser.get();
        unsigned version = message.version();
        // True whenever a body is announced and not yet parsed, even if its bytes already sit in
        // the buffer.
        bool bodyPending = !parser.is_done();

        HttpRequest req;
        req.method = std::string(message.method_string());
        std::string_view target = message.target();
        // Split before decoding, so an encoded question mark stays in the path. For /a%20b?x=1 the
        // path becomes "/a b" and the query stays raw as "x=1"; without a question mark, substr
        // takes the whole target.
        size_t question = target.find('?');
        req.path = PercentDecode(target.substr(0, question), false);
        if (question != std::string_view::npos) req.query = std::string(target.substr(question + 1));
        req.remoteAddress = peer;
        size_t count = 0;
        for (const auto& field : message) {
            // With the default of 64, the 65th field raises the count to 65 and stops the copying,
            // and the check below refuses the request; exactly 64 fields pass.
            if (++count > limits.maxHeaderCount) break;
            req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        if (count > limits.maxHeaderCount) {
            co_await RefuseAndClose(stream, version, ErrorAnswer(431, "too many request headers"),
                                    bodyPending);
            co_return;
        }
        // Accepts only targets that begin with a slash, so the asterisk form and absolute URLs are
        // refused.
        if (target.empty() || target.front() != '/') {
            co_await RefuseAndClose(stream, version, ErrorAnswer(400, "unsupported request target"),
                                    bodyPending);
            co_return;
        }
        // Only chunked framing is understood; anything layered on it (gzip, deflate) would need inflating.
        if (auto framing = req.Header("Transfer-Encoding");
            framing && !EqualsIgnoringCase(*framing, "chunked")) {
            co_await RefuseAndClose(stream, version,
                                    ErrorAnswer(501, "transfer codings other than chunked are not accepted"),
                                    bodyPending);
            co_return;
        }
        if (auto encoding = req.Header("Content-Encoding");
            encoding && !EqualsIgnoringCase(*encoding, "identity")) {
            co_await RefuseAndClose(
                stream, version,
                ErrorAnswer(415, "compressed request bodies are not accepted; send the body uncompressed"),
                bodyPending);
            co_return;
        }
        HttpResponse res;
        if (config.headCheck && !config.headCheck(req, res)) {
            if (config.logger) config.logger(req, res);
            // An unread body would be parsed as the next request, so the connection has to close.
            // Without a body it can carry on with the next request.
            if (bodyPending) {
                co_await RefuseAndClose(stream, version, std::move(res), true);
                co_return;
            }
            bool ok = false;
            co_await Answer(stream, version, message.keep_alive(), req.method == "HEAD", res, ok);
            if (!ok || !message.keep_alive()) break;
            continue;
        }

        if (bodyPending) {
            // Such a client holds its body back until told to go on. This comes after all head
            // checks, so a refused request never gets the invitation.
            if (auto expect = req.Header("Expect"); expect && EqualsIgnoringCase(*expect, "100-continue")) {
                static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
                stream.expires_after(limits.writeTimeout);
                auto [writeError, written] = co_await asio::async_write(
                    stream, asio::buffer(Continue.data(), Continue.size()), NoThrow);
                if (writeError) break;
            }
            auto deadline = Clock::now() + limits.bodyTimeout;
            beast::error_code bodyError;
            while (!parser.is_done()) {
                // Each wait is the smaller of the time left overall and the read timeout. With the
                // default 60 s and 10 s, a read starting 55 s in may wait only 5 s. Less than a
                // millisecond left rounds down to zero and counts as expired.
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) {
                    bodyError = beast::error::timeout;
                    break;
                }
                stream.expires_after(std::min(left, limits.readTimeout));
                std::tie(bodyError, std::ignore) =
                    co_await http::async_read_some(stream, buffer, parser, NoThrow);
                if (bodyError) break;
            }
            // A chunked body announces no total size, so going over the limit shows up only while
            // reading.
            if (bodyError == http::error::body_limit) {
                co_await RefuseAndClose(stream, version, ErrorAnswer(413, "request body too large"), true);
                co_return;
            }
            if (bodyError == beast::error::timeout) {
                co_await RefuseAndClose(stream, version, ErrorAnswer(408, "the request body took too long"),
                                        false);
                co_return;
            }
            if (bodyError) {
                if (!IsDisconnect(bodyError))
                    co_await RefuseAndClose(stream, version, ErrorAnswer(400, "malformed request body"),
                                            false);
                co_return;
            }
        }
        req.body = std::move(message.body());
        try {
            // Runs synchronously on the loop's own thread, so other connections on the same loop
            // wait until it returns.
            config.handler(req, res);
        } catch (...) {
            // Replaces the whole response, so nothing the handler had filled in before throwing is
            // sent.
            res = ErrorAnswer(500, "internal error");
        }
        if (config.logger) config.logger(req, res);
        bool keepAlive = message.keep_alive();
        bool ok = false;
        co_await Answer(stream, version, keepAlive, req.method == "HEAD", res, ok);
        if (!ok || !keepAlive) break;
    }
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream.close();
}

HttpServer::HttpServer(Config config) : impl(std::make_unique<Impl>(std::move(config))) {}

// The threads must be joined before Impl goes, since they use its loops and a joinable std::thread
// ends the process when destroyed.
HttpServer::~HttpServer() {
    Stop();
}

eng::Result<void> HttpServer::Start() {
    if (impl->running) return eng::Error{"the server is already started"};
    int threads = impl->config.threads;
    // hardware_concurrency may return 0 when unknown, which becomes 1 thread; 32 cores become 16.
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    impl->contexts.clear();
    for (int i = 0; i < threads; ++i)
        impl->contexts.push_back(std::make_unique<asio::io_context>(1));

    const Config& config = impl->config;
    beast::error_code ec;
    tcp::resolver resolver(*impl->contexts[0]);
    auto endpoints = resolver.resolve(config.host, std::to_string(config.port),
                                      tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    auto acceptor = std::make_unique<tcp::acceptor>(*impl->contexts[0]);
    bool bound = false;
    if (!ec) {
        // A host name can resolve to several addresses. They are tried in order and the first that
        // opens, binds and listens is the only one served.
        for (const auto& entry : endpoints) {
            beast::error_code step;
            acceptor->open(entry.endpoint().protocol(), step);
            if (!step) acceptor->set_option(asio::socket_base::reuse_address(true), step);
            if (!step) acceptor->bind(entry.endpoint(), step);
            if (!step) acceptor->listen(asio::socket_base::max_listen_connections, step);
            if (!step) {
                bound = true;
                break;
            }
            // The acceptor must be closed before it can be opened again for the next address,
            // perhaps with another protocol.
            acceptor->close(step);
        }
    }
    if (!bound) {
        impl->contexts.clear();
        return eng::Error{"cannot listen on " + config.host + ":" + std::to_string(config.port) +
                          " (address in use, or not an address of this machine)"};
    }
    // Asks the socket rather than the configuration, because port 0 lets the system choose.
    impl->port = acceptor->local_endpoint().port();
    impl->acceptor = std::move(acceptor);
    // Set before Accept is launched, as its loop ends at once when the flag is false.
    impl->running = true;
    impl->guards.clear();
    for (auto& context : impl->contexts)
        impl->guards.push_back(asio::make_work_guard(*context));
    asio::co_spawn(*impl->contexts[0], impl->Accept(), asio::detached);
    // Threads start last, when the guards and the accept coroutine are in place.
    for (auto& context : impl->contexts)
        impl->threads.emplace_back([ctx = context.get()] { ctx->run(); });
    return {};
}

void HttpServer::Stop() {
    // The exchange lets one caller through; later calls return at once. Stop has to be called from
    // outside the server's threads, since a handler calling it would try to join its own thread.
    if (!impl || !impl->running.exchange(false)) return;
    asio::post(*impl->contexts[0], [acceptor = impl->acceptor.get()] {
        beast::error_code ignored;
        acceptor->close(ignored);
    });
    impl->guards.clear();
    for (auto& context : impl->contexts)
        context->stop();
    // The loops may be destroyed only once no thread is inside run(), so all joins come first.
    for (auto& thread : impl->threads)
        thread.join();
    impl->threads.clear();
    impl->acceptor.reset();
    // Destroying the loops destroys the suspended connection coroutines with their sockets.
    impl->contexts.clear();
}

bool HttpServer::Running() const {
    return impl->running;
}

int HttpServer::Port() const {
    // Zero until the first successful Start; the last bound port is kept after Stop.
    return impl->port;
}

} // namespace jjserver
