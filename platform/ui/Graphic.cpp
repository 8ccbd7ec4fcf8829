// SPDX-License-Identifier: MIT
#include "platform/ui/Graphic.h"

#include <nlohmann/json.hpp>

namespace eng {} // namespace eng
