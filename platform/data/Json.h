// SPDX-License-Identifier: MIT
#pragma once
// JSON records by member name over nlohmann::json. A record lists its members with JJ_JSON_FIELDS
// (Record.h); reading matches JSON members to record members by name:
//   - a member missing from the JSON, or null, leaves the record's member as it is;
//   - a member of a type the record member cannot take leaves it as it is and adds a note;
//   - JSON members the record does not have are ignored.
// Text that is not JSON, text beyond the limits below, and a number that does not fit its member (an integer
// out of the member's range or with a fraction, a float beyond float's range) are errors: the read fails
// and the record is left untouched.

#include "platform/core/Result.h"
#include "platform/data/Record.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Member order is kept, so a record written out lists its members in declaration order.
using Json = nlohmann::ordered_json;

// Limits for JSON text from outside the app (server answers, drive lines, configuration and stored files).
// A text beyond them is refused before anything is built from it: writers and copies of a JSON value
// recurse, so nothing deeper than maxDepth may ever exist.
struct JsonLimits {
    std::size_t maxBytes = 4u * 1024u * 1024u;
    int maxDepth = 64;     // nested arrays and objects; a scalar or an empty text is depth 0
    bool comments = false; // allow // and /* */ comments (configuration files)
};

// Refuses `text` beyond `limits`, saying which limit. Looks only at sizes and nesting.
Result<void> CheckJsonLimits(std::string_view text, const JsonLimits& limits);

namespace json_detail {
std::string DescribeParseError(const nlohmann::json::exception& e);
}

// Parses exactly one JSON value within `limits` as J (nlohmann::json, or Json to keep member order).
// Never throws: malformed text, a number out of range (1e400) or text beyond the limits is an Error that
// says what is wrong and at which byte.
template <class J> Result<J> ParseJsonAs(std::string_view text, const JsonLimits& limits = {}) {
    JJ_TRY(CheckJsonLimits(text, limits));
    try { // the parser reports by throwing: caught here, at the library's edge
        return J::parse(text.begin(), text.end(), nullptr, true, limits.comments);
    } catch (const nlohmann::json::exception& e) {
        return Error{json_detail::DescribeParseError(e)};
    }
}

// The text of `j` for the wire; text that is not UTF-8 (which parsing never lets in) is replaced rather
// than thrown over. indent < 0: one line.
template <class J> std::string DumpJson(const J& j, int indent = -1) {
    return j.dump(indent, ' ', false, J::error_handler_t::replace);
}

// Parses exactly one JSON value, member order kept; anything after it but white space is an error.
inline Result<Json> ParseJson(std::string_view text, const JsonLimits& limits = {}) {
    return ParseJsonAs<Json>(text, limits);
}

// How a record is read. `integersFromText`: a text holding a whole number ("30", "-1") fills an integer
// field as that number (services over databases that answer every column as text); a text that holds none
// keeps the field's value with a note, one that does not fit refuses the read. Other fields are unchanged.
struct JsonReadOptions {
    bool integersFromText = false;
};

struct JsonReadResult {
    bool parsed = true;             // false: the read failed (see error) and the record was not touched
    std::string error;              // why, when !parsed
    std::vector<std::string> notes; // one line per member that kept its value because of its JSON type
    explicit operator bool() const { return parsed; }
};

// Logs a read for `what` (e.g. "settings answer"): the parse error as an error line, each note as a warning.
void LogJsonRead(const JsonReadResult& result, std::string_view what);

namespace json_detail {

void AddNote(std::vector<std::string>& notes, const std::string& path, const Json& j,
             std::string_view expected);
std::string MemberPath(const std::string& parent, std::string_view name);
std::string ElementPath(const std::string& parent, std::size_t index);

// What a read collects: notes for members that kept their values, and the first error, which ends it.
struct ReadState {
    std::vector<std::string> notes;
    std::string error;
    JsonReadOptions options;
};
void SetMisfit(ReadState& state, const std::string& path, const Json& j, std::string_view field);

template <RecordInteger T> std::string IntegerName() {
    return std::to_string(sizeof(T) * 8) + (std::is_signed_v<T> ? "-bit integer" : "-bit unsigned integer");
}

template <class> inline constexpr bool unsupportedMember = false;

// The whole number a text holds: an optional minus and digits, nothing else; nullopt otherwise. Within
// 64 bits; a number beyond them is out of every field's range, told apart by `tooLarge`.
std::optional<std::int64_t> WholeNumberInText(const std::string& text, bool& tooLarge);

template <RecordInteger T> std::optional<T> IntegerFrom(const Json& j) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (std::in_range<T>(u)) return static_cast<T>(u);
    } else if (j.is_number_integer()) {
        auto s = j.get<std::int64_t>();
        if (std::in_range<T>(s)) return static_cast<T>(s);
    } else if (j.is_number_float()) {
        // 3.0 is an integer on the wire of some services; 3.5 is not.
        double d = j.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) {
            auto s = static_cast<std::int64_t>(d);
            if (std::in_range<T>(s)) return static_cast<T>(s);
        }
    }
    return std::nullopt;
}

