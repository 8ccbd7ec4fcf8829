// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/Result.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class SceneObject;
class World;
} // namespace eng

namespace app {

// Readers for a drive command's fields. Each gives the value of the type asked for or the Error the drive
// answers with; `key` names the field in that message. The value forms take the field itself, so a caller
// that has already found it (or a member of a nested object) checks it the same way.

// cmd[key], or null when the command has no such field (the type checks below then refuse it).
const nlohmann::json& Field(const nlohmann::json& cmd, const char* key);
// cmd[key]; refused as missing when absent.
eng::Result<const nlohmann::json*> Need(const nlohmann::json& cmd, const char* key);

eng::Result<std::string> Text(const nlohmann::json& v, const char* key);
eng::Result<double> Number(const nlohmann::json& v, const char* key);
eng::Result<bool> Flag(const nlohmann::json& v, const char* key);
// A number of seconds from 0 to 86400.
eng::Result<double> Seconds(const nlohmann::json& v, const char* key);
// [x, y] in screen coordinates from 0 to 1.
eng::Result<eng::Vector2> Point(const nlohmann::json& v, const char* key);

// A field that must be there, then of its type: "missing" comes before "must be".
eng::Result<std::string> NeedText(const nlohmann::json& cmd, const char* key);
eng::Result<double> NeedNumber(const nlohmann::json& cmd, const char* key);

// The live object a path or a bare name reaches (eng::FindByPath); a name that several objects carry is
// refused with their paths, so the script can pick one.
eng::Result<eng::SceneObject*> ObjectAt(const eng::World& world, const std::string& text);

// Refuses a field the command does not know (besides "cmd"), so a misspelt one is not silently ignored.
eng::Result<void> OnlyKeys(const nlohmann::json& cmd, std::initializer_list<const char*> keys);

} // namespace app
