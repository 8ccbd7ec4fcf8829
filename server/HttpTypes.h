// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jjserver {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the routes see it: the HTTP layer has already enforced every size and time limit, so the
// body is complete and never larger than the configured maximum. The body is exactly the bytes sent
// (never inflated).
struct HttpRequest {
    std::string method; // as sent, e.g. "GET"
    std::string path;   // percent-decoded, without the query string
    std::string query;  // raw, without the "?"
    HeaderList headers;
    std::string body;
    std::string remoteAddress;         // the peer's address, or the proxy's client address when it is trusted
    std::vector<std::string> captures; // the route's placeholders, filled by the router
    // Who an admin request acts for, noted by AdminAuthorize before the route runs: an account's name and
    // role, or "admin token" with the role "token".
    std::string account;
    std::string role;

    // The first header of that name (compared without regard to case).
    std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    HeaderList headers; // besides Content-Type and Content-Length
    // Bytes made once and sent many times (the answer cache's): when set, they are the body and go out
    // from where they are kept instead of being copied into `body`; `shared` keeps them alive until sent.
    std::shared_ptr<const void> shared;
    std::string_view sharedBody;

    void SetContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
        shared.reset();
        sharedBody = {};
    }
    // `content` stays valid while `owner` lives.
    void ShareContent(std::shared_ptr<const void> owner, std::string_view content, std::string type) {
        body.clear();
        shared = std::move(owner);
        sharedBody = content;
        contentType = std::move(type);
    }
    std::string_view Body() const { return shared ? sharedBody : std::string_view(body); }
    void SetHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
    std::optional<std::string_view> Header(std::string_view name) const;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The client an address belongs to, for per-client limits: an IPv4 address as itself (also when written
// as IPv4-mapped IPv6), an IPv6 address by its /64 network, since one subscriber usually holds a whole /64.
std::string ClientGroup(const std::string& address);

// %XX decoding; a malformed escape stays as it is. `plusIsSpace` for form fields.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

} // namespace jjserver
