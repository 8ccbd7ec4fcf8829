// SPDX-License-Identifier: MIT
#include "server/RecordJson.h"

#include <cstdint>
#include <limits>
#include <set>

namespace jjserver {
namespace {

bool ReadInt(const nlohmann::json& in, const char* name, int& out, std::string& error) {
    auto it = in.find(name);
    if (it == in.end()) return true;
    bool fits = it->is_number_integer() &&
                (it->is_number_unsigned() ? it->get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                          : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                it->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) {
        error = std::string("\"") + name + "\" must be a 32-bit integer";
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

bool ReadText(const nlohmann::json& in, const char* name, std::string& out, std::string& error) {
    auto it = in.find(name);
    if (it == in.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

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

bool SettingsFromJson(const nlohmann::json& in, SettingsRecord& out, std::string& error) {
    if (!in.is_object()) {
        error = "the settings record must be a JSON object";
        return false;
    }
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
        if (!known.count(name)) {
            error = "unknown member \"" + name + "\" in the settings record";
            return false;
        }
    }
    SettingsRecord r;
    bool ok = ReadText(in, "packageName", r.packageName, error) &&
              ReadInt(in, "adsVisibility", r.adsVisibility, error) && ReadText(in, "bigAd", r.bigAd, error) &&
              ReadText(in, "smallAd", r.smallAd, error) && ReadText(in, "featureAd", r.featureAd, error) &&
              ReadText(in, "exitAd", r.exitAd, error) && ReadText(in, "moregamesAd", r.moregamesAd, error) &&
              ReadText(in, "disableAdsVersions", r.disableAdsVersions, error) &&
              ReadInt(in, "delayInAds", r.delayInAds, error) &&
              ReadInt(in, "adsNetworkPriority", r.adsNetworkPriority, error);
    if (!ok) return false;
    if (r.packageName.empty()) {
        error = "\"packageName\" is required";
        return false;
    }
    out = std::move(r);
    return true;
}

bool GamesFromJson(const nlohmann::json& in, std::vector<GameRow>& out, std::string& error) {
    if (!in.is_array()) {
        error = "the games table must be a JSON array of rows";
        return false;
    }
    std::vector<GameRow> rows;
    std::set<std::string> packages;
    std::set<int> numbers;
    for (const auto& item : in) {
        std::string where = "row " + std::to_string(rows.size() + 1) + ": ";
        if (!item.is_object()) {
            error = where + "must be a JSON object";
            return false;
        }
        for (const auto& [name, value] : item.items()) {
            if (name != "sno" && name != "packageName" && name != "appStoreId") {
                error = where + "unknown member \"" + name + "\"";
                return false;
            }
        }
        GameRow row;
        if (!ReadText(item, "packageName", row.packageName, error) ||
            !ReadText(item, "appStoreId", row.appStoreId, error) || !ReadInt(item, "sno", row.sno, error)) {
            error = where + error;
            return false;
        }
        if (row.packageName.empty()) {
            error = where + "\"packageName\" is required";
            return false;
        }
        if (row.sno < 0) {
            error = where + "\"sno\" must be positive (or left out)";
            return false;
        }
        if (!packages.insert(row.packageName).second) {
            error = where + "package \"" + row.packageName + "\" is listed twice";
            return false;
        }
        if (row.sno > 0 && !numbers.insert(row.sno).second) {
            error = where + "row number " + std::to_string(row.sno) + " is used twice";
            return false;
        }
        rows.push_back(std::move(row));
    }
    out = std::move(rows);
    return true;
}

} // namespace jjserver
