// SPDX-License-Identifier: MIT
#include "platform/core/JsonOps.h"

#include <nlohmann/json.hpp>

namespace eng::jsonops {

// Each function forwards to one nlohmann::json operation, so that library's rules hold. Setters
// replace whatever the value held, of any kind. The typed getters throw when the stored kind does
// not convert, so a kind test belongs before them.
void SetNull(nlohmann::json& j) {
    j = nullptr;
}
void SetBool(nlohmann::json& j, bool value) {
    j = value;
}
void SetInt(nlohmann::json& j, int64_t value) {
    j = value;
}
void SetUnsigned(nlohmann::json& j, uint64_t value) {
    j = value;
}
void SetFloat(nlohmann::json& j, double value) {
    j = value;
}
void SetText(nlohmann::json& j, std::string_view value) {
    j = std::string(value);
}
void SetEmptyList(nlohmann::json& j) {
    j = nlohmann::json::array();
}
void SetEmptyObject(nlohmann::json& j) {
    j = nlohmann::json::object();
}
void Assign(nlohmann::json& j, const nlohmann::json& value) {
    j = value;
}
std::shared_ptr<const nlohmann::json> TextValue(std::string_view text) {
    return std::make_shared<const nlohmann::json>(std::string(text));
}
// A null `j` becomes a list first. The reference lasts only until the list next grows, which may
// move its items.
nlohmann::json& Append(nlohmann::json& j) {
    return j.emplace_back();
}
nlohmann::json& Member(nlohmann::json& j, std::string_view name) {
    return j[std::string(name)];
}

bool IsNull(const nlohmann::json& j) {
    return j.is_null();
}
bool IsBool(const nlohmann::json& j) {
    return j.is_boolean();
}
bool IsNumber(const nlohmann::json& j) {
    return j.is_number();
}
bool IsInteger(const nlohmann::json& j) {
    return j.is_number_integer();
}
bool IsText(const nlohmann::json& j) {
    return j.is_string();
}
bool IsList(const nlohmann::json& j) {
    return j.is_array();
}
bool IsObject(const nlohmann::json& j) {
    return j.is_object();
}
bool GetBool(const nlohmann::json& j) {
    return j.get<bool>();
}
// Refers to the text inside `j`, so it must not outlive that value or a change to it.
const std::string& GetText(const nlohmann::json& j) {
    return j.get_ref<const std::string&>();
}
// Counts items of a list or members of an object; null gives 0 and a text gives 1, not its length.
size_t Size(const nlohmann::json& j) {
    return j.size();
}
// The index is not checked: it must be below Size(list).
const nlohmann::json& At(const nlohmann::json& list, size_t index) {
    return list[index];
}
// A value that is not an object also gives null.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view name) {
    auto it = object.find(std::string(name));
    return it == object.end() ? nullptr : &*it;
}

// Unsigned is tested first because is_number_integer holds for unsigned values too. A parsed 5 is
// Unsigned, -5 is Integer and 5.0 is Float.
NumberKind KindOfNumber(const nlohmann::json& j) {
    if (j.is_number_unsigned()) return NumberKind::Unsigned;
    if (j.is_number_integer()) return NumberKind::Integer;
    return NumberKind::Float;
}
int64_t GetInt(const nlohmann::json& j) {
    return j.get<int64_t>();
}
uint64_t GetUnsigned(const nlohmann::json& j) {
    return j.get<uint64_t>();
}
double GetFloat(const nlohmann::json& j) {
    return j.get<double>();
}

} // namespace eng::jsonops
