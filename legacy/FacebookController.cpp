// SPDX-License-Identifier: MIT
#include "legacy/FacebookController.h"

#include "platform/core/Log.h"

// Writes one log line and changes no state.
void FacebookController::InitCallback() {
    eng::Log::Info("------ InitCallback");
}
