// SPDX-License-Identifier: MIT
#pragma once
#include "platform/app/Config.h"

#include <nlohmann/json.hpp>

namespace app {

// Every installation setting with the value this game ships with. A configuration file (--config)
// and the drive interface override them by name.
nlohmann::json DefaultConfig();

// The rules settings must keep (ranges, non-empty identifiers, one of a list), so a bad value is
// refused when the file or the drive's config command sets it rather than misbehaving later.
void AddConfigChecks(eng::Config& config);

} // namespace app
