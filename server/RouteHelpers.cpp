// SPDX-License-Identifier: MIT
#include "server/RouteHelpers.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace jjserver {

void SendJson(httplib::Response& res, int status, const nlohmann::ordered_json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void SendError(httplib::Response& res, int status, std::string_view message) {
    SendJson(res, status, nlohmann::ordered_json{{"error", std::string(message)}});
}

std::optional<nlohmann::json> ParseJsonBody(const httplib::Request& req, httplib::Response& res) {
    auto parsed = nlohmann::json::parse(req.body, nullptr, false);
    if (parsed.is_discarded()) {
        SendError(res, 400,
                  req.body.empty() ? "request body is empty; a JSON value was expected"
                                   : "request body is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> FormField(const httplib::Request& req, const std::string& name) {
    if (req.has_param(name.c_str())) return req.get_param_value(name.c_str());
    if (req.is_multipart_form_data() && req.has_file(name.c_str()))
        return req.get_file_value(name.c_str()).content;
    return std::nullopt;
}

std::optional<std::string> BearerToken(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return std::nullopt;
    std::string value = req.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    if (value.size() <= scheme.size()) return std::nullopt;
    bool schemeMatches = std::equal(scheme.begin(), scheme.end(), value.begin(),
                                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    if (!schemeMatches) return std::nullopt;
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
    volatile unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff = diff | static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    size_t filled = 0;
    while (filled < bytes) {
        ssize_t got = getrandom(raw.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the kernel's random source failed");
        }
        filled += static_cast<size_t>(got);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char c : raw) {
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0x0F]);
    }
    return out;
}

namespace {
bool IsNameChar(char c, bool allowDot) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || (allowDot && c == '.');
}
} // namespace

bool IsSafeFolderName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(c, false); });
}

bool IsSafePackageId(std::string_view id) {
    if (id.size() > 200 || (!id.empty() && id.front() == '.')) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return IsNameChar(c, true); });
}

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

} // namespace jjserver
