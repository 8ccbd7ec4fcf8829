// SPDX-License-Identifier: MIT
#include "game/screens/LoadingBar.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <algorithm>

// Adds up frame time and writes the elapsed share to the image: 2.5 of 10 seconds gives 0.25, and
// a `seconds` of zero or less shows it full.
void LoadingBar::OnFrame() {
    elapsed += eng::Time::deltaTime();
    if (auto* image = sceneObject().FindComponent<eng::Image>())
        image->fillAmount = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
}
