// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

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

// Reads an admin upload of the whole games table: an array of {"packageName", "appStoreId", "sno"?}.
// Package ids and given row numbers must be unique.
eng::Result<std::vector<GameRow>> GamesFromJson(const nlohmann::json& in);

} // namespace jjserver
