// SPDX-License-Identifier: MIT
#include "platform/data/Json.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cstdint>

namespace eng {

// Guards JSON text before it is parsed and words the problems met while reading it.
// CheckJsonLimits makes one pass without building a tree, so oversized or deeply nested text is
// refused cheaply. The json_detail helpers build paths such as "a.b[2]" and turn them into
// messages: a misfit goes into the read state's single error, while a wrong type only adds a note.
// LogJsonRead then logs a failed parse as an error and each note as a warning.
Result<void> CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Error{"JSON text of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                     std::to_string(limits.maxBytes) + " bytes"};
    // Brackets count outside strings (and comments, where allowed); whether the text is well-formed is
    // the parser's business.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Skips the character after a backslash, so in "a\"[" the escaped quote does not end
            // the string and the bracket is not counted.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            // The outermost bracket is level 1: with maxDepth 2, "[[[" fails at byte 2.
            if (++depth > limits.maxDepth)
                return Error{"JSON text nested deeper than " + std::to_string(limits.maxDepth) +
                             " levels at byte " + std::to_string(i)};
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (c == '/' && limits.comments && i + 1 < text.size()) {
            if (text[i + 1] == '/') {
                i = text.find('\n', i);
                // Must stop here: incrementing npos would wrap i to 0 and scan the text again
                // without end.
                if (i == std::string_view::npos) break;
            } else if (text[i + 1] == '*') {
                i = text.find("*/", i + 2);
                if (i == std::string_view::npos) break;
                ++i;
            }
        }
    }
    return {};
}

void LogJsonRead(const JsonReadResult& result, std::string_view what) {
    if (!result.parsed) Log::Error(std::string(what) + ": " + result.error + "; nothing was read");
    for (const auto& note : result.notes)
        Log::Warning(std::string(what) + ": " + note);
}

namespace json_detail {

std::optional<std::int64_t> WholeNumberInText(const std::string& text, bool& tooLarge) {
    tooLarge = false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last || (*first != '-' && (*first < '0' || *first > '9'))) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (end != last) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        tooLarge = true;
        return std::nullopt;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::string DescribeParseError(const nlohmann::json::exception& e) {
    // what() already says line and column; the byte offset is what editors and hex dumps show.
    if (const auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        return "JSON parse error at byte " + std::to_string(p->byte) + ": " + p->what();
    return std::string("JSON text not read: ") + e.what(); // a number beyond a double's range
}

void SetMisfit(ReadState& state, const std::string& path, const Json& j, std::string_view field) {
    // The first misfit wins; later ones leave its message untouched.
    if (!state.error.empty()) return;
    std::string where = path.empty() ? std::string("the top-level value") : "member '" + path + "'";
    state.error = where + " holds the number " + j.dump() + ", which does not fit " + std::string(field);
}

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
        // Covers every number kind, signed, unsigned or floating; a null is named by type_name().
        found = j.is_number() ? "the number " + j.dump() : std::string(j.type_name());
        break;
    }
    notes.push_back(where + " is " + found + ", expected " + std::string(expected) + "; kept its value");
}

} // namespace json_detail
} // namespace eng
