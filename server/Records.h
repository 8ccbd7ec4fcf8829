// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace jjserver {

// One row of the settings table; the field names are the JSON member names the app reads.
struct SettingsRecord {
    int sno = 0;
    int adsVisibility = 0;
    std::string packageName;
    std::string bigAd;
    std::string smallAd;
    std::string featureAd;
    std::string exitAd;
    std::string moregamesAd;
    std::string disableAdsVersions;
    int delayInAds = 0;
    int adsNetworkPriority = 0;
};

// One row of the more-games table.
struct GameRow {
    int sno = 0;
    std::string packageName;
    std::string appStoreId;
};

// Remote configuration of one package: boolean keys in the order they were stored.
using RemoteConfigValues = std::vector<std::pair<std::string, bool>>;

// The package id under which the fallback remote configuration is stored.
inline constexpr const char* DefaultConfigPackage = "*";

} // namespace jjserver
