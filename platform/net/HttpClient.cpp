// SPDX-License-Identifier: MIT
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace eng {

namespace {

// libcurl, loaded and set up (curl_global_init) when the first request starts: a run that never goes
// online does not load it, nor its TLS, name and directory libraries, nor set up OpenSSL.
struct CurlLibrary {
    SharedLibrary library{"libcurl.so.4"};
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_setopt) multi_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    std::string error; // why it cannot be used; empty once it is set up

    CurlLibrary() {
        library.Bind(global_init, "curl_global_init");
        library.Bind(easy_init, "curl_easy_init");
        library.Bind(easy_setopt, "curl_easy_setopt");
        library.Bind(easy_getinfo, "curl_easy_getinfo");
        library.Bind(easy_cleanup, "curl_easy_cleanup");
        library.Bind(easy_strerror, "curl_easy_strerror");
        library.Bind(slist_append, "curl_slist_append");
        library.Bind(slist_free_all, "curl_slist_free_all");
        library.Bind(multi_init, "curl_multi_init");
        library.Bind(multi_setopt, "curl_multi_setopt");
        library.Bind(multi_add_handle, "curl_multi_add_handle");
        library.Bind(multi_remove_handle, "curl_multi_remove_handle");
        library.Bind(multi_perform, "curl_multi_perform");
        library.Bind(multi_poll, "curl_multi_poll");
        library.Bind(multi_info_read, "curl_multi_info_read");
        library.Bind(multi_cleanup, "curl_multi_cleanup");
        library.Bind(multi_strerror, "curl_multi_strerror");
        if (!library.ok())
            error = library.error() + "; install libcurl4";
        else if (CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            error = std::string("curl_global_init failed: ") + easy_strerror(code);
    }
};

// Loaded once for the process, by the first Poll with a request to start (thread-safe, as is curl's
// set-up).
const CurlLibrary& Curl() {
    static const CurlLibrary curl;
    return curl;
}

// Everything curl needs for one exchange; owned by the client until the exchange completes.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    // What the request asked for, handed to curl when the transfer starts.
    bool post = false;
    std::vector<std::string> headerLines;
    long timeoutMs = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string responseBody;
    std::string statusLine;
    size_t maxBytes = 0;
    uint64_t order = 0; // when it started, among this client's transfers
    HttpLane lane = HttpLane::Bulk;
    std::string host; // the address's scheme and authority: its connections are counted per host
    bool tooLarge = false;
    // Under a scripted latency: when the answer is due, and the answer once it is in (held until then).
    double due = 0;
    bool answered = false;
    bool networkError = false;
    long status = 0;
    std::string error;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headers) Curl().slist_free_all(headers);
    }
};

} // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;  // made by the first Poll with a request to start
    std::string unavailable; // why no request can start, once that is known
    // Requests not yet in curl's hands, in the order they were made: each is handed over by the first
    // Poll at which its lane has a connection to its host free (one made since the last Poll, by the
    // next), which is also where curl would first move it. Kept here rather than in curl's own queue,
    // where a time-out would count the waiting.
    std::vector<std::unique_ptr<Transfer>> waiting;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    // Under a scripted latency: exchanges that are over, waiting for their due time.
    std::vector<std::unique_ptr<Transfer>> held;
    bool holdAnswers = false;
    uint64_t started = 0;

    // Hands the transfer to curl (loading it first when needed); the reason when it cannot.
    std::string Launch(std::unique_ptr<Transfer> transfer);
    // Hands over every waiting transfer whose lane has a connection to its host free, in order; those
    // that cannot start complete as network errors into `finished`.
    void LaunchWaiting(std::vector<std::shared_ptr<HttpRequest>>& finished);
    // Moves every running transfer on as far as it can go without waiting; completes the finished ones
    // and adds them to `finished` in the order they finished, then hands over what waited for their
    // connections.
    void Perform(std::vector<std::shared_ptr<HttpRequest>>& finished);
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (transfer->responseBody.size() + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    transfer->responseBody.append(data, n);
    return n;
}

// Keeps the last status line, so after redirects it belongs to the final answer.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        transfer->statusLine.assign(line);
    }
    return n;
}

// "http://Host:8080" of "http://user@Host:8080/path?q": what connections are counted by. An address that
// does not parse counts as its own host; curl refuses it when it starts.
std::string HostOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t end = url.find_first_of("/?#", scheme + 3);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(scheme + 3, end - scheme - 3);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = url.substr(0, scheme + 3) + authority;
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

int ConnectionsOf(HttpLane lane) {
    return lane == HttpLane::Control ? HttpClient::MaxControlConnectionsPerHost
                                     : HttpClient::MaxConnectionsPerHost;
}

