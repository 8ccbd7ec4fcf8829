// SPDX-License-Identifier: MIT
#include "publisher/SettingShapes.h"

#include <array>
#include <cmath>

using nlohmann::json;

namespace publisher {
namespace {
constexpr const char* kRuleShape = R"({"range":[lo,hi],"object":NAME,"pos":[x,y,z]})";
constexpr std::array<const char*, 6> kSiteMembers{
    "siteName", "website", "privacyPolicyUrl", "termsOfUseUrl", "urlPlayStoreAccount", "urlAppStoreAccount"};

bool Numbers(const json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (const json& n : v)
        if (!n.is_number() || !std::isfinite(n.get<double>())) return false;
    return true;
}

std::string Item(size_t i) {
    return "item " + std::to_string(i + 1) + " ";
}
} // namespace

std::string PlacementRuleProblem(const json& rule) {
    if (!rule.is_object()) return std::string("is not an object like ") + kRuleShape;
    for (auto it = rule.begin(); it != rule.end(); ++it)
        if (it.key() != "range" && it.key() != "object" && it.key() != "pos")
            return "has the unknown member \"" + it.key() + "\" (a rule is " + kRuleShape + ")";
    if (!rule.contains("range") || !Numbers(rule["range"], 2))
        return "needs \"range\": [lo, hi], two numbers";
    if (rule["range"][0].get<double>() > rule["range"][1].get<double>())
        return "has a \"range\" whose low end is above its high end";
    if (!rule.contains("object") || !rule["object"].is_string() || rule["object"].get<std::string>().empty())
        return "needs \"object\": the name of the object to move";
    if (!rule.contains("pos") || !Numbers(rule["pos"], 3)) return "needs \"pos\": [x, y, z], three numbers";
    return "";
}

std::string PlacementRulesProblem(const json& rules) {
    if (!rules.is_array()) return std::string("must be a list of ") + kRuleShape;
    for (size_t i = 0; i < rules.size(); ++i)
        if (std::string why = PlacementRuleProblem(rules[i]); !why.empty())
            return "must be a list of rules: " + Item(i) + why;
    return "";
}

std::string SitesDataProblem(const json& sites) {
    if (!sites.is_array()) return "must be a list of sites";
    for (size_t i = 0; i < sites.size(); ++i) {
        const json& site = sites[i];
        if (!site.is_object()) return "must be a list of sites: " + Item(i) + "is not an object";
        for (auto it = site.begin(); it != site.end(); ++it) {
            bool known = false;
            for (const char* m : kSiteMembers)
                known = known || it.key() == m;
            if (!known)
                return "must be a list of sites: " + Item(i) + "has the unknown member \"" + it.key() +
                       "\" (a site has siteName, website, privacyPolicyUrl, termsOfUseUrl, "
                       "urlPlayStoreAccount, urlAppStoreAccount)";
            if (!it.value().is_string())
                return "must be a list of sites: " + Item(i) + "holds \"" + it.key() + "\" as " +
                       it.value().type_name() + ", not a text";
        }
    }
    return "";
}

} // namespace publisher
