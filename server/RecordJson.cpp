// SPDX-License-Identifier: MIT
#include "server/RecordJson.h"

#include <cstdint>
#include <limits>
#include <set>

namespace jjserver {
namespace {

// Reads member `name` into `out` when present; a member of another type is refused.
eng::Result<void> ReadInt(const nlohmann::json& in, const char* name, int& out) {
    auto it = in.find(name);
    // An absent member leaves `out` untouched, so the default in the record stands.
    if (it == in.end()) return {};
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as int64_t would
    // become -1 and pass. 2147483648 is refused, -2147483648 is accepted, and 1.0 is refused
    // because JSON numbers with a fraction part are stored as floating point.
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
    // A JSON null is present but not a string, so it is refused and not taken as missing.
    if (!it->is_string()) return eng::Error{std::string("\"") + name + "\" must be a string"};
    out = it->get<std::string>();
    return {};
}

} // namespace

nlohmann::ordered_json SettingsToJson(const SettingsRecord& r) {
    // ordered_json keeps the order of insertion, where plain json would sort the names, so the
    // order of these assignments is the order in the output.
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

eng::Result<SettingsRecord> SettingsFromJson(const nlohmann::json& in) {
    if (!in.is_object()) return eng::Error{"the settings record must be a JSON object"};
    // "sno" is accepted but never read below, so the output of SettingsToJson can be edited and
    // uploaded again unchanged. A new settings field needs an entry here, a read below and a line
    // in SettingsToJson.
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
    for (const auto& [name, value] : in.items()) {
        if (!known.count(name)) return eng::Error{"unknown member \"" + name + "\" in the settings record"};
    }
    // Filled locally and returned only after every check, so a refused upload yields no half-read
    // record. Its sno stays 0.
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
    // One test covers both a missing member and an empty string, since either leaves the field
    // empty.
    if (r.packageName.empty()) return eng::Error{"\"packageName\" is required"};
    return r;
}

eng::Result<std::vector<GameRow>> GamesFromJson(const nlohmann::json& in) {
    if (!in.is_array()) return eng::Error{"the games table must be a JSON array of rows"};
    std::vector<GameRow> rows;
    // Both sets span the whole array, so a duplicate is found however far apart the two rows are.
    std::set<std::string> packages;
    std::set<int> numbers;
    for (const auto& item : in) {
        // Each earlier row was accepted, or the function would have returned, so the size plus one
        // is this row's position counted from 1.
        std::string where = "row " + std::to_string(rows.size() + 1) + ": ";
        if (!item.is_object()) return eng::Error{where + "must be a JSON object"};
        for (const auto& [name, value] : item.items()) {
            if (name != "sno" && name != "packageName" && name != "appStoreId")
                return eng::Error{where + "unknown member \"" + name + "\""};
        }
        GameRow row;
        // The lambda catches the early returns of the reads, so that the row position can be put
        // in front of whichever error comes back.
        auto readRow = [&]() -> eng::Result<void> {
            JJ_TRY(ReadText(item, "packageName", row.packageName));
            JJ_TRY(ReadText(item, "appStoreId", row.appStoreId));
            return ReadInt(item, "sno", row.sno);
        };
        if (eng::Result<void> read = readRow(); !read) return eng::Error{where + read.error().message};
        if (row.packageName.empty()) return eng::Error{where + "\"packageName\" is required"};
        // Zero passes and means the same as leaving the number out.
        if (row.sno < 0) return eng::Error{where + "\"sno\" must be positive (or left out)"};
        // insert reports false in `second` when the value was already in the set, so one call both
        // checks and records it.
        if (!packages.insert(row.packageName).second)
            return eng::Error{where + "package \"" + row.packageName + "\" is listed twice"};
        // Rows with number 0 skip the check; otherwise two rows without a number would count as
        // duplicates.
        if (row.sno > 0 && !numbers.insert(row.sno).second)
            return eng::Error{where + "row number " + std::to_string(row.sno) + " is used twice"};
        rows.push_back(std::move(row));
    }
    // An empty array is valid and gives an empty table.
    return rows;
}

} // namespace jjserver
