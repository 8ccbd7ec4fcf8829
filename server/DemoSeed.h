// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "server/Database.h"

namespace jjserver {

// The package id the demo rows are made for unless --demo-package says otherwise.
inline constexpr const char* DefaultDemoPackage = "com.vexogames.joltjardare";

// Writes the demo data: a settings row for `appPackage` promoting three other demo games, those games in
// the games table, a default remote configuration with every advert format on, and a generated picture
// for every advert the settings row names and the legacy menu advert's "menuad.jpg". Rows are inserted or
// replaced by key; other rows stay.
eng::Result<void> SeedDemo(Database& db, const std::string& appPackage);

} // namespace jjserver
