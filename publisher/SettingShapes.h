// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

// The shapes of the publisher's list settings, checked when they are set (a configuration file, the
// drive's config command), so a malformed value is refused with what is wrong instead of being dropped
// when the objects are made. Each refuses a malformed value with what the value must be.
namespace publisher {

// "placementRules": [{"range":[lo,hi],"object":NAME,"pos":[x,y,z]}, ...] with lo <= hi.
eng::Result<void> CheckPlacementRules(const nlohmann::json& rules);
// One rule of that list.
eng::Result<void> CheckPlacementRule(const nlohmann::json& rule);
// "sitesData": [{"siteName":TEXT, "website":TEXT, ...}, ...]; members among the six of a site, all texts
// (a missing one is empty).
eng::Result<void> CheckSitesData(const nlohmann::json& sites);

} // namespace publisher
