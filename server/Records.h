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

// What the store holds of a picture, without its bytes.
struct ImageInfo {
    std::string folder;
    std::string packageId;
    long long bytes = 0;
};

// A console account. The password is kept only as an Argon2id hash string.
struct Account {
    std::string name;
    std::string role; // "viewer", "editor" or "admin"
    std::string passwordHash;
    long long createdAt = 0; // seconds since the epoch
};

// A signed-in console session, found by the hash of its cookie; the account's role as it is now.
struct Session {
    std::string account;
    std::string role;
    std::string csrfToken;
    long long expiresAt = 0; // seconds since the epoch
};

// One change made through the admin routes: who, when, what, and the values before and after as JSON
// texts ("null" for nothing).
struct HistoryEntry {
    long long id = 0;
    long long at = 0; // seconds since the epoch
    std::string account;
    std::string action; // e.g. "settings", "moregames", "image", "remote-config", "account"
    std::string target; // the package, picture or account changed
    std::string before;
    std::string after;
};

// The package id under which the fallback remote configuration is stored.
inline constexpr const char* DefaultConfigPackage = "*";

} // namespace jjserver
