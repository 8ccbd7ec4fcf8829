// SPDX-License-Identifier: MIT
#include "publisher/FetchListeners.h"

#include <nlohmann/json.hpp>

// Turns a listener list into JSON through its names; the callbacks are left out.
void to_json(nlohmann::json& j, const FetchListeners& list) {
    j = list.listenerNames();
}
