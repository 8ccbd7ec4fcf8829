// SPDX-License-Identifier: MIT
// AdManager: the start-up path, the menu-advert page and the rate and share pop-up rule.
#include "legacy/AdManager.h"
#include "legacy/LCMoreGames.h"
#include "legacy/LegacyText.h"
#include "legacy/MenuAdPage.h"
#include "legacy/RatePage.h"
#include "legacy/SharePage.h"
#include "legacy/WelcomeGiftPage.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/storage/StoredSettings.h"

#include <algorithm>

using eng::Log;
using eng::StoredSettings;

// Takes the game from start-up to the menu scene and decides which legacy page opens on the way. A
// first run offers the welcome gift; later runs start a delayed routine that loads scene 1 once,
// guarded by IsMenuLoaded. The scene-loaded handler then ends in MenuUp, which hides the loading
// overlay and may open the menu advert. After a level, the pop-up rule schedules the rate or the
// share page by method name.
void AdManager::LoadFirstScene() {
    if (Loading) Loading->SetShown(false);
    if (StoredSettings::HasKey("IsGotWelcomeGift")) {
        if (IsMenuLoaded) return;
        Log::Info("------OpenMenuScene");
        if (Loading) Loading->SetShown(true);
        // With the menu picture already present there is nothing to wait for; otherwise the menu
        // is held back for 8 seconds.
        RunRoutine(OpenMenuScene(menuAdImg ? 0.0f : 8.0f, false));
    } else {
        Log::Info("------Give welcome gift");
        StoredSettings::SetString("IsGotWelcomeGift", "true");
        if (WelcomeGiftPage* page = WelcomeGiftPage::instance().Get()) page->Open();
    }
}

eng::Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await eng::WaitSeconds(waitTime);
    // Tested after the wait, not before it, because another OpenMenuScene routine may have opened
    // the menu meanwhile; the first one to get here wins.
    if (IsMenuLoaded) co_return;
    Log::Info(std::string("-------- CallToOpenMenuScene IsFromXml=") + legacy::BoolText(IsFromXml));
    CancelCalls("OpenMenuScene");
    IsMenuLoaded = true;
    // Started at the menu itself (the samples' entry point): it is up already, and building it again would
    // run its start-up twice (the social strip, the menu page's actions, the menu picture).
    if (eng::Scenes::Active().buildIndex == 1) {
        // No load happens on this path, so no scene-loaded event would bring MenuUp about.
        MenuUp();
        co_return;
    }
    eng::Scenes::Load(1);
}

void AdManager::OnSceneLoaded(const eng::Scene& scene, eng::LoadSceneMode mode) {
    Log::Info(mode == eng::LoadSceneMode::Single ? "Single" : "Alongside");
    if (scene.buildIndex != 1) return;
    MenuUp();
}

void AdManager::MenuUp() {
    if (Loading) Loading->SetShown(false);
    // Needs the first page switch, a picture and an unset flag; the flag keeps later returns to
    // the menu from opening the page again.
    if (!AdInPages.empty() && AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened) {
        if (MenuAdPage* page = MenuAdPage::instance().Get()) page->Open();
        IsMenuAdOpened = true;
    }
}

// Schedules at most one page and returns true once it is scheduled, not when it opens. Rating goes
// first: if level 5 is in both lists, an unrated player gets the rate page, and sharing has its
// turn only after IsRated stops being "false". A missing key reads as "false"; offline, nothing is
// scheduled.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    const auto contains = [LvlNo](const std::vector<int>& levels) {
        return std::find(levels.begin(), levels.end(), LvlNo) != levels.end();
    };
    const bool online = isWifi_OR_Data_Availble();
    if (online && contains(RatingPopInLevels) && StoredSettings::GetString("IsRated", "false") == "false") {
        CallLater("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    if (online && contains(SharingPopInLevels) &&
        StoredSettings::GetString("IsFBShared", "false") == "false") {
        CallLater("ShowSharePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

void AdManager::ShowRatePopUp() {
    if (RatePage* page = RatePage::instance().Get()) page->Open();
}

void AdManager::ShowSharePopUp() {
    if (SharePage* page = SharePage::instance().Get()) page->Open();
}

void AdManager::ShowLCMoreGames() {
    if (LCMoreGames* strip = LCMoreGames::instance().Get()) strip->Open();
}

void AdManager::HideLCMoreGames() {
    if (LCMoreGames* strip = LCMoreGames::instance().Get()) strip->Close();
}

void AdManager::GoToPush() {
    eng::Scenes::Load("PushController");
}
