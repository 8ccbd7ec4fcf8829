// SPDX-License-Identifier: MIT
#include "publisher/SettingShapes.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace publisher {
namespace {
// Checks parsed JSON for the placement rules and the sites list against fixed shapes, answering
// success or an error that says what is wrong. The list checks walk their items in order, stop at
// the first bad one and put its position before the reason. CheckPlacementRule also serves callers
// holding a single rule, so its messages are fragments that continue a sentence begun by the
// caller, as in "A placement rule needs ...".
constexpr const char* kRuleShape = R"({"range":[lo,hi],"object":NAME,"pos":[x,y,z]})";
constexpr std::array<const char*, 6> kSiteMembers{
    "siteName", "website", "privacyPolicyUrl", "termsOfUseUrl", "urlPlayStoreAccount", "urlAppStoreAccount"};

// The length must match exactly, and integers count as numbers as well as fractions. The type test
// has to come first, because get<double>() throws on a text.
bool Numbers(const json& v, size_t count) {
    if (!v.is_array() || v.size() != count) return false;
    for (const json& n : v)
        if (!n.is_number() || !std::isfinite(n.get<double>())) return false;
    return true;
}

// Positions are told from one: index 0 gives "item 1 ". The trailing space lets the reason follow
// directly.
std::string Item(size_t i) {
    return "item " + std::to_string(i + 1) + " ";
}
} // namespace

eng::Result<void> CheckPlacementRule(const json& rule) {
    if (!rule.is_object()) return eng::Error{std::string("is not an object like ") + kRuleShape};
    // Unknown members are looked for before missing ones, so a misspelt "rnage" is reported by
    // that name and not as an absent "range".
    for (auto it = rule.begin(); it != rule.end(); ++it)
        if (it.key() != "range" && it.key() != "object" && it.key() != "pos")
            return eng::Error{"has the unknown member \"" + it.key() + "\" (a rule is " + kRuleShape + ")"};
    // Reading an absent key of a const json with [] is undefined, so contains() must stay ahead of
    // each lookup.
    if (!rule.contains("range") || !Numbers(rule["range"], 2))
        return eng::Error{"needs \"range\": [lo, hi], two numbers"};
    // Equal ends pass: [1.5, 1.5] is accepted, [2, 1] is refused.
    if (rule["range"][0].get<double>() > rule["range"][1].get<double>())
        return eng::Error{"has a \"range\" whose low end is above its high end"};
    if (!rule.contains("object") || !rule["object"].is_string() || rule["object"].get<std::string>().empty())
        return eng::Error{"needs \"object\": the name of the object to move"};
    if (!rule.contains("pos") || !Numbers(rule["pos"], 3))
        return eng::Error{"needs \"pos\": [x, y, z], three numbers"};
    return {};
}

eng::Result<void> CheckPlacementRules(const json& rules) {
    if (!rules.is_array()) return eng::Error{std::string("must be a list of ") + kRuleShape};
    for (size_t i = 0; i < rules.size(); ++i)
        if (eng::Result<void> rule = CheckPlacementRule(rules[i]); !rule)
            return eng::Error{"must be a list of rules: " + Item(i) + rule.error().message};
    return {};
}

eng::Result<void> CheckSitesData(const json& sites) {
    if (!sites.is_array()) return eng::Error{"must be a list of sites"};
    for (size_t i = 0; i < sites.size(); ++i) {
        const json& site = sites[i];
        if (!site.is_object()) return eng::Error{"must be a list of sites: " + Item(i) + "is not an object"};
        // Only members that are present are examined, so an empty object is a valid site.
        for (auto it = site.begin(); it != site.end(); ++it) {
            bool known = false;
            for (const char* m : kSiteMembers)
                known = known || it.key() == m;
            if (!known)
                return eng::Error{"must be a list of sites: " + Item(i) + "has the unknown member \"" +
                                  it.key() +
                                  "\" (a site has siteName, website, privacyPolicyUrl, termsOfUseUrl, "
                                  "urlPlayStoreAccount, urlAppStoreAccount)"};
            if (!it.value().is_string())
                return eng::Error{"must be a list of sites: " + Item(i) + "holds \"" + it.key() + "\" as " +
                                  it.value().type_name() + ", not a text"};
        }
    }
    return {};
}

} // namespace publisher