std::string TransportError(CURLcode code, const char* detail) {
    std::string message = Curl().easy_strerror(code);
    if (detail && *detail) {
        message += ": ";
        message += detail;
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
    }
    return message;
}

} // namespace

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    for (auto& [easy, transfer] : impl->running) {
        Curl().multi_remove_handle(impl->multi, easy);
        transfer->request->CompleteNetworkError("Request aborted: the HTTP client was shut down");
    }
    impl->running.clear();
    for (auto& transfer : impl->held)
        transfer->request->CompleteNetworkError("Request aborted: the HTTP client was shut down");
    impl->held.clear();
    for (auto& transfer : impl->waiting)
        transfer->request->CompleteNetworkError("Request aborted: the HTTP client was shut down");
    impl->waiting.clear();
    CompleteRefused(nullptr);
    if (impl->multi) Curl().multi_cleanup(impl->multi);
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, const char* method, std::string body,
                                               const char* contentType, const HttpHeaders& headers,
                                               HttpLane lane) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    if (Refuse(request, headers)) return request;

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBytes = maxResponseBytes;
    transfer->order = ++impl->started;
    transfer->lane = lane;
    transfer->host = HostOf(request->Url());
    transfer->timeoutMs = static_cast<long>(timeout.count());
    if (scriptedLatency.clock)
        transfer->due =
            scriptedLatency.clock() + std::max(0.0, scriptedLatency.latency(transfer->request->Url()));
    if (std::strcmp(method, "POST") == 0) {
        transfer->post = true;
        transfer->requestBody = std::move(body);
        // Without this curl waits for a "100 Continue" that small servers never send.
        transfer->headerLines.emplace_back("Expect:");
    }
    if (contentType) transfer->headerLines.push_back(std::string("Content-Type: ") + contentType);
    for (const auto& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value.
        transfer->headerLines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }
    impl->waiting.push_back(std::move(transfer));
    return request;
}

std::string HttpClient::Impl::Launch(std::unique_ptr<Transfer> transfer) {
    if (!multi && unavailable.empty()) {
        const CurlLibrary& curl = Curl();
        if (!curl.error.empty()) {
            unavailable = "the transfer engine is unavailable: " + curl.error;
            Log::Error("HttpClient: " + unavailable + "; every request will fail");
        } else if (!(multi = curl.multi_init())) {
            unavailable = "the transfer engine is unavailable";
            Log::Error("HttpClient: the transfer engine could not be created; every request will fail");
        }
    }
    if (!multi) return unavailable;
    const CurlLibrary& curl = Curl();
    transfer->easy = curl.easy_init();
    if (!transfer->easy) return "the transfer could not be created";
    CURL* easy = transfer->easy;

    curl.easy_setopt(easy, CURLOPT_URL, transfer->request->Url().c_str());
    curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "JoltJarDare/1.0");
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->timeoutMs);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (transfer->post) {
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->requestBody.size()));
    }
    for (const std::string& line : transfer->headerLines)
        transfer->headers = curl.slist_append(transfer->headers, line.c_str());
    if (transfer->headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    CURLMcode added = curl.multi_add_handle(multi, easy);
    if (added != CURLM_OK) return std::string("the transfer could not start: ") + curl.multi_strerror(added);
    running.emplace(easy, std::move(transfer));
    return {};
}

void HttpClient::Poll() {
    Poll(std::chrono::steady_clock::time_point::min());
}

void HttpClient::Poll(std::chrono::steady_clock::time_point waitUntil) {
    std::vector<std::shared_ptr<HttpRequest>> finished;
    CompleteRefused(&finished);
    impl->holdAnswers = static_cast<bool>(scriptedLatency.clock);
    if (!Reachable()) {
        // The network went away: exchanges under way end now instead of at their time-out, and those not
        // yet handed to curl never are; all in the order they started.
        std::vector<std::unique_ptr<Transfer>> cut = std::move(impl->waiting);
        impl->waiting.clear();
        for (auto& [easy, transfer] : impl->running) {
            Curl().multi_remove_handle(impl->multi, easy);
            cut.push_back(std::move(transfer));
        }
        impl->running.clear();
        // Answers held for a later due time are cut too: whether one was in early is the machine's
        // speed, not the game's, and must not change what the game hears.
        for (auto& transfer : impl->held)
            cut.push_back(std::move(transfer));
        impl->held.clear();
        std::sort(cut.begin(), cut.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
        for (auto& transfer : cut) {
            transfer->request->CompleteNetworkError(kNoNetworkError);
            finished.push_back(transfer->request);
        }
    }
    impl->LaunchWaiting(finished);

    impl->Perform(finished);
    // Waiting on the sockets until the moment given: curl's poll returns early when one of them stirs or
    // one of its own timers (a time-out, a retry) falls due.
    while (impl->multi && !impl->running.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= waitUntil) break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(waitUntil - now).count();
        const int timeoutMs = static_cast<int>(std::min<long long>(left, 1000));
        CURLMcode polled = Curl().multi_poll(impl->multi, nullptr, 0, timeoutMs, nullptr);
        if (polled != CURLM_OK) {
            Log::Error(std::string("HttpClient: ") + Curl().multi_strerror(polled));
            break;
        }
        impl->Perform(finished);
    }

    if (impl->holdAnswers) DeliverDueAnswers(finished);

    // Callbacks run after the bookkeeping so they may start new requests on this client.
    for (auto& request : finished)
        request->RunCallback();
}

