// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Component.h"

#include <nlohmann/json.hpp>
#include <string>

// JsonXmlHelper's operations called by name (the drive), over the records the settings and more-games
// fetches read. Each takes the record type's name first: "VexoBasicGameSettings",
// "VexoBasicGameSettingsData", "VexoGamesList" or "VexoGameListData". A record goes in as a JSON object
// read by the record's own reader; a target slot comes back as the answer: the record read, or null when
// nothing was read (a target would keep its value). The operations are class-wide: no object holds this.
class JsonXmlHelperCalls : public eng::Component {
    JJ_COMPONENT_AS(JsonXmlHelperCalls, "JsonXmlHelper")
public:
    // One of the record types above, read from its name.
    struct RecordType {
        std::string name;
        friend bool ReadJson(const nlohmann::json& j, RecordType& type);
    };

    JJ_STATIC_METHOD(nlohmann::json, LoadFromString)(const RecordType& type, std::string text, bool isArray);
    JJ_STATIC_METHOD(nlohmann::json, LoadJsonValue)(const RecordType& type, const std::string& text);
    // Null when the JSON does not fit the record.
    JJ_STATIC_METHOD(nlohmann::json, LoadFromObjToString)
    (const RecordType& type, const nlohmann::json& record);
    JJ_STATIC_METHOD(nlohmann::json, LoadFromJson)(const RecordType& type, const std::string& fileName);
    // False when the JSON does not fit the record or the file cannot be written.
    JJ_STATIC_METHOD(bool, SetToJson)
    (const RecordType& type, const nlohmann::json& record, const std::string& fileName);
    JJ_STATIC_METHOD(nlohmann::json, LoadFromXml)(const RecordType& type, const std::string& fileName);
    JJ_STATIC_METHOD(bool, SetToXml)
    (const RecordType& type, const nlohmann::json& record, const std::string& fileName);
};
