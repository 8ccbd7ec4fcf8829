// SPDX-License-Identifier: MIT
#include "legacy/AdController.h"

#include "legacy/LegacyText.h"
#include "platform/core/Log.h"

using eng::Log;
using legacy::BoolText;

// Receives the application's pause change and the rewarded-video events and writes each to the
// log. Only the opened and closed events also change state; the others leave the flags alone.
void AdController::OnPauseChanged(bool isPaused) {
    Log::Info(std::string("----------- OnApplicationPause isPaused=") + BoolText(isPaused));
}

void AdController::ValidateIntegration() {
    Log::Info("---- IronSource Validate Integration");
}

void AdController::RewardedVideoAdOpenedEvent() {
    Log::Info("----- IronSource Reward video Opened event");
    // Cleared at each opening, so that a reward from an earlier video is not counted for this one.
    IsVideoRewarded = false;
}

void AdController::RewardedVideoAdClosedEvent() {
    Log::Info(std::string("----- IronSource Reward video Closed event IsVideoRewarded=") +
              BoolText(IsVideoRewarded));
    // The request ends when the video closes, whether or not it was rewarded; IsVideoRewarded
    // keeps its value until the next opening.
    IsRewardVideoRequested = false;
}

void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log::Info(std::string("----- IronSource Reward video Availablity event available=") +
              BoolText(available));
}

void AdController::RewardedVideoAdStartedEvent() {
    Log::Info("----- IronSource Reward video Started event");
}

void AdController::RewardedVideoAdEndedEvent() {
    Log::Info("----- IronSource Reward video Ended event");
}
