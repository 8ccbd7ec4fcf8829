// SPDX-License-Identifier: MIT
#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>

namespace eng {

void to_json(nlohmann::json& j, const Sprite& s) {
    j = s.name;
}

} // namespace eng
