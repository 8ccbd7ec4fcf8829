// SPDX-License-Identifier: MIT
#pragma once
#include "platform/data/Record.h"

#include <string>
#include <vector>

// One row of the publisher's games table.
struct VexoGameListData {
    int sno = 0;
    std::string packageName;
    std::string appStoreId;
};
JJ_JSON_FIELDS(VexoGameListData, sno, packageName, appStoreId)

// The games table, read as an object whose `gamesdata` member is the array of rows.
struct VexoGamesList {
    std::vector<VexoGameListData> gamesdata;

    // The App Store id of the first row with exactly this package id; empty when none has it.
    std::string GetAppStoreId(const std::string& packageName) const {
        for (const VexoGameListData& row : gamesdata)
            if (row.packageName == packageName) return row.appStoreId;
        return {};
    }
};
JJ_JSON_FIELDS(VexoGamesList, gamesdata)
