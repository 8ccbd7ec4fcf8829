// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

// How state fields appear when inspected: numbers, texts and booleans as themselves, vectors as lists,
// object references as the object's name (null when empty), arrays as lists.
namespace eng {

inline void to_json(nlohmann::json& j, const Vector3& v) { j = {v.x, v.y, v.z}; }
inline void to_json(nlohmann::json& j, const Vector2& v) { j = {v.x, v.y}; }
inline void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }

template <class T>
void to_json(nlohmann::json& j, const Ref<T>& r) {
    T* p = r.Get();
    if (!p) {
        j = nullptr;
    } else if constexpr (std::is_base_of_v<GameObject, T>) {
        j = p->name;
    } else {
        j = p->gameObject().name;
    }
}

} // namespace eng
