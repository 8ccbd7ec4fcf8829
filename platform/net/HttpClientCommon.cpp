// SPDX-License-Identifier: MIT
// The part of HttpClient both builds share: the request kinds and the checks made before a request is
// handed to curl or to the browser.
#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <string_view>

namespace eng {

namespace {

bool ValidHeaderName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c > 32 && c < 127 && c != ':';
    });
}

bool ValidHeaderValue(const std::string& value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

} // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, const HttpHeaders& headers, HttpLane lane) {
    return Start(std::move(url), "GET", {}, nullptr, headers, lane);
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, const FormFields& formFields,
                                              const HttpHeaders& headers, HttpLane lane) {
    return Start(std::move(url), "POST", FormEncode(formFields), "application/x-www-form-urlencoded", headers,
                 lane);
}

std::shared_ptr<HttpRequest> HttpClient::PostJson(std::string url, std::string body,
                                                  const HttpHeaders& headers, HttpLane lane) {
    return Start(std::move(url), "POST", std::move(body), "application/json", headers, lane);
}

bool HttpClient::Refuse(const std::shared_ptr<HttpRequest>& request, const HttpHeaders& headers) {
    if (!Reachable()) {
        // Refused before any connection is made; the caller logs the error text it is handed.
        refused.emplace_back(request, kNoNetworkError);
        return true;
    }
    for (const auto& [name, value] : headers) {
        std::string why;
        if (!ValidHeaderName(name))
            why = "invalid request header name \"" + name + "\"";
        else if (!ValidHeaderValue(value))
            why = "request header \"" + name + "\" holds a line break";
        if (why.empty()) continue;
        Log::Warning("HttpClient: " + why + " (" + request->Url() + ")");
        refused.emplace_back(request, std::move(why));
        return true;
    }
    return false;
}

void HttpClient::CompleteRefused(std::vector<std::shared_ptr<HttpRequest>>* finished) {
    // Moved out first: a callback run later may make new requests that are refused in turn.
    auto now = std::move(refused);
    refused.clear();
    for (auto& [request, message] : now) {
        request->CompleteNetworkError(std::move(message));
        if (finished) finished->push_back(request);
    }
}

} // namespace eng