void HttpClient::Impl::LaunchWaiting(std::vector<std::shared_ptr<HttpRequest>>& finished) {
    if (waiting.empty()) return;
    std::map<std::pair<std::string, HttpLane>, int> busy;
    for (const auto& [easy, transfer] : running)
        ++busy[{transfer->host, transfer->lane}];
    std::vector<std::unique_ptr<Transfer>> still;
    for (auto& transfer : waiting) {
        int& used = busy[{transfer->host, transfer->lane}];
        if (used >= ConnectionsOf(transfer->lane)) {
            still.push_back(std::move(transfer));
            continue;
        }
        std::shared_ptr<HttpRequest> request = transfer->request;
        if (std::string why = Launch(std::move(transfer)); !why.empty()) {
            Log::Warning("HttpClient: " + why + " (" + request->Url() + ")");
            request->CompleteNetworkError(std::move(why));
            finished.push_back(std::move(request));
            continue;
        }
        ++used;
    }
    waiting = std::move(still);
}

void HttpClient::Impl::Perform(std::vector<std::shared_ptr<HttpRequest>>& finished) {
    if (!multi || running.empty()) return;
    const size_t before = finished.size();
    const CurlLibrary& curl = Curl();
    int stillRunning = 0;
    CURLMcode performed = curl.multi_perform(multi, &stillRunning);
    if (performed != CURLM_OK) Log::Error(std::string("HttpClient: ") + curl.multi_strerror(performed));

    int queued = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = running.find(easy);
        if (it == running.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running.erase(it);
        curl.multi_remove_handle(multi, easy);

        auto& request = *transfer->request;
        if (holdAnswers) {
            transfer->answered = true;
            if (result == CURLE_OK) {
                curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->status);
            } else {
                transfer->networkError = true;
                transfer->error = transfer->tooLarge
                                      ? "Response larger than " + std::to_string(transfer->maxBytes) +
                                            " bytes; transfer stopped"
                                      : TransportError(result, transfer->errorBuffer);
            }
            held.push_back(std::move(transfer));
            continue;
        }
        if (result == CURLE_OK) {
            long status = 0;
            curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            request.CompleteResponse(status, std::move(transfer->responseBody),
                                     std::move(transfer->statusLine));
        } else if (transfer->tooLarge) {
            request.CompleteNetworkError("Response larger than " + std::to_string(transfer->maxBytes) +
                                         " bytes; transfer stopped");
        } else {
            request.CompleteNetworkError(TransportError(result, transfer->errorBuffer));
        }
        finished.push_back(transfer->request);
    }
    // How far each exchange still under way has come.
    for (const auto& [handle, transfer] : running) {
        curl_off_t received = 0, announced = -1;
        curl.easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl.easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        transfer->request->SetProgress(received, announced);
    }
    if (finished.size() != before) LaunchWaiting(finished);
}

void HttpClient::DeliverDueAnswers(std::vector<std::shared_ptr<HttpRequest>>& finished) {
    const double now = scriptedLatency.clock();
    // An answer that is due but not in yet is waited for: the scripted time is what counts.
    const auto giveUp = std::chrono::steady_clock::now() + HeldAnswerWaitLimit;
    auto dueUnanswered = [&] {
        for (const auto& [easy, transfer] : impl->running)
            if (transfer->due <= now) return true;
        for (const auto& transfer : impl->waiting)
            if (transfer->due <= now) return true;
        return false;
    };
    while (impl->multi && dueUnanswered() && std::chrono::steady_clock::now() < giveUp) {
        impl->LaunchWaiting(finished);
        CURLMcode polled = Curl().multi_poll(impl->multi, nullptr, 0, 50, nullptr);
        if (polled != CURLM_OK) {
            Log::Error(std::string("HttpClient: ") + Curl().multi_strerror(polled));
            break;
        }
        impl->Perform(finished);
    }
    std::vector<std::unique_ptr<Transfer>> due;
    std::erase_if(impl->held, [&](std::unique_ptr<Transfer>& transfer) {
        if (transfer->due > now) return false;
        due.push_back(std::move(transfer));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (auto& transfer : due) {
        HttpRequest& request = *transfer->request;
        if (transfer->networkError)
            request.CompleteNetworkError(std::move(transfer->error));
        else
            request.CompleteResponse(transfer->status, std::move(transfer->responseBody),
                                     std::move(transfer->statusLine));
        finished.push_back(transfer->request);
    }
}

size_t HttpClient::InFlight() const {
    return impl->waiting.size() + impl->running.size() + impl->held.size() + refused.size();
}

} // namespace eng
