// SPDX-License-Identifier: MIT
#include "platform/core/Scene.h"

#include <nlohmann/json.hpp>

namespace eng {

void to_json(nlohmann::json& j, const Template& t) {
    j = t.name;
}

} // namespace eng
