// SPDX-License-Identifier: MIT
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace eng {} // namespace eng