template <class T> void ReadValue(const Json& j, T& out, const std::string& path, ReadState& state) {
    auto& notes = state.notes;
    if (!state.error.empty()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            AddNote(notes, path, j, "a boolean");
    } else if constexpr (RecordInteger<T>) {
        if (j.is_string() && state.options.integersFromText) {
            bool tooLarge = false;
            if (auto n = WholeNumberInText(j.get<std::string>(), tooLarge); n && std::in_range<T>(*n))
                out = static_cast<T>(*n);
            else if (n || tooLarge)
                SetMisfit(state, path, j, "a " + IntegerName<T>());
            else
                AddNote(notes, path, j, "an integer");
        } else if (!j.is_number())
            AddNote(notes, path, j, "an integer");
        else if (auto v = IntegerFrom<T>(j))
            out = *v;
        else
            SetMisfit(state, path, j, "a " + IntegerName<T>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            AddNote(notes, path, j, "a number");
            return;
        }
        // Parsed numbers are finite; a double beyond float's range would be undefined to convert.
        const double d = j.get<double>();
        if (std::is_same_v<T, float> && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            SetMisfit(state, path, j, "a float");
        else
            out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string())
            out = j.get<std::string>();
        else
            AddNote(notes, path, j, "a text");
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            AddNote(notes, path, j, "an array");
            return;
        }
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size() && state.error.empty(); ++i) {
            typename T::value_type item{};
            ReadValue(j[i], item, ElementPath(path, i), state);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Record<T>) {
        if (!j.is_object()) {
            AddNote(notes, path, j, "an object");
            return;
        }
        JjVisitFields(out, [&](const char* name, auto& member) {
            auto it = j.find(name);
            if (it == j.end() || it->is_null()) return;
            ReadValue(*it, member, MemberPath(path, name), state);
        });
    } else {
        static_assert(unsupportedMember<T>,
                      "record members may be integers, bool, float, double, std::string, "
                      "records (JJ_RECORD_FIELDS) or std::vector of these");
    }
}

template <class T> Json WriteValue(const T& v) {
    if constexpr (Record<T>) {
        Json obj = Json::object();
        JjVisitFields(v, [&](const char* name, const auto& member) { obj[name] = WriteValue(member); });
        return obj;
    } else if constexpr (IsVector<T>::value) {
        Json arr = Json::array();
        for (const auto& item : v)
            arr.push_back(WriteValue<typename T::value_type>(item));
        return arr;
    } else {
        return Json(v);
    }
}

} // namespace json_detail

// Reads `j` into `rec` as it stands: members the JSON lacks keep rec's values (pass a fresh record to get
// the type's defaults for them).
template <Record T> JsonReadResult JsonToRecord(const Json& j, T& rec, JsonReadOptions options = {}) {
    JsonReadResult result;
    json_detail::ReadState state;
    state.options = options;
    T read = rec; // a read that fails half-way must leave rec as it was
    json_detail::ReadValue(j, read, "", state);
    result.notes = std::move(state.notes);
    if (!state.error.empty()) {
        result.parsed = false;
        result.error = std::move(state.error);
        return result;
    }
    rec = std::move(read);
    return result;
}

template <Record T> JsonReadResult JsonTextToRecord(std::string_view text, T& rec) {
    auto parsed = ParseJson(text);
    if (!parsed) {
        JsonReadResult result;
        result.parsed = false;
        result.error = std::move(parsed).error().message;
        return result;
    }
    return JsonToRecord(*parsed, rec);
}

template <Record T> Json RecordToJson(const T& rec) {
    return json_detail::WriteValue(rec);
}

// indent < 0: one line; otherwise pretty-printed with that many spaces.
template <Record T> std::string RecordToJsonText(const T& rec, int indent = -1) {
    return DumpJson(RecordToJson(rec), indent);
}

} // namespace eng
