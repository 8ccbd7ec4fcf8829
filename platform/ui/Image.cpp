// SPDX-License-Identifier: MIT
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace eng {} // namespace eng
