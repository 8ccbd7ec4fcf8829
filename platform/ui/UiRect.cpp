// SPDX-License-Identifier: MIT
#include "platform/ui/UiRect.h"

#include <nlohmann/json.hpp>

namespace eng {} // namespace eng
