// SPDX-License-Identifier: MIT
#include "server/RecordJson.h"

#include <cstdint>
#include <limits>
#include <set>

#include "server/RouteHelpers.h"

namespace jjserver {
namespace {

// Reads member `name` into `out` when present; a member of another type is refused.
eng::Result<void> ReadInt(const nlohmann::json& in, const char* name, int& out) {
    // An absent member leaves out as the caller set it, so the record's default stands. A member
    // that is present but null is refused like any other wrong type.
    auto it = in.find(name);
    if (it == in.end()) return {};
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as int64_t would
    // turn into -1 and pass. A number written as 1.0 is a floating-point value and is refused.
    bool fits = it->is_number_integer() &&
                (it->is_number_unsigned() ? it->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                          : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) return eng::Error{std::string("\"") + name + "\" must be a 32-bit integer"};
    out = static_cast<int>(it->get<int64_t>());
    return {};
}

eng::Result<void> ReadText(const nlohmann::json& in, const char* name, std::string& out) {
    auto it = in.find(name);
    if (it == in.end()) return {};
    if (!it->is_string()) return eng::Error{std::string("\"") + name + "\" must be a string"};
    out = it->get<std::string>();
    return {};
}

} // namespace

// ordered_json writes members in the order they are added here, where plain json would sort them
// by name.
nlohmann::ordered_json SettingsToJson(const SettingsRecord& r) {
    nlohmann::ordered_json j;
    j["sno"] = r.sno;
    j["adsVisibility"] = r.adsVisibility;
    j["packageName"] = r.packageName;
    j["bigAd"] = r.bigAd;
    j["smallAd"] = r.smallAd;
    j["featureAd"] = r.featureAd;
    j["exitAd"] = r.exitAd;
    j["moregamesAd"] = r.moregamesAd;
    j["disableAdsVersions"] = r.disableAdsVersions;
    j["delayInAds"] = r.delayInAds;
    j["adsNetworkPriority"] = r.adsNetworkPriority;
    return j;
}

nlohmann::ordered_json GameToJson(const GameRow& row) {
    nlohmann::ordered_json j;
    j["sno"] = row.sno;
    j["packageName"] = row.packageName;
    j["appStoreId"] = row.appStoreId;
    return j;
}

// Checks the shape only: an object, known members, right types and a package name. Ranges and id
// syntax are left to CheckSettings.
eng::Result<SettingsRecord> SettingsFromJson(const nlohmann::json& in) {
    if (!in.is_object()) return eng::Error{"the settings record must be a JSON object"};
    // sno is accepted but never read, so a record written by SettingsToJson can be sent back as it
    // is, and the number in it has no effect.
    static const std::set<std::string> known = {"sno",
                                                "adsVisibility",
                                                "packageName",
                                                "bigAd",
                                                "smallAd",
                                                "featureAd",
                                                "exitAd",
                                                "moregamesAd",
                                                "delayInAds",
                                                "adsNetworkPriority",
                                                "disableAdsVersions"};
    // Refusing unknown names keeps a misspelled member from being dropped silently while its field
    // stays at the default.
    for (const auto& [name, value] : in.items()) {
        if (!known.count(name)) return eng::Error{"unknown member \"" + name + "\" in the settings record"};
    }
    SettingsRecord r;
    JJ_TRY(ReadText(in, "packageName", r.packageName));
    JJ_TRY(ReadInt(in, "adsVisibility", r.adsVisibility));
    JJ_TRY(ReadText(in, "bigAd", r.bigAd));
    JJ_TRY(ReadText(in, "smallAd", r.smallAd));
    JJ_TRY(ReadText(in, "featureAd", r.featureAd));
    JJ_TRY(ReadText(in, "exitAd", r.exitAd));
    JJ_TRY(ReadText(in, "moregamesAd", r.moregamesAd));
    JJ_TRY(ReadText(in, "disableAdsVersions", r.disableAdsVersions));
    JJ_TRY(ReadInt(in, "delayInAds", r.delayInAds));
    JJ_TRY(ReadInt(in, "adsNetworkPriority", r.adsNetworkPriority));
    // Covers a missing name and an empty one alike, provided the record starts with an empty name.
    if (r.packageName.empty()) return eng::Error{"\"packageName\" is required"};
    return r;
}

// Returns the first problem found, with the field it belongs to, or nullopt when all checks pass.
// The order of the checks decides which problem is reported when there are several.
std::optional<FieldProblem> CheckSettings(const SettingsRecord& r) {
    if (r.adsVisibility != 0 && r.adsVisibility != 1)
        return FieldProblem{"adsVisibility", "must be 0 (adverts off) or 1 (adverts on)"};
    if (r.adsNetworkPriority != 0 && r.adsNetworkPriority != 1)
        return FieldProblem{"adsNetworkPriority", "must be 0 or 1"};
    if (r.delayInAds < 0 || r.delayInAds > MaxDelayInAds)
        return FieldProblem{"delayInAds", "must be 0 to 86400 seconds"};
    if (r.disableAdsVersions.size() > 64 || !IsSafePackageId(r.disableAdsVersions))
        return FieldProblem{
            "disableAdsVersions",
            "must be empty or one version such as 1.2 (letters, digits, . _ -); the app compares "
            "the whole text, so a list would match no version"};
    const std::pair<const char*, const std::string*> adverts[] = {
        {"bigAd", &r.bigAd}, {"smallAd", &r.smallAd}, {"featureAd", &r.featureAd}, {"exitAd", &r.exitAd}};
    for (const auto& [name, value] : adverts)
        if (!IsSafePackageId(*value))
            return FieldProblem{
                name, "must be empty or one package id (letters, digits, . _ -, not starting with .)"};
    // An empty list is allowed, but once there is text every part must be an id. "a.b|c.d" gives
    // "a.b" from 0 to the bar at 3, then "c.d" from 4 to the end.
    if (!r.moregamesAd.empty()) {
        size_t start = 0;
        while (true) {
            size_t bar = r.moregamesAd.find('|', start);
            std::string id =
                r.moregamesAd.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            // Emptiness is tested by itself, as the fields above may be empty while an id in this
            // list may not. "a.b|" fails here, because the part after the last bar is empty.
            if (id.empty() || !IsSafePackageId(id))
                return FieldProblem{"moregamesAd", "must be package ids separated by |, none empty"};
            // Leaving only after the check makes sure the last id, which has no bar behind it, is
            // checked too.
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    return std::nullopt;
}

// All or nothing: the first bad row ends the reading with an error that names it, and no rows are
// returned.
eng::Result<std::vector<GameRow>> GamesFromJson(const nlohmann::json& in) {
    if (!in.is_array()) return eng::Error{"the games table must be a JSON array of rows"};
    std::vector<GameRow> rows;
    std::set<std::string> packages;
    std::set<int> numbers;
    for (const auto& item : in) {
        // Rows are appended at the end of each round, so the size plus one is the number of the
        // current row, counted from 1.
        std::string where = "row " + std::to_string(rows.size() + 1) + ": ";
        if (!item.is_object()) return eng::Error{where + "must be a JSON object"};
        for (const auto& [name, value] : item.items()) {
            if (name != "sno" && name != "packageName" && name != "appStoreId")
                return eng::Error{where + "unknown member \"" + name + "\""};
        }
        GameRow row;
        // The lambda gives JJ_TRY something to return from, so its error comes back here and gets
        // the row number in front, as in: row 2: "sno" must be a 32-bit integer.
        auto readRow = [&]() -> eng::Result<void> {
            JJ_TRY(ReadText(item, "packageName", row.packageName));
            JJ_TRY(ReadText(item, "appStoreId", row.appStoreId));
            return ReadInt(item, "sno", row.sno);
        };
        if (eng::Result<void> read = readRow(); !read) return eng::Error{where + read.error().message};
        if (row.packageName.empty()) return eng::Error{where + "\"packageName\" is required"};
        // 0 passes and stands for a row without a number.
        if (row.sno < 0) return eng::Error{where + "\"sno\" must be positive (or left out)"};
        // insert reports false in second when the value is already in the set, so one call both
        // looks up and remembers the name.
        if (!packages.insert(row.packageName).second)
            return eng::Error{where + "package \"" + row.packageName + "\" is listed twice"};
        // Only real numbers are compared, so several rows may leave theirs out in the same table.
        if (row.sno > 0 && !numbers.insert(row.sno).second)
            return eng::Error{where + "row number " + std::to_string(row.sno) + " is used twice"};
        // The set of names keeps its own copies, so moving the row away does not disturb the
        // duplicate check for later rows.
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace jjserver
