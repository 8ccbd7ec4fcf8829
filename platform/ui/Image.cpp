// SPDX-License-Identifier: MIT
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace eng {

void Image::Inspect(nlohmann::json& fields) const {
    Graphic::Inspect(fields);
    fields["sprite"] = sprite.name;
    fields["fillAmount"] = fillAmount;
    fields["fillMethod"] = static_cast<int>(fillMethod);
    fields["preserveAspect"] = preserveAspect;
}

} // namespace eng
