// SPDX-License-Identifier: MIT
#include "server/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace jjserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Serves HTTP/1.x with Asio coroutines on several contexts, one thread to a context. Accept runs
// on the first context, applies the connection limits and deals sockets out in turn. Session then
// reads a request head, checks it, reads the body, has Handle produce the answer and Answer write
// it, round after round until the connection ends; RefuseAndClose sends a last answer instead. A
// Watchdog times reads and writes by cancelling them when its context's sweep finds it overdue.
// Errors of awaited operations come back as values through the token below, not as exceptions.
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

// Errors that mean the peer has gone or the operation was cancelled, so Session ends without an
// answer. A watchdog's cancel also arrives as operation_aborted, which is why Session consults
// Fired() before it asks here.
bool IsDisconnect(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::error::operation_aborted || ec == asio::error::not_connected ||
           ec == beast::error::timeout;
}

class Watchdog;

// The connections of one serving thread with a deadline, looked at every tick by one timer: setting a
// deadline costs no system call, however many requests a connection makes.
struct Deadlines {
    // Not owned: a Watchdog adds itself when built and removes itself when destroyed. The order
    // carries no meaning.
    std::vector<Watchdog*> watched;
    std::chrono::milliseconds tick{100};
    std::function<bool()> busy;
    void Sweep(Clock::time_point now);
};

// Cuts a connection's reads and writes short at a deadline by cancelling them (the socket stays open, so
// a 408 can still be written), and ends an idle keep-alive connection early while the server is busy.
// One per connection, used on its serving thread only.
class Watchdog {
public:
    // `idle` tells whether nothing of the next request has arrived.
    Watchdog(Deadlines& owner, tcp::socket& s, std::function<bool()> idle)
        : deadlines(owner), socket(s), isIdle(std::move(idle)) {
        slot = deadlines.watched.size();
        deadlines.watched.push_back(this);
    }
    // Removes this entry in constant time by moving the last one into its place. With A, B, C and
    // A destroyed, C moves to slot 0 and learns its new slot, leaving C, B. The last entry is
    // moved onto itself and popped.
    ~Watchdog() {
        deadlines.watched[slot] = deadlines.watched.back();
        deadlines.watched[slot]->slot = slot;
        deadlines.watched.pop_back();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Pending operations are cancelled `timeout` after `now`; with `idleLimit`, also once the connection
    // has been idle that long while the server is busy.
    void Arm(Clock::time_point now, std::chrono::milliseconds timeout, std::chrono::milliseconds limit = {}) {
        // Arming clears the previous result, so Fired() speaks for the latest operation, even
        // after Disarm.
        armed = true;
        fired = false;
        deadline = now + timeout;
        idleLimit = limit;
        idleSince = now;
    }
    void Disarm() { armed = false; }
    bool Fired() const { return fired; }

    void Check(Clock::time_point now) {
        if (!armed) return;
        bool idleTooLong = false;
        // The idle clock restarts on a sweep that finds the connection active or the server not
        // busy, so the limit measures an unbroken stretch. With a limit of 2 s, 1.5 s of idling
        // and then one calm sweep start the count again.
        if (idleLimit.count() > 0) {
            if (isIdle() && deadlines.busy())
                idleTooLong = now - idleSince >= idleLimit;
            else
                idleSince = now;
        }
        if (now < deadline && !idleTooLong) return;
        armed = false;
        fired = true;
        beast::error_code ignored;
        socket.cancel(ignored);
    }

private:
    Deadlines& deadlines;
    tcp::socket& socket;
    std::function<bool()> isIdle;
    size_t slot = 0;
    bool armed = false;
    bool fired = false;
    Clock::time_point deadline;
    std::chrono::milliseconds idleLimit{0};
    Clock::time_point idleSince;
};

void Deadlines::Sweep(Clock::time_point now) {
    // Cancelling only queues completions, so nothing leaves the list while it is walked.
    for (Watchdog* watchdog : watched)
        watchdog->Check(now);
}

// Runs on the same context as the watchdogs in the list, so the list needs no lock. Both
// references must outlive the coroutine, which Stop destroys together with its context.
asio::awaitable<void> SweepDeadlines(Deadlines& deadlines, const std::atomic<bool>& running) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    while (running) {
        timer.expires_after(deadlines.tick);
        auto [ec] = co_await timer.async_wait(NoThrow);
        if (ec) co_return;
        deadlines.Sweep(Clock::now());
    }
}

