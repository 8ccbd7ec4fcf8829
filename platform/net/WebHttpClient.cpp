// SPDX-License-Identifier: MIT
// HttpClient in the browser: each exchange is one emscripten_fetch (the page's XMLHttpRequest), which
// follows redirects, decodes compressed answers and limits connections per host itself (so the lanes
// make no difference here). Its callbacks run from the browser's event loop between frames; they only
// record how far an exchange has come and how it ended, and Poll reports the progress and completes the
// requests in the order they finished, as the curl client does.
#include "platform/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    std::string method;
    std::string body;
    std::vector<std::string> headerStrings; // name, value, name, value ...
    std::vector<const char*> headerPointers;
    unsigned timeoutMs = 0;
    size_t maxBytes = 0;
    uint64_t order = 0;
    // Body bytes the browser has received, and the length the answer announced (-1: none yet).
    int64_t received = 0;
    int64_t announced = -1;
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false; // the browser answered or gave up; `fetch` holds the outcome
    std::vector<Transfer*>* finishedList = nullptr; // the client's, which the callback adds to

    ~Transfer() {
        if (fetch) emscripten_fetch_close(fetch); // aborts an exchange still under way
    }
};

// Node (the headless test runs) has no XMLHttpRequest: there every request is a network error.
bool BrowserCanFetch() {
    return EM_ASM_INT({ return typeof XMLHttpRequest == "undefined" ? 0 : 1; }) != 0;
}

} // namespace

struct HttpClient::Impl {
    std::vector<std::unique_ptr<Transfer>> waiting; // handed to the browser by the next Poll
    std::vector<std::unique_ptr<Transfer>> running;
    std::vector<Transfer*> finishedOrder; // as the browser's callbacks came in
    uint64_t started = 0;

    static void Finished(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        transfer->finished = true;
        transfer->finishedList->push_back(transfer);
    }
    // The page's progress event: the bytes loaded so far (into the request's own buffer, so dataOffset
    // holds them all) of the total, which is 0 while the answer announces no length.
    static void Progressed(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        transfer->received = static_cast<int64_t>(fetch->dataOffset + fetch->numBytes);
        transfer->announced = fetch->totalBytes > 0 ? static_cast<int64_t>(fetch->totalBytes) : -1;
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    for (auto* list : {&impl->running, &impl->waiting})
        for (auto& transfer : *list)
            transfer->request->CompleteNetworkError("Request aborted: the HTTP client was shut down");
    impl->running.clear();
    impl->waiting.clear();
    CompleteRefused(nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, const char* method, std::string body,
                                               const char* contentType, const HttpHeaders& headers,
                                               HttpLane) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    if (Refuse(request, headers)) return request;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->method = method;
    transfer->body = std::move(body);
    transfer->maxBytes = maxResponseBytes;
    transfer->order = ++impl->started;
    transfer->timeoutMs = static_cast<unsigned>(timeout.count());
    transfer->finishedList = &impl->finishedOrder;
    if (contentType)
        transfer->headerStrings.insert(transfer->headerStrings.end(), {"Content-Type", contentType});
    for (const auto& [name, value] : headers)
        transfer->headerStrings.insert(transfer->headerStrings.end(), {name, value});
    impl->waiting.push_back(std::move(transfer));
    return request;
}

void HttpClient::Poll() {
    std::vector<std::shared_ptr<HttpRequest>> finished;
    CompleteRefused(&finished);
    std::vector<std::unique_ptr<Transfer>> waiting = std::move(impl->waiting);
    impl->waiting.clear();

    if (!Reachable()) {
        // As with curl: exchanges under way end now, in the order they started, then those not handed over.
        std::vector<std::unique_ptr<Transfer>> cut = std::move(impl->running);
        impl->running.clear();
        impl->finishedOrder.clear();
        for (auto& transfer : waiting)
            cut.push_back(std::move(transfer));
        waiting.clear();
        for (auto& transfer : cut) {
            transfer->request->CompleteNetworkError(kNoNetworkError);
            finished.push_back(transfer->request);
        }
    }

    static const bool canFetch = BrowserCanFetch();
    for (auto& transfer : waiting) {
        if (!canFetch) {
            transfer->request->CompleteNetworkError("this page has no XMLHttpRequest to send requests with");
            finished.push_back(transfer->request);
            continue;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, transfer->method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = transfer->timeoutMs;
        attr.userData = transfer.get();
        attr.onsuccess = &Impl::Finished;
        attr.onerror = &Impl::Finished;
        attr.onprogress = &Impl::Progressed;
        for (const std::string& s : transfer->headerStrings)
            transfer->headerPointers.push_back(s.c_str());
        transfer->headerPointers.push_back(nullptr);
        attr.requestHeaders = transfer->headerPointers.data();
        if (transfer->method == "POST") {
            attr.requestData = transfer->body.data();
            attr.requestDataSize = transfer->body.size();
        }
        transfer->fetch = emscripten_fetch(&attr, transfer->request->Url().c_str());
        impl->running.push_back(std::move(transfer));
    }

    std::vector<Transfer*> order = std::move(impl->finishedOrder);
    impl->finishedOrder.clear();
    for (Transfer* done : order) {
        auto it = std::find_if(impl->running.begin(), impl->running.end(),
                               [&](const auto& t) { return t.get() == done; });
        if (it == impl->running.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(*it);
        impl->running.erase(it);
        const emscripten_fetch_t* f = transfer->fetch;
        HttpRequest& request = *transfer->request;
        if (f->status == 0) {
            // The browser tells a page no more than this (refused, unreachable, blocked, timed out).
            request.CompleteNetworkError("the request failed before an answer came (" + request.Url() + ")");
        } else if (f->numBytes > transfer->maxBytes) {
            request.CompleteNetworkError("Response larger than " + std::to_string(transfer->maxBytes) +
                                         " bytes; transfer stopped");
        } else {
            std::string body(f->data ? f->data : "", static_cast<size_t>(f->numBytes));
            std::string line = "HTTP " + std::to_string(f->status);
            if (f->statusText[0]) line += std::string(" ") + f->statusText;
            request.CompleteResponse(f->status, std::move(body), std::move(line));
        }
        finished.push_back(transfer->request);
    }
    // How far each exchange still under way has come.
    for (const auto& transfer : impl->running)
        transfer->request->SetProgress(transfer->received, transfer->announced);

    for (auto& request : finished)
        request->RunCallback();
}

// A page cannot wait: the answers arrive between frames, from the browser's event loop.
void HttpClient::Poll(std::chrono::steady_clock::time_point) {
    Poll();
}

size_t HttpClient::InFlight() const {
    return impl->waiting.size() + impl->running.size() + refused.size();
}

} // namespace eng
