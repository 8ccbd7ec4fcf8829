// SPDX-License-Identifier: MIT
#include "legacy/samples/Session_N_PageNav_CountDisplay.h"

#include "platform/core/SceneObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Text.h"

// Writes the stored session count, or 1 if none is stored, into the object's text; with
// isSessionNavteCount off the text stays as it was.
void Session_N_PageNav_CountDisplay::SetNavigationCountDisplay() {
    if (!isSessionNavteCount) return;
    if (auto* text = sceneObject().FindComponent<eng::Text>())
        text->text = "SessionCount=" + std::to_string(eng::StoredSettings::GetInt("SessionCount", 1));
}