// The head of an answer: status line, Content-Type, the handler's headers (a name or value that would
// break the head is left out), Content-Length and Connection as the version needs them. Written into
// `out` piece by piece: it is the same buffer for every answer of a connection.
void WriteHead(std::string& out, unsigned version, bool keepAlive, const HttpResponse& res) {
    auto number = [&out](size_t value) {
        std::array<char, 24> digits;
        auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        out.append(digits.data(), end);
    };
    auto line = [&out](std::string_view name, std::string_view value) {
        out.append(name);
        out.append(": ");
        out.append(value);
        out.append("\r\n");
    };
    out.clear();
    out.append(version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ");
    number(static_cast<size_t>(res.status));
    out.push_back(' ');
    out.append(http::obsolete_reason(static_cast<http::status>(res.status)));
    out.append("\r\n");
    // A CR or LF would end the line early and turn the rest into another header, so the field is
    // dropped whole instead of being cut.
    auto safe = [](std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; };
    if (!res.contentType.empty() && safe(res.contentType)) line("Content-Type", res.contentType);
    for (const auto& [name, value] : res.headers)
        if (!name.empty() && safe(name) && name.find(':') == std::string::npos && safe(value))
            line(name, value);
    bool bodiless = res.status < 200 || res.status == 204 || res.status == 304;
    if (!bodiless) {
        out.append("Content-Length: ");
        number(res.Body().size());
        out.append("\r\n");
    }
    if (version == 10 && keepAlive) out.append("Connection: keep-alive\r\n");
    if (version != 10 && !keepAlive) out.append("Connection: close\r\n");
    out.append("\r\n");
}

} // namespace

// State shared by the accept loop, the sessions and the handler pool. One thread runs each
// context, so a session's own objects need no lock; the counts that several threads change are
// atomic or, for perClient, guarded by perClientLock.
struct HttpServer::Impl {
    Config config;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<std::unique_ptr<Deadlines>> deadlines; // one per context
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
    std::atomic<size_t> connections{0};
    std::mutex perClientLock;
    std::unordered_map<std::string, size_t> perClient; // open connections by ClientGroup
    std::unique_ptr<asio::thread_pool> blocking;
    std::atomic<size_t> queued{0};
    size_t maxQueued = 0;
    std::atomic<bool> running{false};
    size_t nextContext = 0;
    int port = 0;

    explicit Impl(Config c) : config(std::move(c)) {}

    asio::awaitable<void> Accept();
    asio::awaitable<void> Session(tcp::socket socket, std::string client, size_t thread);
    asio::awaitable<void> Handle(HttpRequest& req, HttpResponse& res);
    // A busyConnections of 0 means three quarters of maxConnections: with 1000, the server is busy
    // from 750 open connections on.
    bool Busy() const {
        size_t busy = config.limits.busyConnections ? config.limits.busyConnections
                                                    : config.limits.maxConnections * 3 / 4;
        return connections.load(std::memory_order_relaxed) >= busy;
    }
    // `start` holds the head while it is written (a connection passes the same buffer each time).
    asio::awaitable<void> Answer(beast::tcp_stream& stream, Watchdog* watchdog, unsigned version,
                                 bool keepAlive, bool head, HttpResponse& res, std::string& start, bool& ok);
    asio::awaitable<void> RefuseAndClose(beast::tcp_stream& stream, unsigned version, HttpResponse res,
                                         bool bodyPending);
};

namespace {

// Counts a connection for its lifetime, in all and for its client (counted in by Accept).
struct ConnectionSlot {
    std::atomic<size_t>& count;
    std::mutex& clientLock;
    std::unordered_map<std::string, size_t>& perClient;
    std::string client; // empty: not counted per client
    ConnectionSlot(std::atomic<size_t>& c, std::mutex& lock, std::unordered_map<std::string, size_t>& clients,
                   std::string group)
        : count(c), clientLock(lock), perClient(clients), client(std::move(group)) {
        ++count;
    }
    ~ConnectionSlot() {
        --count;
        if (client.empty()) return;
        // Sessions end on several serving threads while Accept adds entries on the first, hence
        // the lock. Erasing an entry at zero keeps clients without open connections out of the
        // map.
        std::lock_guard guard(clientLock);
        auto it = perClient.find(client);
        if (it != perClient.end() && --it->second == 0) perClient.erase(it);
    }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
};

} // namespace

