// SPDX-License-Identifier: MIT
#include "publisher/FetchListeners.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& j, const FetchListeners& list) {
    j = nlohmann::json::array();
    for (const FetchListeners::Entry& e : list.entries_)
        if (eng::Component* c = e.target.Get()) j.push_back(std::string(c->ClassName()) + "." + e.method);
}
