// SPDX-License-Identifier: MIT
#pragma once
#include "platform/data/Record.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// One of the publisher's own adverts: the app it promotes and, once downloaded, its picture.
struct InHouseAdsData {
    std::optional<eng::Sprite> sprite; // absent until its download has succeeded
    std::string appId;                 // package id of the promoted app; also its picture's base name
};
JJ_RECORD_FIELDS(InHouseAdsData, sprite, appId)

// Entries are shared with the downloads that fill them: a download still running for an entry that a new
// settings message has dropped completes into that entry, which no screen sees any more.
using InHouseAdsEntry = std::shared_ptr<InHouseAdsData>;

// Inspected as the entry's fields ({"sprite": name or null, "appId": ...}), or null.
void to_json(nlohmann::json& j, const InHouseAdsEntry& entry);
