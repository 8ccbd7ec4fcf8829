// SPDX-License-Identifier: MIT
#pragma once
// The few operations on a JSON value that the class descriptions (ClassDesc.h) need, called out of line, so
// that a header describing fields names nlohmann::json only by its forward declaration: parsing all of
// nlohmann/json in every component's includer cost three quarters of its compile time. Each behaves as the
// nlohmann::json operation it names (JsonOps.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng::jsonops {

void SetNull(nlohmann::json& j);
void SetBool(nlohmann::json& j, bool value);
void SetInt(nlohmann::json& j, int64_t value);
void SetUnsigned(nlohmann::json& j, uint64_t value);
void SetFloat(nlohmann::json& j, double value);
void SetText(nlohmann::json& j, std::string_view value);
void SetEmptyList(nlohmann::json& j);
void SetEmptyObject(nlohmann::json& j);
void Assign(nlohmann::json& j, const nlohmann::json& value);
// A new JSON string holding `text`.
std::shared_ptr<const nlohmann::json> TextValue(std::string_view text);
// A new null item at the end of the list `j`.
nlohmann::json& Append(nlohmann::json& j);
// j[name]: a null `j` becomes an object; a missing member is added as null.
nlohmann::json& Member(nlohmann::json& j, std::string_view name);

bool IsNull(const nlohmann::json& j);
bool IsBool(const nlohmann::json& j);
bool IsNumber(const nlohmann::json& j);
bool IsInteger(const nlohmann::json& j); // signed or unsigned, as is_number_integer
bool IsText(const nlohmann::json& j);
bool IsList(const nlohmann::json& j);
bool IsObject(const nlohmann::json& j);
bool GetBool(const nlohmann::json& j);
const std::string& GetText(const nlohmann::json& j);
size_t Size(const nlohmann::json& j);
const nlohmann::json& At(const nlohmann::json& list, size_t index);
// The member `name` of an object, or null when it has none.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view name);

enum class NumberKind { Integer, Unsigned, Float };
NumberKind KindOfNumber(const nlohmann::json& j); // j must be a number
int64_t GetInt(const nlohmann::json& j);
uint64_t GetUnsigned(const nlohmann::json& j);
double GetFloat(const nlohmann::json& j);

// j = value for a number or boolean, stored the way nlohmann::json stores it (signed, unsigned, float).
template <class T> void SetArithmetic(nlohmann::json& j, T value) {
    if constexpr (std::is_same_v<T, bool>)
        SetBool(j, value);
    else if constexpr (std::is_floating_point_v<T>)
        SetFloat(j, static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        SetInt(j, static_cast<int64_t>(value));
    else
        SetUnsigned(j, static_cast<uint64_t>(value));
}

// j.get<T>() for a number `j` and an arithmetic T: converted from whichever form it is stored in.
template <class T> T GetNumber(const nlohmann::json& j) {
    switch (KindOfNumber(j)) {
    case NumberKind::Integer:
        return static_cast<T>(GetInt(j));
    case NumberKind::Unsigned:
        return static_cast<T>(GetUnsigned(j));
    case NumberKind::Float:
        break;
    }
    return static_cast<T>(GetFloat(j));
}

} // namespace eng::jsonops