asio::awaitable<void> HttpServer::Impl::Accept() {
    asio::steady_timer pause(acceptor->get_executor());
    while (running) {
        // With 4 contexts, counter value 5 picks context 1. The socket is created on the chosen
        // context and its session runs there, while this loop stays on the first one.
        size_t thread = nextContext++ % contexts.size();
        asio::io_context& target = *contexts[thread];
        auto [ec, socket] = co_await acceptor->async_accept(target, NoThrow);
        if (ec) {
            if (ec == asio::error::operation_aborted || !running) co_return;
            // Out of descriptors or a similar passing failure: give it a moment instead of spinning.
            pause.expires_after(std::chrono::milliseconds(20));
            co_await pause.async_wait(NoThrow);
            continue;
        }
        beast::error_code ignored;
        if (connections.load() >= config.limits.maxConnections) {
            socket.close(ignored);
            continue;
        }
        std::string client;
        // A limit of 0 turns the count off and leaves `client` empty, which tells ConnectionSlot
        // there is nothing to lower.
        if (size_t cap = config.limits.maxConnectionsPerClient) {
            auto remote = socket.remote_endpoint(ignored);
            client = ignored ? std::string("?") : ClientGroup(remote.address().to_string());
            std::lock_guard guard(perClientLock);
            size_t& open = perClient[client];
            if (open >= cap) {
                if (open == 0) perClient.erase(client);
                socket.close(ignored);
                continue;
            }
            // Raised under the same lock as the test above; the ConnectionSlot inside Session
            // makes the matching decrement when the connection ends.
            ++open;
        }
        // Each answer goes out in one write; waiting for an acknowledgement first only adds latency.
        socket.set_option(tcp::no_delay(true), ignored);
        asio::co_spawn(target, Session(std::move(socket), std::move(client), thread), asio::detached);
    }
}

// Sends head and body as two buffers of one write, so the body is not copied. `start` and `res`
// belong to the caller and must stay unchanged until this returns. `ok` is false when the write
// failed or the watchdog cut it short, and the connection must not be reused then.
asio::awaitable<void> HttpServer::Impl::Answer(beast::tcp_stream& stream, Watchdog* watchdog,
                                               unsigned version, bool keepAlive, bool head, HttpResponse& res,
                                               std::string& start, bool& ok) {
    WriteHead(start, version, keepAlive, res);
    std::array<asio::const_buffer, 2> parts = {asio::buffer(start),
                                               asio::buffer(head ? std::string_view() : res.Body())};
    if (watchdog)
        watchdog->Arm(Clock::now(), config.limits.writeTimeout);
    else
        stream.expires_after(config.limits.writeTimeout);
    auto [ec, written] = co_await asio::async_write(stream.socket(), parts, NoThrow);
    if (watchdog)
        watchdog->Disarm();
    else
        stream.expires_never();
    ok = !ec;
}

// Tries quickHandler on the serving thread, where a slow one would hold up that thread's other
// connections. If it returns false, the main handler runs, on the pool when there is one. A
// handler's exception becomes a 500.
asio::awaitable<void> HttpServer::Impl::Handle(HttpRequest& req, HttpResponse& res) {
    auto run = [this, &req, &res] {
        try {
            config.handler(req, res);
        } catch (...) {
            res = ErrorAnswer(500, "internal error");
        }
    };
    try {
        if (config.quickHandler && config.quickHandler(req, res)) co_return;
    } catch (...) {
        res = ErrorAnswer(500, "internal error");
        co_return;
    }
    if (!blocking) {
        run();
        co_return;
    }
    // Bounded, so that a database that stopped answering costs a quick 503 instead of a growing queue.
    if (queued.fetch_add(1) >= maxQueued) {
        queued.fetch_sub(1);
        res = ErrorAnswer(503, "the server is busy; retry shortly");
        res.SetHeader("Retry-After", "1");
        co_return;
    }
    // This suspends the session but not its thread, and the session resumes on its own context.
    // The job holds references to `run`, `req` and `res`, so Stop must join the pool before it
    // destroys the coroutines.
    co_await asio::co_spawn(
        blocking->get_executor(),
        [&run]() -> asio::awaitable<void> {
            run();
            co_return;
        },
        asio::use_awaitable);
    queued.fetch_sub(1);
}

