// SPDX-License-Identifier: MIT
#include "platform/net/HttpRequest.h"

namespace eng {

void HttpRequest::OnDone(std::function<void(HttpRequest&)> callback) {
    onDone = std::move(callback);
    if (done) RunCallback();
}

void HttpRequest::CompleteNetworkError(std::string message) {
    done = true;
    networkError = true;
    status = 0;
    error = std::move(message);
}

void HttpRequest::CompleteResponse(long statusCode, std::string body, std::string statusLine) {
    done = true;
    status = statusCode;
    bytes.assign(body.begin(), body.end());
    text = std::move(body);
    if (statusCode >= 400)
        error = statusLine.empty() ? "HTTP error " + std::to_string(statusCode) : std::move(statusLine);
}

void HttpRequest::RunCallback() {
    // Moved out first so a callback that sets a new callback, or drops the last reference to the request
    // elsewhere, cannot run twice or destroy the function while it runs.
    auto callback = std::move(onDone);
    onDone = nullptr;
    if (callback) callback(*this);
}

} // namespace eng
