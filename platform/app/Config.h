// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

// Installation settings: a flat set of named values with built-in defaults, overridden by a JSON
// configuration file and by the drive interface. Only names that have a default exist.
class Config {
public:
    Config() = default;
    explicit Config(nlohmann::json defaults) : values_(std::move(defaults)) {}

    // Merges the file's members; refuses unreadable files, malformed JSON, unknown names or values of
    // another type, saying why. Nothing is applied then.
    Result<void> LoadFile(const std::filesystem::path& path);
    Result<void> Apply(const nlohmann::json& overrides);
    // A rule a setting's new values must keep (a range, a non-empty text): it refuses a value with what the
    // value must be ("must be 0 or more"). Applied by LoadFile and Apply, which then refuse the whole change
    // with the setting's name.
    using Check = std::function<Result<void>(const nlohmann::json&)>;
    void SetCheck(std::string name, Check check);
    bool Has(std::string_view name) const { return values_.contains(std::string(name)); }
    const nlohmann::json& Value(std::string_view name) const;
    const nlohmann::json& All() const { return values_; }

    bool GetBool(std::string_view name) const { return Value(name).get<bool>(); }
    int GetInt(std::string_view name) const { return Value(name).get<int>(); }
    std::string GetString(std::string_view name) const { return Value(name).get<std::string>(); }

private:
    nlohmann::json values_ = nlohmann::json::object();
    std::map<std::string, Check, std::less<>> checks_;
};

class Component;
// Fills the component's setting fields (JJ_SETTING) from `config`. A setting that is missing or of another
// type is a broken installation table: it asserts with the setting's name.
void ApplySettings(Component& component, const Config& config);

} // namespace eng
