// SPDX-License-Identifier: MIT
#include "publisher/StoredCallback.h"

#include <nlohmann/json.hpp>

// Writes only whether a callback is held, not the function.
void to_json(nlohmann::json& j, const StoredCallback& c) {
    j = c.fn ? nlohmann::json("set") : nlohmann::json(nullptr);
}
