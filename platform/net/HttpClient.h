// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Reachability.h"

namespace eng {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Which connections a request may use. Each lane has connections of its own to every host, so the small
// requests the app's behaviour waits on never queue behind a host's downloads.
enum class HttpLane {
    Bulk,    // pictures and other downloads: at most MaxConnectionsPerHost to one host
    Control, // settings, catalogue, remote configuration, sign-in: MaxControlConnectionsPerHost more
};

// HTTP over libcurl's multi interface without threads: requests are returned at once and make progress only
// inside Poll, which the frame loop calls once per frame on the main thread. Poll() never blocks waiting for
// the network; Poll(waitUntil) may, up to the moment given (headless frames, which are not paced by a
// display, use it so that game time does not outrun the network). Redirects are followed (at most 8), only
// http and https are allowed, compressed answers are decoded, and connections are kept alive for reuse.
// Each lane (HttpLane) has its own connections to each host; further requests wait in line in the client,
// in the order they were made, and still count as in flight. A request is handed to curl by the first
// Poll at which its lane has a connection free, where its exchange begins: its time-out counts from there,
// not the time it waited in line. libcurl itself is loaded by the first Poll with a request to hand over
// (a run that never goes online never loads it); when it cannot be, that request and every later one
// complete as network errors that say why.
//
// A request that cannot be started (bad header, transport set-up failure) is still returned; it completes
// as a network error on the next Poll, so callers handle one failure path.
//
// While the reachability source reports no network, nothing is sent: a new request completes at the next
// Poll as a network error (kNoNetworkError) without opening a connection, and requests in flight when the
// network goes away fail the same way at the next Poll. A client without a source counts as reachable.
//
// Destroying the client completes every request still in flight as a network error ("Request aborted")
// without running their callbacks. Main thread only.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{15000};
    static constexpr size_t DefaultMaxResponseBytes = 32u * 1024u * 1024u;
    // As browsers do: more requests to one host wait for a free connection instead of flooding it.
    static constexpr int MaxConnectionsPerHost = 6;
    static constexpr int MaxControlConnectionsPerHost = 2;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(std::string url, const HttpHeaders& headers = {},
                                     HttpLane lane = HttpLane::Bulk);
    // Form-encoded POST (application/x-www-form-urlencoded), fields sent in the given order.
    std::shared_ptr<HttpRequest> Post(std::string url, const FormFields& formFields,
                                      const HttpHeaders& headers = {}, HttpLane lane = HttpLane::Bulk);
    // POST of a JSON text as it stands (Content-Type: application/json).
    std::shared_ptr<HttpRequest> PostJson(std::string url, std::string body, const HttpHeaders& headers = {},
                                          HttpLane lane = HttpLane::Bulk);

    // Whole-exchange limit, from when the request is handed to curl, applied to requests made afterwards;
    // zero means none.
    void SetTimeout(std::chrono::milliseconds limit) { timeout = limit; }
    std::chrono::milliseconds Timeout() const { return timeout; }
    // A larger answer is cut off and reported as a network error.
    void SetMaxResponseBytes(size_t limit) { maxResponseBytes = limit; }
    // Where the client reads whether the network can be reached (the World's one value, in the app).
    void SetReachability(std::function<NetworkReachability()> source) { reachability = std::move(source); }

    // Answers on a scripted clock (the simulator's): each request started from now on is answered when
    // `clock` has reached its start plus `latency(url)`, neither sooner (an answer that is in early is
    // held back) nor later (a Poll at that time waits for it, up to HeldAnswerWaitLimit of wall time),
    // and answers due at one Poll complete in the order of their due times, then of their starts. So a
    // run on a fixed-step clock hears the same answers at the same frames however fast the server and
    // the machine are. A request cut off by the network going away fails at once as usual.
    struct ScriptedLatency {
        std::function<double()> clock;                         // seconds
        std::function<double(const std::string& url)> latency; // seconds after the start
    };
    static constexpr std::chrono::seconds HeldAnswerWaitLimit{30};
    void SetScriptedLatency(ScriptedLatency scripted) { scriptedLatency = std::move(scripted); }

    // Moves every transfer forward without waiting, then completes the finished ones and runs their
    // callbacks in the order they finished.
    void Poll();
    // The same, but while exchanges are under way it waits on their sockets until `waitUntil` (curl's
    // multi poll), moving each on as its socket stirs, and completes all that finished meanwhile. It
    // returns at once when no exchange is under way, and as soon as the last one finishes.
    void Poll(std::chrono::steady_clock::time_point waitUntil);
    // Requests started and not yet completed by Poll.
    size_t InFlight() const;

private:
    struct Impl;
    // Each build's own (HttpClient.cpp over curl, WebHttpClient.cpp in the browser); Get, Post and
    // PostJson (HttpClientCommon.cpp) come here.
    std::shared_ptr<HttpRequest> Start(std::string url, const char* method, std::string body,
                                       const char* contentType, const HttpHeaders& headers, HttpLane lane);
    // What every build checks before a request goes anywhere: with no network, or a header that is not
    // one (a bad name, a line break in a value), the request is refused and fails at the next Poll.
    bool Refuse(const std::shared_ptr<HttpRequest>& request, const HttpHeaders& headers);
    // Completes the refused requests as network errors, adding them to `finished`, or without telling
    // anyone when there is no `finished` (the client is going away).
    void CompleteRefused(std::vector<std::shared_ptr<HttpRequest>>* finished);

    void DeliverDueAnswers(std::vector<std::shared_ptr<HttpRequest>>& finished);
    bool Reachable() const { return !reachability || IsReachable(reachability()); }

    std::unique_ptr<Impl> impl;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> refused;
    std::function<NetworkReachability()> reachability;
    ScriptedLatency scriptedLatency;
    std::chrono::milliseconds timeout = DefaultTimeout;
    size_t maxResponseBytes = DefaultMaxResponseBytes;
};

} // namespace eng
