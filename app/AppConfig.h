// SPDX-License-Identifier: MIT
#pragma once
#include "platform/app/Config.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace app {

// Every installation setting with the value this game ships with. A configuration file (--config)
// and the drive interface override them by name.
nlohmann::json DefaultConfig();

// The rules settings must keep (ranges, non-empty identifiers, one of a list), so a bad value is
// refused when the file or the drive's config command sets it rather than misbehaving later.
void AddConfigChecks(eng::Config& config);

// The publisher's own host, where the shipped settings name it (the reference server on loopback): the
// settings that address it, moved to `origin` ("https://games.example.com", no path), for SetConfig. A
// page reaches the services at its own origin this way.
nlohmann::json ServiceAddressesAt(std::string_view origin);

} // namespace app
