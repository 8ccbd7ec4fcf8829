// SPDX-License-Identifier: MIT
#include "ads/EventList.h"

#include <nlohmann/json.hpp>

namespace ads {

void to_json(nlohmann::json& j, const EventList& e) {
    j = e.listenerCount();
}

} // namespace ads
