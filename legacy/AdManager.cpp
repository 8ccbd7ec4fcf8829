// SPDX-License-Identifier: MIT
#include "legacy/AdManager.h"

#include "legacy/PlayServicesController.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/StoredSettings.h"

// Runs the manager's life cycle and answers small lookups. Creation publishes the instance and
// prepares the pacing time and menu document address; while enabled, it listens for scene loads.
// Start runs the start-up path, counts the session and then places both rotations on an entry.
std::string AdManager::CategoryDocument(int category) {
    static const char* const kDocuments[] = {"Driving.xml", "Simulation.xml", "Action.xml", "Racing.xml",
                                             "Casual.xml",  "Tapping.xml",    "Match3.xml", "Innovative.xml"};
    if (category < 0 || category > 7) return {};
    return kDocuments[category];
}

// Yields nullptr for a value outside the enum, so a caller must test the result, as RunActions
// does before falling back to the number.
const char* AdManager::PageName(PageType page) {
    switch (page) {
    case PageType::Menu:
        return "Menu";
    case PageType::LvlSelection:
        return "LvlSelection";
    case PageType::Upgrade:
        return "Upgrade";
    case PageType::InGame:
        return "InGame";
    case PageType::LC:
        return "LC";
    case PageType::LF:
        return "LF";
    case PageType::PreLF:
        return "PreLF";
    }
    return nullptr;
}

void AdManager::OnCreated() {
    instance() = this;
    // Makes the first due time 0 (with AdDelay 90: -90 + 90), so the first advert has no pacing
    // wait.
    LastAdShownTime = -static_cast<float>(AdDelay);
    const std::string document = CategoryDocument(static_cast<int>(Game_Category));
    MenuAdUrl = document.empty() ? std::string() : CategoryXmlFolderUrl + document;
}

void AdManager::OnEnabled() {
    eng::Ref<AdManager> self = this;
    sceneLoaded_ = world().OnSceneLoaded([self](const eng::Scene& scene, eng::LoadSceneMode mode) {
        if (AdManager* m = self.Get()) m->OnSceneLoaded(scene, mode);
    });
}

void AdManager::OnDisabled() {
    sceneLoaded_.Reset();
}

void AdManager::OnStarted() {
    if (Loading) Loading->SetShown(true);
    LoadFirstScene();
    // Read before the add, so a first run keeps 0 here while 1 is stored.
    SessionCount = eng::StoredSettings::GetInt("SessionCount", 0);
    eng::StoredSettings::AddInt("SessionCount", 1);
    sceneObject().name = "AdManager";
    SetInitialAdIndex();
}

bool AdManager::isWifi_OR_Data_Availble() {
    const auto reach = eng::Application::internetReachability();
    return reach == eng::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == eng::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void AdManager::SubmitScore(int score) {
    if (PlayServicesController* ps = PlayServicesController::instance().Get()) ps->SubmitScoreToLB(score);
}

bool AdManager::PageSwitchOn(size_t position) const {
    // A page is on only when its entry equals position + 1: {1, 0, 0, 4, 0, 6} turns on 0, 3 and
    // 5. Positions past the end are off.
    return position < AdInPages.size() && AdInPages[position] == static_cast<int>(position) + 1;
}
