// SPDX-License-Identifier: MIT
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace eng {

void Text::Inspect(nlohmann::json& fields) const {
    Graphic::Inspect(fields);
    fields["text"] = text;
    fields["fontSize"] = fontSize;
    fields["alignment"] = static_cast<int>(alignment);
}

} // namespace eng
