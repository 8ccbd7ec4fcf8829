// SPDX-License-Identifier: MIT
#include "publisher/JsonXmlHelperCalls.h"

#include "publisher/JsonXmlHelper.h"
#include "publisher/VexoBasicGameSettingsData.h"
#include "publisher/VexoGameListData.h"

#include <optional>

namespace {

using nlohmann::json;

// The operations for one record type T, over JSON.
template <eng::Record T> struct Ops {
    // A failed read answers null, not the default record, so a caller can tell "nothing was read"
    // from a record whose fields all hold their defaults.
    static json Answer(bool read, const T& record) { return read ? json(eng::RecordToJson(record)) : json(); }
    // The record a script wrote, read as the record's own reader reads it; none when it does not fit.
    static std::optional<T> Read(const json& in) {
        // Null, strings and arrays are turned away here before any read, so they add no log line.
        if (!in.is_object()) return std::nullopt;
        T record{};
        // integersFromText is not set here, unlike in JsonXmlHelper::ReadObject, so the option
        // keeps its default for records handed in as JSON.
        eng::JsonReadResult read = eng::JsonToRecord(eng::Json(in), record);
        eng::LogJsonRead(read, JjRecordName(&record));
        if (!read) return std::nullopt;
        return record;
    }
    static json LoadFromString(std::string text, bool isArray) {
        T target{};
        // With isArray false, "[{}]" loses its brackets, becomes "{}" and answers a record of
        // defaults; with isArray true it stays an array, which is not one object, and the answer
        // is null.
        const bool read = JsonXmlHelper::LoadFromString(target, std::move(text), isArray);
        return Answer(read, target);
    }
    static json LoadJsonValue(const std::string& text) {
        T target{};
        const bool read = JsonXmlHelper::LoadJsonValue(target, text);
        return Answer(read, target);
    }
    static json LoadFromObjToString(const json& record) {
        auto in = Read(record);
        // The answer is a JSON string holding the record's text, not a JSON object.
        return in ? json(JsonXmlHelper::LoadFromObjToString(*in)) : json();
    }
    static json LoadFromJson(const std::string& fileName) {
        T target{};
        const bool read = JsonXmlHelper::LoadFromJson(target, fileName);
        return Answer(read, target);
    }
    static bool SetToJson(const json& record, const std::string& fileName) {
        auto in = Read(record);
        // The && stops at a record that does not fit, so the file is then left as it was.
        return in && JsonXmlHelper::SetToJson(*in, fileName);
    }
    static json LoadFromXml(const std::string& fileName) {
        T target{};
        const bool read = JsonXmlHelper::LoadFromXml(target, fileName);
        // The file is XML but the answer is JSON, as with the other loaders.
        return Answer(read, target);
    }
    static bool SetToXml(const json& record, const std::string& fileName) {
        auto in = Read(record);
        return in && JsonXmlHelper::SetToXml(*in, fileName);
    }
};

// Calls `fn` with the Ops of the type named `type` (ReadJson has checked it is one of these).
template <class Fn> auto WithType(const JsonXmlHelperCalls::RecordType& type, Fn fn) {
    // The return type is deduced, so fn must return the same type for every Ops.
    if (type.name == "VexoBasicGameSettings") return fn(Ops<VexoBasicGameSettings>{});
    if (type.name == "VexoBasicGameSettingsData") return fn(Ops<VexoBasicGameSettingsData>{});
    if (type.name == "VexoGamesList") return fn(Ops<VexoGamesList>{});
    // Any other name, an empty one included, ends here; a new record type needs its own branch
    // above and an entry in kTypes.
    return fn(Ops<VexoGameListData>{});
}

} // namespace

bool ReadJson(const json& j, JsonXmlHelperCalls::RecordType& type) {
    static constexpr const char* kTypes[] = {"VexoBasicGameSettings", "VexoBasicGameSettingsData",
                                             "VexoGamesList", "VexoGameListData"};
    // Checked first because get<std::string>() throws on a value that is not a string.
    if (!j.is_string()) return false;
    for (const char* name : kTypes)
        if (j.get<std::string>() == name) {
            type.name = name;
            return true;
        }
    // An unknown name leaves `type` unchanged; the match is exact, case included.
    return false;
}

json JsonXmlHelperCalls::LoadFromString(const RecordType& type, std::string text, bool isArray) {
    // Moving from the captured text relies on WithType calling fn just once. Ops has no state: the
    // object passed only carries the record type.
    return WithType(type, [&](auto ops) { return ops.LoadFromString(std::move(text), isArray); });
}
json JsonXmlHelperCalls::LoadJsonValue(const RecordType& type, const std::string& text) {
    return WithType(type, [&](auto ops) { return ops.LoadJsonValue(text); });
}
json JsonXmlHelperCalls::LoadFromObjToString(const RecordType& type, const json& record) {
    return WithType(type, [&](auto ops) { return ops.LoadFromObjToString(record); });
}
json JsonXmlHelperCalls::LoadFromJson(const RecordType& type, const std::string& fileName) {
    return WithType(type, [&](auto ops) { return ops.LoadFromJson(fileName); });
}
bool JsonXmlHelperCalls::SetToJson(const RecordType& type, const json& record, const std::string& fileName) {
    return WithType(type, [&](auto ops) { return ops.SetToJson(record, fileName); });
}
json JsonXmlHelperCalls::LoadFromXml(const RecordType& type, const std::string& fileName) {
    return WithType(type, [&](auto ops) { return ops.LoadFromXml(fileName); });
}
bool JsonXmlHelperCalls::SetToXml(const RecordType& type, const json& record, const std::string& fileName) {
    // This lambda returns bool, so WithType does too, where the loaders make it return json.
    return WithType(type, [&](auto ops) { return ops.SetToXml(record, fileName); });
}
