// SPDX-License-Identifier: MIT
#include "game/screens/PlinkLinker.h"

#include "game/AdsCalls.h"
#include "platform/android/AndroidIntent.h"
#include "platform/core/FieldJson.h"
#include "platform/core/World.h"

void PlinkLinker::Start() {
    eng::GameAnalyticsSdk::Initialize();
    StartCoroutine(LoadScene());
}

eng::Routine PlinkLinker::LoadScene() {
    co_await eng::WaitForSeconds(10);
    game::calls::ShowAppOpen();
    if (loadingPage) loadingPage->SetActive(false);
    eng::SceneManager::LoadScene("Menu");
}

void PlinkLinker::Inspect(nlohmann::json& f) const { f["loadingPage"] = loadingPage; }
