// SPDX-License-Identifier: MIT
#pragma once
#include "platform/core/SceneObject.h"

namespace screens {
// Shown as the person sees it: active in the hierarchy and no scale on the chain at 0.
bool IsShown(const eng::SceneObject* o);
} // namespace screens
