// SPDX-License-Identifier: MIT
#include "legacy/FullScreenController.h"

#include "platform/app/Application.h"
#include "platform/storage/StoredSettings.h"

// Leaves full screen and returns to it a second later, unless the stored EnableFullScreen value
// shows that this was done before.
void FullScreenController::OnCreated() {
    if (eng::StoredSettings::GetInt("EnableFullScreen", 0) != 0) return;
    eng::Screen::SetFullScreen(false);
    CallLater("ShowFullScreen", 1.0f);
}

void FullScreenController::ShowFullScreen() {
    eng::Screen::SetFullScreen(true);
    // Stored only after the switch, so an app closed within that second repeats it at the next
    // start.
    eng::StoredSettings::SetInt("EnableFullScreen", 1);
}
