// SPDX-License-Identifier: MIT
#include "server/RouteHelpers.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <vector>

namespace jjserver {

// Holds the helpers that route handlers share: writing JSON answers, reading values out of a
// request, and checking names and bytes before use. The readers scan the request's text through
// string views and return owned strings, so a result does not depend on the request staying alive.
// An empty optional means the value is absent or malformed, and for ParseJsonBody also that the
// error answer is already in `res`, so the caller just returns. FormField builds on the
// unnamed-namespace scanners, which know nothing of requests.
long long ServerContext::Now() const {
    return wallClock ? wallClock() : static_cast<long long>(std::time(nullptr));
}

std::string ClientAddress(const ServerContext& context, const HttpRequest& req) {
    // Any client can send X-Real-IP itself, so the header counts only with trustProxy set. A
    // missing or empty header falls back to the peer address.
    if (context.trustProxy)
        if (auto real = req.Header("X-Real-IP"); real && !real->empty()) return std::string(*real);
    return req.remoteAddress;
}

void SendJson(HttpResponse& res, int status, const nlohmann::ordered_json& body) {
    res.status = status;
    // By default dump() throws on a string that is not valid UTF-8. The replace handler writes
    // U+FFFD for the bad bytes instead, so stored or echoed text cannot turn an answer into an
    // exception. The -1 keeps the output on one line.
    res.SetContent(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void SendError(HttpResponse& res, int status, std::string_view message) {
    SendJson(res, status, nlohmann::ordered_json{{"error", std::string(message)}});
}

void SendUnavailable(HttpResponse& res) {
    res.SetHeader("Retry-After", "1");
    SendError(res, 503, "the database cannot be reached; retry shortly");
}

// Needs no memory beyond a counter and two flags, however deep the text goes. With maxDepth 2,
// "[[1]]" passes and "[[[" fails at its third bracket. A stray closing bracket takes the depth
// below zero, but the parser stops with an error at that character and builds nothing after it.
bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> ParseJsonBody(const HttpRequest& req, HttpResponse& res) {
    // Both limits are checked before parsing, and depth comes first: a body that is too deep and
    // too large gets 400, not 413.
    if (!JsonDepthWithin(req.body, MaxJsonDepth)) {
        SendError(res, 400, "request body nests deeper than " + std::to_string(MaxJsonDepth) + " levels");
        return std::nullopt;
    }
    if (req.body.size() > MaxJsonBodyBytes) {
        SendError(res, 413,
                  "a JSON request body may hold at most " + std::to_string(MaxJsonBodyBytes) + " bytes");
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value. The valid body
    // "null" is not discarded; it is returned as a JSON null, so callers still have to check the
    // type.
    auto parsed = nlohmann::json::parse(req.body, nullptr, false);
    if (parsed.is_discarded()) {
        SendError(res, 400,
                  req.body.empty() ? "request body is empty; a JSON value was expected"
                                   : "request body is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

namespace {

// The value of `name` in an application/x-www-form-urlencoded text.
std::optional<std::string> EncodedField(std::string_view text, std::string_view name) {
    // For "a=1&b=2" the pairs end at 3 and 7, and start goes 0, 4, 8, which passes the size and
    // ends the loop. Empty text still gets one round with an empty pair, which the !pair.empty()
    // test turns away.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('&', start), text.size());
        std::string_view pair = text.substr(start, end - start);
        size_t equals = pair.find('=');
        // Without "=" the whole pair is the key, and the field counts as present with an empty
        // value.
        std::string_view rawKey = pair.substr(0, equals);
        // Decoding builds a new string, so it is done only for keys that contain an escape. The
        // first matching pair wins; later duplicates are not looked at.
        bool encoded = std::any_of(rawKey.begin(), rawKey.end(), [](char c) { return c == '%' || c == '+'; });
        if ((encoded ? PercentDecode(rawKey, true) == name : rawKey == name) && !pair.empty())
            return equals == std::string_view::npos ? std::string()
                                                    : PercentDecode(pair.substr(equals + 1), true);
        start = end + 1;
    }
    return std::nullopt;
}

// A parameter of a header value such as `multipart/form-data; boundary=xyz` or
// `form-data; name="field"`, quotes removed.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name) {
    size_t at = 0;
    // The search starts at the first ";", so the leading media type is never taken for a
    // parameter. In "multipart/form-data; boundary=xyz" that is index 19, the name runs from 21 to
    // the "=" at 29, and the rest is "xyz".
    while ((at = value.find(';', at)) != std::string_view::npos) {
        ++at;
        while (at < value.size() && value[at] == ' ')
            ++at;
        size_t equals = value.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        // `at` still stands on this parameter's name, so the next find moves on to the ";" that
        // follows it.
        if (!EqualsIgnoringCase(value.substr(at, equals - at), name)) continue;
        std::string_view rest = value.substr(equals + 1);
        // A quoted value may contain ";", so it ends at its closing quote; an unquoted one ends at
        // the next ";".
        if (!rest.empty() && rest.front() == '"') {
            size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) return std::nullopt;
            return std::string(rest.substr(1, close - 1));
        }
        return std::string(rest.substr(0, rest.find(';')));
    }
    return std::nullopt;
}

// The content of the multipart part named `name`; nullopt when it is missing or the body is malformed.
std::optional<std::string> MultipartField(std::string_view body, std::string_view boundary,
                                          std::string_view name) {
    // An empty boundary would make the delimiter a bare "--", which could match anywhere in the
    // content.
    if (boundary.empty()) return std::nullopt;
    std::string delimiter = "--" + std::string(boundary);
    size_t at = body.find(delimiter);
    // At the top of each round `at` stands on a delimiter. Two dashes after it end the body, and a
    // line break opens a part; anything else counts as malformed.
    while (at != std::string_view::npos) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") return std::nullopt; // closing delimiter
        if (body.substr(at, 2) != "\r\n") return std::nullopt;
        at += 2;
        size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string_view::npos) return std::nullopt;
        std::string_view head = body.substr(at, headEnd - at);
        size_t contentStart = headEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the content. A part with no delimiter after it was cut off and
        // is refused.
        size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos) return std::nullopt;
        std::optional<std::string> partName;
        for (size_t line = 0; line <= head.size();) {
            size_t lineEnd = std::min(head.find("\r\n", line), head.size());
            std::string_view text = head.substr(line, lineEnd - line);
            size_t colon = text.find(':');
            if (colon != std::string_view::npos &&
                EqualsIgnoringCase(text.substr(0, colon), "Content-Disposition"))
                partName = HeaderParameter(text.substr(colon + 1), "name");
            line = lineEnd + 2;
        }
        if (partName && *partName == name) return std::string(body.substr(contentStart, next - contentStart));
        // Skips only the line break, leaving `at` on the "--" of the next delimiter as the loop
        // expects.
        at = next + 2;
    }
    return std::nullopt;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::optional<std::string> FormField(const HttpRequest& req, const std::string& name) {
    // The query string wins over the body, even when its value is empty.
    if (auto value = EncodedField(req.query, name)) return value;
    auto type = req.Header("Content-Type");
    if (!type) return std::nullopt;
    // Compares a prefix because parameters such as "; charset=utf-8" may follow the media type.
    if (StartsWithIgnoringCase(*type, "application/x-www-form-urlencoded"))
        return EncodedField(req.body, name);
    if (StartsWithIgnoringCase(*type, "multipart/form-data")) {
        auto boundary = HeaderParameter(*type, "boundary");
        if (boundary) return MultipartField(req.body, *boundary, name);
    }
    return std::nullopt;
}

std::optional<std::string> CookieValue(const HttpRequest& req, std::string_view name) {
    for (const auto& [header, value] : req.headers) {
        if (!EqualsIgnoringCase(header, "Cookie")) continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            size_t end = std::min(rest.find(';'), rest.size());
            std::string_view pair = rest.substr(0, end);
            // Moves `rest` on before the pair is examined, so pairs without "=" are passed over
            // and the loop still ends.
            rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
            while (!pair.empty() && pair.front() == ' ')
                pair.remove_prefix(1);
            size_t equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == name)
                return std::string(pair.substr(equals + 1));
        }
    }
    return std::nullopt;
}

std::optional<std::string> BearerToken(const HttpRequest& req) {
    auto header = req.Header("Authorization");
    if (!header) return std::nullopt;
    std::string value(*header);
    constexpr std::string_view scheme = "Bearer ";
    // The scheme with its space is 7 characters; anything that short has no token.
    if (value.size() <= scheme.size()) return std::nullopt;
    if (!StartsWithIgnoringCase(value, scheme)) return std::nullopt;
    std::string token = value.substr(scheme.size());
    while (!token.empty() && token.back() == ' ')
        token.pop_back();
    while (!token.empty() && token.front() == ' ')
        token.erase(token.begin());
    if (token.empty()) return std::nullopt;
    return token;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    size_t n = std::max(a.size(), b.size());
    // Unequal lengths set the flag up front. Otherwise "a" and "a" followed by a zero byte would
    // compare equal, since the missing position is read as 0. volatile keeps the compiler from
    // dropping the remaining rounds once a difference is known.
    volatile unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff = diff | static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

eng::Result<std::string> RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes at `filled` until the buffer is full.
    while (filled < bytes) {
        ssize_t got = getrandom(raw.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return eng::Error{"the kernel's random source failed"};
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    // The bytes must be unsigned: a negative value shifted right would index before the table.
    // 0xAF becomes "af".
    for (unsigned char c : raw) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0x0F]);
    }
    return out;
}

namespace {
// Plain ranges do not depend on the locale and accept negative char values, which std::isalnum
// does not.
bool IsNameChar(char c, bool allowDot) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || (allowDot && c == '.');
}
} // namespace

bool IsSafeFolderName(std::string_view name) {
    // With neither dot nor slash allowed, a name cannot be ".." or reach into another directory.
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(c, false); });
}

bool IsSafePackageId(std::string_view id) {
    if (id.size() > 200 || (!id.empty() && id.front() == '.')) return false;
    // all_of is true for an empty range, which is how the empty id passes.
    return std::all_of(id.begin(), id.end(), [](char c) { return IsNameChar(c, true); });
}

bool LooksLikeJpeg(std::string_view bytes) {
    // char may be signed, in which case the byte 0xFF reads as -1 and would never equal 0xFF
    // without the cast.
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

} // namespace jjserver
