// SPDX-License-Identifier: MIT
#include "platform/net/HttpRequest.h"

#include "platform/core/Utf8.h"

#include <algorithm>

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
    MakeValidUtf8InPlace(error); // transport messages quote addresses and server bytes
}

void HttpRequest::CompleteResponse(long statusCode, std::string body, std::string statusLine) {
    done = true;
    status = statusCode;
    bytes.assign(body.begin(), body.end());
    text = std::move(body);
    MakeValidUtf8InPlace(text);
    if (statusCode >= 400)
        error = statusLine.empty() ? "HTTP error " + std::to_string(statusCode) : std::move(statusLine);
    MakeValidUtf8InPlace(error);
}

float HttpRequest::Progress() const {
    if (done && !networkError) return 1.0f;
    if (announced <= 0) return 0.0f;
    return static_cast<float>(std::min(received, announced)) / static_cast<float>(announced);
}

void HttpRequest::RunCallback() {
    // Moved out first so a callback that sets a new callback, or drops the last reference to the request
    // elsewhere, cannot run twice or destroy the function while it runs.
    auto callback = std::move(onDone);
    onDone = nullptr;
    if (callback) callback(*this);
}

} // namespace eng
