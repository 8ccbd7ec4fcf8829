// SPDX-License-Identifier: MIT
#include "platform/ui/Graphic.h"

#include <nlohmann/json.hpp>

namespace eng {

void Graphic::Inspect(nlohmann::json& fields) const {
    fields["color"] = {color.r, color.g, color.b, color.a};
    fields["raycastTarget"] = raycastTarget;
}

} // namespace eng