asio::awaitable<void> HttpServer::Impl::RefuseAndClose(beast::tcp_stream& stream, unsigned version,
                                                       HttpResponse res, bool bodyPending) {
    bool ok = false;
    std::string start;
    co_await Answer(stream, nullptr, version, false, false, res, start, ok);
    beast::error_code ec;
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    // Closing a socket with unread input can cause a reset that discards the answer before the
    // client has read it. Without a delivered answer there is nothing to protect, so the drain is
    // skipped.
    if (ok && bodyPending) {
        std::array<char, 16384> sink;
        size_t drained = 0;
        auto deadline = Clock::now() + DrainTime;
        while (drained < DrainBytes && Clock::now() < deadline) {
            // This read goes through the stream itself, so the stream's own timer ends it;
            // otherwise a silent client would hold the loop past the deadline.
            stream.expires_at(deadline);
            auto [readError, n] = co_await stream.async_read_some(asio::buffer(sink), NoThrow);
            if (readError) break;
            drained += n;
        }
    }
    stream.close();
}

// Serves one connection, a request per round. The stream, the buffer and `head` last as long as
// the connection, while the parser is new each round; bytes read past one request stay in `buffer`
// and begin the next. A break leads to the orderly close at the end.
asio::awaitable<void> HttpServer::Impl::Session(tcp::socket socket, std::string client, size_t thread) {
    // Declared ahead of the other locals, so it is destroyed after them and the counts drop
    // however the coroutine ends, even if it is destroyed while suspended.
    ConnectionSlot slot(connections, perClientLock, perClient, std::move(client));
    beast::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    std::string peer = ec ? std::string() : remote.address().to_string();
    const HttpLimits& limits = config.limits;
    beast::tcp_stream stream(std::move(socket));
    // Bounds what is buffered ahead of the parser (the head, chunk lines); bodies go to the request.
    beast::flat_buffer buffer(limits.maxHeaderBytes + 65536);
    // Refers to the parser of the current round, which ends with that round. The watchdog looks at
    // it only when armed with an idle limit, and that happens after it has been set again.
    const http::request_parser<http::string_body>* current = nullptr;
    std::string head; // each answer's head, in one buffer for the connection's life
    // Reads and writes are timed by the watchdog, which leaves the socket open for the 408.
    Watchdog watchdog(*deadlines[thread], stream.socket(), [&buffer, &current] {
        return buffer.size() == 0 && !(current && current->got_some());
    });

    while (running) {
        http::request_parser<http::string_body> parser;
        current = &parser;
        parser.header_limit(static_cast<std::uint32_t>(std::min<size_t>(limits.maxHeaderBytes, UINT32_MAX)));
        // A Content-Length above this already fails the head read. A chunked body announces no
        // length, so it fails later, in the body loop.
        parser.body_limit(limits.maxBodyBytes);
        // One deadline covers the wait for a request and the arrival of its head, so headerTimeout
        // also bounds how long a quiet keep-alive connection lasts.
        watchdog.Arm(Clock::now(), limits.headerTimeout, limits.idleTimeoutWhenBusy);
        auto [headError, headBytes] = co_await http::async_read_header(stream, buffer, parser, NoThrow);
        watchdog.Disarm();
        // No complete head means no reliable version, so these refusals go out as HTTP/1.1. Some
        // of them leave no input worth draining.
        if (headError) {
            if (watchdog.Fired()) {
                // An idle keep-alive connection just ends; a head that was coming gets its answer.
                if (parser.got_some() || buffer.size() > 0)
                    co_await RefuseAndClose(stream, 11, ErrorAnswer(408, "the request head took too long"),
                                            false);
            } else if (headError == http::error::header_limit || headError == http::error::buffer_overflow)
                co_await RefuseAndClose(stream, 11, ErrorAnswer(431, "request headers too large"), false);
            else if (headError == http::error::body_limit)
                co_await RefuseAndClose(stream, 11, ErrorAnswer(413, "request body too large"), true);
            else if (!IsDisconnect(headError))
                co_await RefuseAndClose(stream, 11, ErrorAnswer(400, "malformed HTTP request"), false);
            co_return;
        }
        auto& message = parser.get();
        unsigned version = message.version();
        bool bodyPending = !parser.is_done();

        HttpRequest req;
        req.method = std::string(message.method_string());
        std::string_view target = message.target();
        size_t question = target.find('?');
        // The split comes before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=1" is cut at the second one, and the query is kept undecoded.
        req.path = PercentDecode(target.substr(0, question), false);
        if (question != std::string_view::npos) req.query = std::string(target.substr(question + 1));
        req.remoteAddress = peer;
        size_t count = 0;
        req.headers.reserve(std::min<size_t>(
            static_cast<size_t>(std::distance(message.begin(), message.end())), limits.maxHeaderCount + 1));
        for (const auto& field : message) {
            // The extra field is counted but not copied: with a limit of 100, the 101st ends the
            // loop and leads to the 431.
            if (++count > limits.maxHeaderCount) break;
            req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        if (count > limits.maxHeaderCount) {
            co_await RefuseAndClose(stream, version, ErrorAnswer(431, "too many request headers"),
                                    bodyPending);
            co_return;
        }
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
            // The unread body would be parsed as the next request, so this connection cannot be
            // kept.
            if (bodyPending) {
                co_await RefuseAndClose(stream, version, std::move(res), true);
                co_return;
            }
            bool ok = false;
            co_await Answer(stream, &watchdog, version, message.keep_alive(), req.method == "HEAD", res, head,
                            ok);
            if (!ok || !message.keep_alive()) break;
            continue;
        }

        if (bodyPending) {
            // Such a client holds its body back until told to go on, so the reads below would wait
            // for nothing. Asking after headCheck spares a refused client the upload.
            if (auto expect = req.Header("Expect"); expect && EqualsIgnoringCase(*expect, "100-continue")) {
                static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
                watchdog.Arm(Clock::now(), limits.writeTimeout);
                auto [writeError, written] = co_await asio::async_write(
                    stream.socket(), asio::buffer(Continue.data(), Continue.size()), NoThrow);
                watchdog.Disarm();
                if (writeError) break;
            }
            // Two limits apply: bodyTimeout to the whole body and readTimeout to a single read.
            // With 3 s left of the first and a readTimeout of 10 s, the watchdog is armed for 3 s,
            // so a client that trickles bytes still meets the overall deadline.
            auto deadline = Clock::now() + limits.bodyTimeout;
            beast::error_code bodyError;
            while (!parser.is_done()) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) {
                    bodyError = beast::error::timeout;
                    break;
                }
                watchdog.Arm(Clock::now(), std::min(left, limits.readTimeout));
                std::tie(bodyError, std::ignore) =
                    co_await http::async_read_some(stream, buffer, parser, NoThrow);
                watchdog.Disarm();
                // The cancel reports operation_aborted, which IsDisconnect would take for a lost
                // peer; changing it here gets the client its 408.
                if (bodyError && watchdog.Fired()) bodyError = beast::error::timeout;
                if (bodyError) break;
            }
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
        // The parser has finished with the body, so it can be moved out. The head fields stay, and
        // keep_alive() below still reads them.
        req.body = std::move(message.body());
        co_await Handle(req, res);
        if (config.logger) config.logger(req, res);
        bool keepAlive = message.keep_alive();
        bool ok = false;
        co_await Answer(stream, &watchdog, version, keepAlive, req.method == "HEAD", res, head, ok);
        if (!ok || !keepAlive) break;
    }
    stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream.close();
}

