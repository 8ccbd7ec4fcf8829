// SPDX-License-Identifier: MIT
#include "platform/app/Config.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return !(a.is_number_integer() && b.is_number_float());
    return a.type() == b.type();
}
struct TextPosition {
    size_t line = 1, column = 1;
};

// Line and column (both from 1) of the character before byte `byte` (the parser counts from 1 and
// reports the byte that made it stop).
TextPosition PositionOf(const std::string& text, size_t byte) {
    TextPosition at;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

// The parser's own words without its exception tag and its own position, which is given once above.
std::string Reason(std::string what) {
    if (auto tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    if (auto colon = what.find(": "); what.starts_with("parse error at") && colon != std::string::npos)
        what.erase(0, colon + 2);
    return what;
}

} // namespace

void Config::SetCheck(std::string name, Check check) {
    JJ_ASSERT(values_.contains(name), "A setting's check needs the setting's built-in default first.");
    checks_[std::move(name)] = std::move(check);
}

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
        if (auto check = checks_.find(it.key()); check != checks_.end())
            if (std::string why = check->second(it.value()); !why.empty()) {
                error = "setting '" + it.key() + "' " + why + ", got " + it.value().dump();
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
    // Read no further than the limit: a configuration file is small, a device file never ends.
    const JsonLimits limits{1u << 20, 16, true};
    std::string text(limits.maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (auto refused = CheckJsonLimits(text, limits)) {
        error = path.string() + ": not read: " + *refused;
        return false;
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        const TextPosition at = PositionOf(text, e.byte);
        error = path.string() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                ": not valid JSON: " + Reason(e.what());
        return false;
    } catch (const nlohmann::json::exception& e) { // a number beyond a double's range (1e400)
        error = path.string() + ": not valid JSON: " + Reason(e.what());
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
