// SPDX-License-Identifier: MIT
#include "platform/sdk/AdTypes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <nlohmann/json.hpp>

namespace eng {
namespace {
// Translates advert formats, positions, sizes and requests to and from their text and JSON forms,
// and checks the shape of ad identifiers. Each name table serves both directions, so a name
// written from it can be read back. Unknown values are written as "?", which the parsers refuse.
// The ReadJson functions return false on bad input and leave the caller's value as it was.
struct FormatNameEntry {
    AdFormat format;
    const char* name;
};
constexpr FormatNameEntry kFormatNames[] = {
    {AdFormat::Banner, "banner"},
    {AdFormat::MediumRectangle, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::RewardedInterstitial, "rewarded_interstitial"},
    {AdFormat::AppOpen, "app_open"},
};
struct PositionNameEntry {
    AdPosition position;
    const char* name;
};
constexpr PositionNameEntry kPositionNames[] = {
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "top_left"},
    {AdPosition::TopRight, "top_right"},
    {AdPosition::BottomLeft, "bottom_left"},
    {AdPosition::BottomRight, "bottom_right"},
    {AdPosition::Center, "center"},
};

bool Digits(std::string_view s) {
    // The cast is needed because isdigit is undefined for negative char values. An empty string
    // passes, so callers must check the length themselves.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool IdForm(std::string_view id, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The exact length, 11 + 16 + 1 + 10 = 38, is checked first; it makes the indexing below valid
    // and leaves exactly ten characters after the separator.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix) return false;
    id.remove_prefix(prefix.size());
    return Digits(id.substr(0, 16)) && id[16] == separator && Digits(id.substr(17));
}
} // namespace

const char* AdFormatName(AdFormat format) {
    for (const auto& e : kFormatNames)
        if (e.format == format) return e.name;
    return "?";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    for (const auto& e : kFormatNames)
        if (name == e.name) return e.format;
    return std::nullopt;
}

const char* AdPositionName(AdPosition position) {
    for (const auto& e : kPositionNames)
        if (e.position == position) return e.name;
    return "?";
}

std::optional<AdPosition> ParseAdPosition(std::string_view name) {
    for (const auto& e : kPositionNames)
        if (name == e.name) return e.position;
    // A second spelling accepted on input only; AdPositionName still gives "center".
    if (name == "centre") return AdPosition::Center;
    return std::nullopt;
}

bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

bool IsAdUnitIdForm(std::string_view id) {
    return IdForm(id, '/');
}
bool IsAppIdForm(std::string_view id) {
    return IdForm(id, '~');
}

void to_json(nlohmann::json& j, const AdSize& s) {
    // Written as an array, for example [320, 50]; ReadJson takes this form as well as an object.
    j = {s.width, s.height};
}
namespace {
bool WholeInt(const nlohmann::json& j, int& out) {
    // Refuses numbers stored as floating point, even 320.0.
    if (!j.is_number_integer()) return false;
    // The range is checked in the number's own 64-bit type before narrowing. Unsigned values need
    // their own test, since a huge one read as int64_t could turn negative and slip under INT_MAX.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > INT_MAX
                               : j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
        return false;
    out = j.get<int>();
    return true;
}
} // namespace

bool ReadJson(const nlohmann::json& j, AdSize& s) {
    const nlohmann::json* w = nullptr;
    const nlohmann::json* h = nullptr;
    // Either form must have exactly two entries, so an object with an extra key is refused. The
    // contains tests must precede the lookups, as a const json object may not be indexed by an
    // absent key.
    if (j.is_array() && j.size() == 2) {
        w = &j[0];
        h = &j[1];
    } else if (j.is_object() && j.size() == 2 && j.contains("width") && j.contains("height")) {
        w = &j["width"];
        h = &j["height"];
    } else {
        return false;
    }
    // Filled separately so that [320, "x"] fails without leaving a half-changed size in s.
    AdSize read;
    if (!WholeInt(*w, read.width) || !WholeInt(*h, read.height)) return false;
    s = read;
    return true;
}
void to_json(nlohmann::json& j, const AdRequest&) {
    // An explicit empty object, because a default json value would be written as null.
    j = nlohmann::json::object();
}
bool ReadJson(const nlohmann::json& j, AdPosition& position) {
    if (!j.is_string()) return false;
    auto parsed = ParseAdPosition(j.get<std::string>());
    if (parsed) position = *parsed;
    return parsed.has_value();
}
void to_json(nlohmann::json& j, AdPosition position) {
    j = AdPositionName(position);
}

} // namespace eng
