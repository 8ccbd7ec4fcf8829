// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "server/Records.h"

namespace jjserver {

// The members in the order the settings script writes them.
nlohmann::ordered_json SettingsToJson(const SettingsRecord& record);
nlohmann::ordered_json GameToJson(const GameRow& row);

// Reads an admin upload. Integers must be JSON integers in 32-bit range, texts JSON strings; missing members
// keep 0 / empty; "packageName" is required and non-empty; "sno" is ignored (the database numbers rows);
// any other member is refused so that a misspelt name does not pass silently, with the reason.
eng::Result<SettingsRecord> SettingsFromJson(const nlohmann::json& in);

// A value the app would misread, and the member it is in.
struct FieldProblem {
    std::string field;
    std::string message;
};

// The checks a row passes before it is stored (the console's form makes the same ones): adsVisibility and
// adsNetworkPriority 0 or 1; delayInAds 0 to 86400 seconds; disableAdsVersions empty or one version (the
// app compares the whole text, so a list would match no version); bigAd, smallAd, featureAd, exitAd empty
// or a package id of the picture host's name set; moregamesAd such ids separated by "|".
std::optional<FieldProblem> CheckSettings(const SettingsRecord& record);
inline constexpr int MaxDelayInAds = 86400;

// Reads an admin upload of the whole games table: an array of {"packageName", "appStoreId", "sno"?}.
// Package ids and given row numbers must be unique.
eng::Result<std::vector<GameRow>> GamesFromJson(const nlohmann::json& in);

} // namespace jjserver
