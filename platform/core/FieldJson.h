// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPath.h"
#include "platform/core/SceneObject.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

// How state fields appear when inspected: numbers, texts and booleans as themselves, vectors as lists,
// object references as the object's path (ObjectPath.h; null when empty), arrays as lists.
namespace eng {

template <class T> void to_json(nlohmann::json& j, const Ref<T>& r) {
    T* p = r.Get();
    if (!p) {
        j = nullptr;
    } else if constexpr (std::is_base_of_v<SceneObject, T>) {
        j = PathOf(*p);
    } else {
        j = PathOf(p->sceneObject());
    }
}

} // namespace eng
