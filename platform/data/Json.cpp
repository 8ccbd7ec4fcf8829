// SPDX-License-Identifier: MIT
#include "platform/data/Json.h"

#include "platform/core/Log.h"

namespace eng {

JsonParseResult ParseJson(std::string_view text) {
    JsonParseResult result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // what() already says line and column; the byte offset is what editors and hex dumps show.
        result.error = "JSON parse error at byte " + std::to_string(e.byte) + ": " + e.what();
    }
    return result;
}

void LogJsonRead(const JsonReadResult& result, std::string_view what) {
    if (!result.parsed) Log::Error(std::string(what) + ": " + result.error + "; nothing was read");
    for (const auto& note : result.notes)
        Log::Warning(std::string(what) + ": " + note);
}

namespace json_detail {

std::string MemberPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

std::string ElementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

void AddNote(std::vector<std::string>& notes, const std::string& path, const Json& j,
             std::string_view expected) {
    std::string where = path.empty() ? std::string("the top-level value") : "member '" + path + "'";
    std::string found;
    switch (j.type()) {
    case Json::value_t::object:
        found = "an object";
        break;
    case Json::value_t::array:
        found = "an array";
        break;
    case Json::value_t::string:
        found = "a text";
        break;
    case Json::value_t::boolean:
        found = "a boolean";
        break;
    default:
        found = j.is_number() ? "the number " + j.dump() : std::string(j.type_name());
        break;
    }
    notes.push_back(where + " is " + found + ", expected " + std::string(expected) + "; kept its value");
}

} // namespace json_detail
} // namespace eng
