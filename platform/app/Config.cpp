// SPDX-License-Identifier: MIT
#include "platform/app/Config.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include "platform/core/Log.h"

#include <fstream>
#include <sstream>

namespace eng {
namespace {
bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return !(a.is_number_integer() && b.is_number_float());
    return a.type() == b.type();
}
} // namespace

const nlohmann::json& Config::Value(std::string_view name) const {
    auto it = values_.find(std::string(name));
    JJ_ASSERT(it != values_.end(), "Unknown configuration setting: add a built-in default for it first.");
    return *it;
}

bool Config::Apply(const nlohmann::json& overrides, std::string& error) {
    if (!overrides.is_object()) {
        error = "settings must be a JSON object of names and values";
        return false;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto cur = values_.find(it.key());
        if (cur == values_.end()) {
            error = "unknown setting '" + it.key() + "'";
            return false;
        }
        if (!SameKind(*cur, it.value())) {
            error = "setting '" + it.key() + "' expects a value like " + cur->dump();
            return false;
        }
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        values_[it.key()] = it.value();
    return true;
}

bool Config::LoadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read configuration file " + path.string();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = nlohmann::json::parse(ss.str(), nullptr, false, true);
    if (parsed.is_discarded()) {
        error = "configuration file " + path.string() + " is not valid JSON";
        return false;
    }
    if (!Apply(parsed, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

void ApplySettings(Component& component, const Config& config) {
    auto bad = component.Description().ApplySettings(&component, config.All());
    if (bad.empty()) return;
    const std::string message = std::string(component.ClassName()) + " reads the setting '" + bad.front() +
                                "', which the installation settings lack or hold with another type.";
    JJ_ASSERT(bad.empty(), message.c_str());
}

} // namespace eng
