// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The shapes of the publisher's list settings, checked when they are set (a configuration file, the
// drive's config command), so a malformed value is refused with what is wrong instead of being dropped
// when the objects are made. Each answers "" for a good value, else what the value must be.
namespace publisher {

// "placementRules": [{"range":[lo,hi],"object":NAME,"pos":[x,y,z]}, ...] with lo <= hi.
std::string PlacementRulesProblem(const nlohmann::json& rules);
// One rule of that list ("" when it is well formed).
std::string PlacementRuleProblem(const nlohmann::json& rule);
// "sitesData": [{"siteName":TEXT, "website":TEXT, ...}, ...]; members among the six of a site, all texts
// (a missing one is empty).
std::string SitesDataProblem(const nlohmann::json& sites);

} // namespace publisher
