// SPDX-License-Identifier: MIT
#include "server/HttpTypes.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace jjserver {
namespace {

// Text helpers behind the request and response types: header lookup without regard to case,
// percent-decoding, and the reduction of a client address to a key for per-client limits. Both
// Header methods share one linear search over the header list. No state is kept and no error is
// reported: text that cannot be interpreted comes back unchanged, and an absent header is nullopt.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool NeedsDecoding(std::string_view text, bool plusIsSpace) {
    for (char c : text)
        if (c == '%' || (plusIsSpace && c == '+')) return true;
    return false;
}

// The returned view points into the list's own string, so it must not outlive that header or a
// change to the list.
std::optional<std::string_view> Find(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoringCase(key, name)) return std::string_view(value);
    return std::nullopt;
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    return Find(headers, name);
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
    return Find(headers, name);
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    // Most texts (paths, form names and values) hold nothing to decode.
    if (!NeedsDecoding(text, plusIsSpace)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%2B" gives 2 * 16 + 11 = 43, a "+"; the continue below keeps this decoded plus
                // from being turned into a space.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string ClientGroup(const std::string& address) {
    in6_addr v6{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(v6.s6_addr, mapped, sizeof mapped) == 0) {
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, v6.s6_addr + 12, text, sizeof text)) return text;
    }
    // Clearing the last 8 of the 16 bytes leaves the network half, so every host of one /64 yields
    // the same text.
    std::memset(v6.s6_addr + 8, 0, 8);
    char text[INET6_ADDRSTRLEN];
    if (!inet_ntop(AF_INET6, &v6, text, sizeof text)) return address;
    return std::string(text) + "/64";
}

} // namespace jjserver
