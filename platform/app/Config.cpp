// SPDX-License-Identifier: MIT
#include "platform/app/Config.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
// Turns installation settings from JSON text into checked entries of one table, and fills
// component fields from it. LoadFile reads a bounded amount of text, checks its limits, parses it
// and hands the result to Apply, adding the path to whatever goes wrong. Apply compares each
// member with the value the table holds and runs any check set for that name before it writes, so
// defaults and checks must be in place before overrides arrive. Failures in input come back as an
// Error, while a wrong name in code asserts.
bool SameKind(const nlohmann::json& a, const nlohmann::json& b) {
    // A whole number may replace a fractional one, but not the reverse: against 0.5 the value 2
    // passes, against 3 the value 2.5 is refused, since an integer setting would lose the
    // fraction.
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
    // Only a message that opens with a position is cut at its first colon; other errors keep their
    // full text.
    if (auto colon = what.find(": "); what.starts_with("parse error at") && colon != std::string::npos)
        what.erase(0, colon + 2);
    return what;
}

} // namespace

void Config::SetCheck(std::string name, Check check) {
    // The check is not run on the value already held, only on values that arrive through Apply
    // later. Setting a second check for a name replaces the first.
    JJ_ASSERT(values_.contains(name), "A setting's check needs the setting's built-in default first.");
    checks_[std::move(name)] = std::move(check);
}

const nlohmann::json& Config::Value(std::string_view name) const {
    auto it = values_.find(std::string(name));
    JJ_ASSERT(it != values_.end(), "Unknown configuration setting: add a built-in default for it first.");
    // The reference points into the table itself, so a later Apply that changes this setting shows
    // through it.
    return *it;
}

Result<void> Config::Apply(const nlohmann::json& overrides) {
    if (!overrides.is_object()) return Error{"settings must be a JSON object of names and values"};
    // This pass only validates. If the third member is bad, the first two have not been written
    // either.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto cur = values_.find(it.key());
        if (cur == values_.end()) return Error{"unknown setting '" + it.key() + "'"};
        if (!SameKind(*cur, it.value()))
            return Error{"setting '" + it.key() + "' expects a value like " + cur->dump()};
        // The check runs after the kind test, so it never sees text where the table holds a
        // number.
        if (auto check = checks_.find(it.key()); check != checks_.end())
            if (Result<void> kept = check->second(it.value()); !kept)
                return Error{"setting '" + it.key() + "' " + kept.error().message + ", got " +
                             it.value().dump()};
    }
    // Every key was found above, so indexing overwrites entries and never adds one.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        values_[it.key()] = it.value();
    return {};
}

Result<void> Config::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return Error{"cannot read configuration file " + path.string() + ": " + std::strerror(errno)};
    // Read no further than the limit: a configuration file is small, a device file never ends.
    const JsonLimits limits{1u << 20, 16, true};
    std::string text(limits.maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (Result<void> within = CheckJsonLimits(text, limits); !within)
        return Error{path.string() + ": not read: " + within.error().message};
    nlohmann::json parsed;
    try { // the parser reports by throwing: caught here, at the library's edge
        parsed = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        const TextPosition at = PositionOf(text, e.byte);
        return Error{path.string() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                     ": not valid JSON: " + Reason(e.what())};
    } catch (const nlohmann::json::exception& e) { // a number beyond a double's range (1e400)
        return Error{path.string() + ": not valid JSON: " + Reason(e.what())};
    }
    if (Result<void> applied = Apply(parsed); !applied)
        return Error{path.string() + ": " + applied.error().message};
    return {};
}

void ApplySettings(Component& component, const Config& config) {
    auto bad = component.Description().ApplySettings(&component, config.All());
    if (bad.empty()) return;
    const std::string message = std::string(component.ClassName()) + " reads the setting '" + bad.front() +
                                "', which the installation settings lack or hold with another type.";
    JJ_ASSERT(bad.empty(), message.c_str());
}

} // namespace eng
