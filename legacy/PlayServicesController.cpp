// SPDX-License-Identifier: MIT
#include "legacy/PlayServicesController.h"

#include "platform/core/Log.h"
#include "platform/storage/StoredSettings.h"

using eng::Log;

// Decides whether to try an automatic sign-in from the stored text "IsGoogleAuthenticate", which
// CheckAutoSignIn reads and SignInCallback writes after a success. The in-memory flag
// IsCheckedSignIn limits the check to one pass per created component.
void PlayServicesController::OnCreated() {
    instance() = this;
    IsCheckedSignIn = false;
}

void PlayServicesController::CheckAutoSignIn() {
    if (IsCheckedSignIn) return;
    Log::Info("----------------CheckAutoSignIn 111111");
    // The flag is stored as text and a missing key reads as "false", so a first run takes the
    // sign-in branch.
    if (eng::StoredSettings::GetString("IsGoogleAuthenticate", "false") == "false") {
        Log::Info("----------------CheckAutoSignIn 222222222");
        SignIn();
    } else {
        Log::Info("----------------CheckAutoSignIn 333333");
        Log::Info("------------ Google Authenticating in background");
    }
    // Set after either branch, so later calls return at once until OnCreated clears it.
    IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
    Log::Info("----------- playservices 111111111");
}

void PlayServicesController::SignInCallback(bool success) {
    // A failure leaves the stored value alone, so a "true" from an earlier success survives it.
    if (!success) {
        Log::Info("(Vidozavozoz) Sign-in failed...");
        return;
    }
    Log::Info(" Signed in!");
    eng::StoredSettings::SetString("IsGoogleAuthenticate", "true");
}

void PlayServicesController::ShowLeaderBoards() {
    Log::Info("ShowLeaderBoards called");
}
