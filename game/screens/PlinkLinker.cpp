// SPDX-License-Identifier: MIT
#include "game/screens/PlinkLinker.h"

#include "game/AdsCalls.h"
#include "platform/android/AndroidIntent.h"
#include "platform/core/World.h"

// Runs the loading screen as a routine, so the wait suspends LoadScene alone, and the advert
// request comes before the scene change.
void PlinkLinker::OnStarted() {
    eng::GameAnalyticsSdk::Initialize();
    RunRoutine(LoadScene());
}

eng::Routine PlinkLinker::LoadScene() {
    co_await eng::WaitSeconds(10);
    game::calls::ShowAppOpen();
    if (loadingPage) loadingPage->SetShown(false);
    eng::Scenes::Load("Menu");
}
