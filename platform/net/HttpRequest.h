// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class HttpClient;

// One HTTP exchange started by HttpClient. Shared between the caller and the client: the client keeps it
// alive while it is in flight, the caller keeps it as long as it wants the result. Every accessor is valid
// at any time; the result accessors hold their final values once IsDone() is true and never change again.
// Main thread only.
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url; }

    bool IsDone() const { return done; }
    // The exchange did not produce an HTTP answer: refused connection, failed name lookup, time-out,
    // broken transfer, no network (kNoNetworkError), or a request that could not be started. Status() is 0
    // then.
    bool IsNetworkError() const { return networkError; }
    // An answer arrived with a status of 400 or more. Text() still holds the body the server sent.
    bool IsHttpError() const { return status >= 400; }
    // The final status after redirects; 0 until done and on network errors.
    long Status() const { return status; }
    // The response body as text: bytes that are not UTF-8 replaced by U+FFFD. Empty until done.
    const std::string& Text() const { return text; }
    // The response body exactly as received (pictures).
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    // Body bytes received so far as they came over the wire, and the length the answer announced
    // (Content-Length), -1 while none is known; brought up to date by each HttpClient::Poll while the
    // exchange runs (after a redirect, those of the answer being read).
    int64_t BytesReceived() const { return received; }
    int64_t BytesAnnounced() const { return announced; }
    // How far the download has come, 0 to 1: the bytes received of the announced length (0 while none is
    // announced), 1 once an answer is complete. A failed request keeps the fraction it had reached.
    float Progress() const;
    // A readable message when the request failed: the transport's reason for a network error, or the
    // status line (for example "HTTP/1.1 404 Not Found") for an HTTP error, made valid UTF-8. Empty on
    // success.
    const std::string& Error() const { return error; }

    // Sets the one completion callback, replacing any earlier one. It runs once, from HttpClient::Poll on
    // the main thread, after every result accessor holds its final value. Set on a request that is already
    // done, it runs at once, before OnDone returns. Do not destroy the client from inside the callback;
    // starting new requests there is fine.
    void OnDone(std::function<void(HttpRequest&)> callback);

private:
    friend class HttpClient;
    explicit HttpRequest(std::string address) : url(std::move(address)) {}
    void CompleteNetworkError(std::string message);
    void CompleteResponse(long statusCode, std::string body, std::string statusLine);
    void RunCallback();
    void SetProgress(int64_t bytesReceived, int64_t bytesAnnounced) {
        received = bytesReceived;
        announced = bytesAnnounced;
    }

    std::string url;
    bool done = false;
    bool networkError = false;
    int64_t received = 0;
    int64_t announced = -1;
    long status = 0;
    std::string text;
    std::vector<uint8_t> bytes;
    std::string error;
    std::function<void(HttpRequest&)> onDone;
};

} // namespace eng