HttpServer::HttpServer(Config config) : impl(std::make_unique<Impl>(std::move(config))) {}

HttpServer::~HttpServer() {
    Stop();
}

// hardware_concurrency() may return 0 when it cannot tell, which becomes 1; 64 becomes 16.
int DefaultServingThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
}

eng::Result<void> HttpServer::Start() {
    if (impl->running) return eng::Error{"the server is already started"};
    int threads = impl->config.threads;
    if (threads <= 0) threads = DefaultServingThreads();
    impl->contexts.clear();
    impl->deadlines.clear();
    const HttpLimits& limits = impl->config.limits;
    // Fine enough for the shortest limit; a deadline is met within a tick.
    auto shortest =
        std::min({limits.headerTimeout, limits.readTimeout, limits.writeTimeout, limits.idleTimeoutWhenBusy});
    // An eighth of the shortest limit, kept between 5 and 100 ms: a limit of 400 ms gives a tick
    // of 50 ms, and 10 s gives 100 ms.
    auto tick = std::clamp(shortest / 8, std::chrono::milliseconds(5), std::chrono::milliseconds(100));
    for (int i = 0; i < threads; ++i) {
        impl->contexts.push_back(std::make_unique<asio::io_context>(1));
        impl->deadlines.push_back(std::make_unique<Deadlines>());
        impl->deadlines.back()->tick = tick;
        impl->deadlines.back()->busy = [state = impl.get()] { return state->Busy(); };
    }

    const Config& config = impl->config;
    beast::error_code ec;
    tcp::resolver resolver(*impl->contexts[0]);
    auto endpoints = resolver.resolve(config.host, std::to_string(config.port),
                                      tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    auto acceptor = std::make_unique<tcp::acceptor>(*impl->contexts[0]);
    bool bound = false;
    if (!ec) {
        // A host can resolve to several addresses, and the first that opens, binds and listens is
        // used. A failed step skips the later ones, and closing readies the acceptor for the next
        // address.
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
            acceptor->close(step);
        }
    }
    if (!bound) {
        impl->contexts.clear();
        return eng::Error{"cannot listen on " + config.host + ":" + std::to_string(config.port) +
                          " (address in use, or not an address of this machine)"};
    }
    // Read from the bound socket, so a configured port of 0 yields the one the system picked.
    impl->port = acceptor->local_endpoint().port();
    impl->acceptor = std::move(acceptor);
    // Must be set before the threads start, because Accept and SweepDeadlines leave their loops
    // when it is false.
    impl->running = true;
    impl->guards.clear();
    for (auto& context : impl->contexts)
        impl->guards.push_back(asio::make_work_guard(*context));
    if (config.blockingThreads > 0) {
        impl->blocking = std::make_unique<asio::thread_pool>(static_cast<size_t>(config.blockingThreads));
        // The default is 256 per pool thread: 4 threads give 1024.
        impl->maxQueued =
            config.maxQueued ? config.maxQueued : 256u * static_cast<size_t>(config.blockingThreads);
    }
    asio::co_spawn(*impl->contexts[0], impl->Accept(), asio::detached);
    for (size_t i = 0; i < impl->contexts.size(); ++i)
        asio::co_spawn(*impl->contexts[i], SweepDeadlines(*impl->deadlines[i], impl->running),
                       asio::detached);
    for (auto& context : impl->contexts)
        impl->threads.emplace_back([ctx = context.get()] { ctx->run(); });
    return {};
}

