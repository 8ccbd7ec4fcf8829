// SPDX-License-Identifier: MIT
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace eng {

// Exposes size as an x, y array and anchor as its enum number, beside sortingOrder.
void RectTransform::Inspect(nlohmann::json& fields) const {
    fields["size"] = {size.x, size.y};
    fields["anchor"] = static_cast<int>(anchor);
    fields["sortingOrder"] = sortingOrder;
}

} // namespace eng
