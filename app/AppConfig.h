// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>

namespace app {

// Every installation setting with the value this game ships with. A configuration file (--config)
// and the drive interface override them by name.
nlohmann::json DefaultConfig();

} // namespace app
