// SPDX-License-Identifier: MIT
#include "app/DriveArgs.h"

#include <set>

namespace app {

using nlohmann::json;

namespace {
// Checks the fields of one JSON command and turns them into typed values, or into an error that
// names the key. Field and Need find the value, the type readers test its JSON type before
// converting it, since a get of the wrong type throws, and NeedText and NeedNumber chain both
// steps. What Field and Need hand out points into the command, or to a shared null, so the command
// must outlive it.
eng::Error MustBe(const char* key, const char* what) {
    return eng::Error{std::string("\"") + key + "\" must be " + what};
}
} // namespace

const json& Field(const json& cmd, const char* key) {
    // Static because a reference to it is returned; a plain local would be gone by then.
    static const json absent;
    return cmd.contains(key) ? cmd[key] : absent;
}

eng::Result<const json*> Need(const json& cmd, const char* key) {
    if (!cmd.contains(key)) return eng::Error{std::string("missing \"") + key + "\""};
    return &cmd[key];
}

eng::Result<std::string> Text(const json& v, const char* key) {
    if (!v.is_string()) return MustBe(key, "a text");
    return v.get<std::string>();
}

eng::Result<double> Number(const json& v, const char* key) {
    if (!v.is_number()) return MustBe(key, "a number");
    return v.get<double>();
}

eng::Result<bool> Flag(const json& v, const char* key) {
    if (!v.is_boolean()) return MustBe(key, "true or false");
    return v.get<bool>();
}

eng::Result<double> Seconds(const json& v, const char* key) {
    // The type test comes first so that get cannot throw. Both ends pass: 86400 is taken, 86401
    // refused.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 86400)
        return MustBe(key, "a number of seconds from 0 to 86400");
    return v.get<double>();
}

eng::Result<eng::Vector2> Point(const json& v, const char* key) {
    // The size is tested before v[0] and v[1], as indexing a const json array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return MustBe(key, "[x, y] in screen coordinates from 0 to 1");
    return eng::Vector2{v[0].get<float>(), v[1].get<float>()};
}

eng::Result<std::string> NeedText(const json& cmd, const char* key) {
    JJ_TRY_SET(const json* v, Need(cmd, key));
    return Text(*v, key);
}

eng::Result<double> NeedNumber(const json& cmd, const char* key) {
    JJ_TRY_SET(const json* v, Need(cmd, key));
    return Number(*v, key);
}

eng::Result<eng::SceneObject*> ObjectAt(const eng::World& world, const std::string& text) {
    eng::ObjectLookup found = eng::FindByPath(world, text);
    if (found.object) return found.object;
    if (found.matches.empty()) return eng::Error{"no live object at '" + text + "'"};
    std::string paths;
    for (const std::string& p : found.matches)
        paths += (paths.empty() ? "" : ", ") + p;
    return eng::Error{"'" + text + "' names " + std::to_string(found.matches.size()) + " objects: " + paths +
                      "; name one by its path"};
}

eng::Result<void> OnlyKeys(const json& cmd, std::initializer_list<const char*> keys) {
    std::set<std::string> allowed{"cmd"};
    for (const char* k : keys)
        allowed.insert(k);
    // The message reads cmd["cmd"] untested, so the caller must have found a text there. With keys
    // {"x"}, the field "z" of a swipe gives: unknown key "z" for swipe.
    for (auto it = cmd.begin(); it != cmd.end(); ++it)
        if (!allowed.count(it.key()))
            return eng::Error{"unknown key \"" + it.key() + "\" for " + cmd["cmd"].get<std::string>()};
    return {};
}

} // namespace app