// The exchange lets one caller through; a repeated call, or one before Start, returns at once. It
// must not be called from a handler, since it joins the threads that handlers run on.
void HttpServer::Stop() {
    if (!impl || !impl->running.exchange(false)) return;
    asio::post(*impl->contexts[0], [acceptor = impl->acceptor.get()] {
        beast::error_code ignored;
        acceptor->close(ignored);
    });
    impl->guards.clear();
    // Makes run() return without waiting for open connections; suspended sessions stay as they are
    // until the contexts are destroyed.
    for (auto& context : impl->contexts)
        context->stop();
    for (auto& thread : impl->threads)
        thread.join();
    impl->threads.clear();
    // Requests still on the pool refer to connections that the loops own: let them end first.
    if (impl->blocking) {
        // Jobs that have not begun are dropped, and join() waits for the running ones.
        impl->blocking->stop();
        impl->blocking->join();
        impl->blocking.reset();
    }
    impl->acceptor.reset();
    // Destroying the loops destroys the suspended connection coroutines with their sockets.
    impl->contexts.clear();
    // Comes after the contexts, because watchdogs destroyed with their sessions still unlink
    // themselves from these lists.
    impl->deadlines.clear();
}

bool HttpServer::Running() const {
    return impl->running;
}

int HttpServer::Port() const {
    return impl->port;
}

} // namespace jjserver
