// SPDX-License-Identifier: MIT
#pragma once
// JSON records by member name over nlohmann::json. A record lists its members with JJ_JSON_FIELDS
// (Record.h); reading matches JSON members to record members by name:
//   - a member missing from the JSON, or null, leaves the record's member as it is;
//   - a member of a type the record member cannot take leaves it as it is and adds a note;
//   - JSON members the record does not have are ignored.
// Text that is not JSON is an error and leaves the record untouched.

#include "platform/data/Record.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Member order is kept, so a record written out lists its members in declaration order.
using Json = nlohmann::ordered_json;

struct JsonParseResult {
    std::optional<Json> value; // empty when the text is not one JSON value
    std::string error;         // what is wrong and at which byte; empty on success
    explicit operator bool() const { return value.has_value(); }
};

// Parses exactly one JSON value; anything after it but white space is an error.
JsonParseResult ParseJson(std::string_view text);

struct JsonReadResult {
    bool parsed = true;             // false: the text was not JSON and the record was not touched
    std::string error;              // the parse error when !parsed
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

template <class> inline constexpr bool unsupportedMember = false;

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

template <class T>
void ReadValue(const Json& j, T& out, const std::string& path, std::vector<std::string>& notes) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean())
            out = j.get<bool>();
        else
            AddNote(notes, path, j, "a boolean");
    } else if constexpr (RecordInteger<T>) {
        if (auto v = IntegerFrom<T>(j))
            out = *v;
        else
            AddNote(notes, path, j, "an integer");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (j.is_number())
            out = j.get<T>();
        else
            AddNote(notes, path, j, "a number");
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
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            ReadValue(j[i], item, ElementPath(path, i), notes);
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
            ReadValue(*it, member, MemberPath(path, name), notes);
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
template <Record T> JsonReadResult JsonToRecord(const Json& j, T& rec) {
    JsonReadResult result;
    json_detail::ReadValue(j, rec, "", result.notes);
    return result;
}

template <Record T> JsonReadResult JsonTextToRecord(std::string_view text, T& rec) {
    auto parsed = ParseJson(text);
    if (!parsed) {
        JsonReadResult result;
        result.parsed = false;
        result.error = std::move(parsed.error);
        return result;
    }
    return JsonToRecord(*parsed.value, rec);
}

template <Record T> Json RecordToJson(const T& rec) {
    return json_detail::WriteValue(rec);
}

// indent < 0: one line; otherwise pretty-printed with that many spaces.
template <Record T> std::string RecordToJsonText(const T& rec, int indent = -1) {
    return RecordToJson(rec).dump(indent);
}

} // namespace eng
