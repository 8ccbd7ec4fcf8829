// SPDX-License-Identifier: MIT
#pragma once
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/data/Xml.h"
#include "platform/storage/DataFiles.h"

#include <algorithm>
#include <string>
#include <string_view>

// Turns response texts and files into records by member name (a record lists its members with
// JJ_JSON_FIELDS). Failures log one error line and leave the target as it was; nothing throws. Files live
// below the app's data folder, in "JSON/" and "XML/"; a name that would reach outside it is refused.
class JsonXmlHelper {
public:
    // Unless `isArray`, every "[" and "]" anywhere in the text is deleted first (so an array of one row
    // becomes that row). The text must then be one JSON object; it is read into a fresh T (members it
    // lacks keep T's defaults, members T lacks are ignored) that replaces the target. False when the text
    // is not one object: the target is untouched.
    template <eng::Record T> static bool LoadFromString(T& target, std::string text, bool isArray) {
        if (!isArray) std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
        return ReadObject(target, text, JjRecordName(&target));
    }

    // Empty text leaves the target as it was.
    template <eng::Record T> static bool LoadJsonValue(T& target, const std::string& text) {
        if (text.empty()) return false;
        return ReadObject(target, text, JjRecordName(&target));
    }

    template <eng::Record T> static std::string LoadFromObjToString(const T& record) {
        return eng::RecordToJsonText(record);
    }

    // Data folder + "/JSON/" + name + ".json"; a missing file leaves the target as it was.
    template <eng::Record T> static bool LoadFromJson(T& target, const std::string& fileName) {
        auto text = Files().ReadText(JsonPath(fileName));
        if (!text) return false;
        return ReadObject(target, *text, fileName + ".json");
    }

    template <eng::Record T> static bool SetToJson(const T& record, const std::string& fileName) {
        return Files().WriteText(JsonPath(fileName), eng::RecordToJsonText(record));
    }

    // Data folder + "/XML/" + name + ".xml", read with the record's XML form; a document of another type
    // is an error. A missing file logs "File Not Exist".
    template <eng::Record T> static bool LoadFromXml(T& target, const std::string& fileName) {
        eng::DataFiles files = Files();
        if (!files.Exists(XmlPath(fileName))) {
            eng::Log::Error("File Not Exist");
            return false;
        }
        auto text = files.ReadText(XmlPath(fileName));
        if (!text) return false;
        T fresh{};
        eng::XmlReadResult read = eng::XmlTextToRecord(*text, fresh);
        eng::LogXmlRead(read, fileName + ".xml");
        if (!read) return false;
        target = std::move(fresh);
        return true;
    }

    template <eng::Record T> static bool SetToXml(const T& record, const std::string& fileName) {
        return Files().WriteText(XmlPath(fileName), eng::RecordToXml(record));
    }

private:
    template <eng::Record T> static bool ReadObject(T& target, std::string_view text, std::string_view what) {
        eng::Result<eng::Json> parsed = eng::ParseJson(text);
        if (!parsed) {
            eng::Log::Error(std::string(what) + ": " + parsed.error().message + "; nothing was read");
            return false;
        }
        if (!parsed->is_object()) {
            eng::Log::Error(std::string(what) + ": the text is not one JSON object; nothing was read");
            return false;
        }
        T fresh{};
        // The publisher's scripts answer database columns as text: "30" is the number 30 there.
        eng::JsonReadResult read = eng::JsonToRecord(*parsed, fresh, {.integersFromText = true});
        eng::LogJsonRead(read, what);
        if (!read) return false; // a member that does not fit its field: the whole text is refused
        target = std::move(fresh);
        return true;
    }
    static eng::DataFiles Files() { return eng::DataFiles(eng::Application::persistentDataPath()); }
    static std::string JsonPath(const std::string& name) { return "JSON/" + name + ".json"; }
    static std::string XmlPath(const std::string& name) { return "XML/" + name + ".xml"; }
};
